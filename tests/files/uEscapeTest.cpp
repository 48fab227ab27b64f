/*
 * Checks AddEscape, which turns a text into one line with backslash escapes, and RemoveEscape,
 * which reads them back. Two tables fix single cases of each; a round trip over 5000 random texts
 * then checks that RemoveEscape restores what AddEscape wrote, both with non-ASCII characters kept
 * and with them escaped. RemoveEscape also takes forms that the AddEscape table does not produce,
 * such as hexadecimal \x codes and unknown letters.
 */
#include "files/uEscape.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <random>

namespace {

// Builds the unit from its number, so a zero is kept and a digit after it is not drawn into an
// escape of the source text.
QString Code(char16_t Unit) { return QString(QChar(Unit)); }

TEST(AddEscape, Table)
{
    struct TCase {
        QString Text;
        QString Kept;    // KeepNonAscii on
        QString Escaped; // KeepNonAscii off
    } const Cases[] = {
        {"a\tb", "a\\tb", "a\\tb"},
        {"line\r\nnext", "line\\r\\nnext", "line\\r\\nnext"},
        {"C:\\x", "C:\\\\x", "C:\\\\x"},
        {"\a\b\v\f\x1B", "\\a\\b\\v\\f\\e", "\\a\\b\\v\\f\\e"},
        {Code(0), Code(0), "\\000"},
        {Code(1) + "7", Code(1) + "7", "\\0017"},
        {Code(31), Code(31), "\\037"},
        {" ~" + Code(127), " ~" + Code(127), " ~" + Code(127)},
        {QStringLiteral("é"), QStringLiteral("é"), "\\351"},
        {QStringLiteral("€"), QStringLiteral("€"), "\\u20AC"},
        {Code(0x0A0B), Code(0x0A0B), "\\u0A0B"},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.Escaped.toStdString());
        EXPECT_EQ(AddEscape(Case.Text, true), Case.Kept);
        EXPECT_EQ(AddEscape(Case.Text, false), Case.Escaped);
    }
}

TEST(RemoveEscape, Table)
{
    // Digits are taken only up to the limit of each form: \1234 is octal 123, which is 83 or S,
    // and then 4; \777 is 511, and 511 - 256 = 255. An unknown letter stands for itself, and a
    // backslash at the very end disappears.
    struct TCase {
        QString Text;
        QString Expected;
    } const Cases[] = {
        {"\\x41", "A"},
        {"\\101", "A"},
        {"\\x4,", Code(4) + ","},
        {"\\1234", "S4"},              // three octal digits at most
        {"\\777", Code(255)},          // taken modulo 256
        {"\\8", "8"},                  // not an octal digit: the character itself
        {"\\xFFF", Code(255) + "F"},   // two hexadecimal digits at most
        {"\\xg", Code(0) + "g"},       // no digit gives code 0
        {"\\u", Code(0)},
        {"\\u20ac", QStringLiteral("€")},
        {"\\U20AC1", QStringLiteral("€1")},
        {"\\\"\\'\\?\\\\", "\"'?\\"},
        {"\\a\\b\\f\\n\\r\\t\\v\\e\\E", "\a\b\f\n\r\t\v\x1B\x1B"},
        {"\\q\\N", "qN"},
        {"end\\", "end"},
        {"plain", "plain"},
    };
    for (const TCase& Case : Cases)
        EXPECT_EQ(RemoveEscape(Case.Text), Case.Expected) << Case.Text.toStdString();
}

// Random texts weighted towards what escaping must get right: control
// characters, backslashes, digits and letters that could extend an escape,
// Latin-1 and the rest of UTF-16 including lone surrogates.
QString RandomText(std::mt19937& Generator)
{
    static const char16_t Tricky[] = {0, 7, 9, 10, 13, 27, 31, u'\\', u'0', u'7', u'8', u'x', u'u', u'A', u'f', 127, 128, 255};
    std::uniform_int_distribution<int> Length(0, 40);
    std::uniform_int_distribution<int> Kind(0, 3);
    std::uniform_int_distribution<int> TrickyIndex(0, int(std::size(Tricky)) - 1);
    std::uniform_int_distribution<int> Latin1(0, 255);
    std::uniform_int_distribution<int> AnyUnit(0, 0xFFFF);
    QString Text;
    for (int n = Length(Generator); n > 0; --n) {
        switch (Kind(Generator)) {
        case 0: Text += QChar(Tricky[TrickyIndex(Generator)]); break;
        case 1: Text += QChar(char16_t(Latin1(Generator))); break;
        case 2: Text += QChar(char16_t(AnyUnit(Generator))); break;
        default: Text += QChar(char16_t(u'a' + n % 26)); break;
        }
    }
    return Text;
}

TEST(Escape, RoundTripOfRandomTexts)
{
    std::mt19937 Generator(20110117);
    for (int Round = 0; Round < 5000; ++Round) {
        const QString Text = RandomText(Generator);
        const QString Kept = AddEscape(Text, true);
        const QString Escaped = AddEscape(Text, false);
        ASSERT_EQ(RemoveEscape(Kept), Text) << "round " << Round;
        ASSERT_EQ(RemoveEscape(Escaped), Text) << "round " << Round;
        // One line, no raw tab: what the log and the configuration file need.
        ASSERT_FALSE(Kept.contains(u'\n') || Kept.contains(u'\r') || Kept.contains(u'\t')) << "round " << Round;
        // 127 passes because AddEscape leaves it raw; any other unit outside 32 to 126 must have
        // become an escape.
        for (const QChar Unit : Escaped)
            ASSERT_TRUE(Unit.unicode() >= 32 && Unit.unicode() <= 127) << "round " << Round;
    }
}

} // namespace
