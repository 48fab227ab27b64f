#include "files/uCharTable.h"
#include "files/uCharset.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace {
using namespace Qt::StringLiterals;

QByteArray Hex(const char* Text) { return QByteArray::fromHex(Text); }

TEST(Utf8Test, DecodeAndEncode)
{
    EXPECT_EQ(DecodeUtf8(Hex("C5A1")), QStringLiteral(u"š"));
    EXPECT_EQ(DecodeUtf8(QByteArray()), QString());
    EXPECT_EQ(DecodeUtf8(Hex("FF")), QString(QChar(0xFFFD)));
    EXPECT_EQ(DecodeUtf8(Hex("6100C5A1")), QStringView(u"a\0š", 3)) << "a zero byte is a character";
    EXPECT_EQ(DecodeUtf8(Hex("EFBBBF61")), QStringLiteral(u"\uFEFFa")) << "a mark inside text is text";
    EXPECT_EQ(EncodeUtf8(QStringLiteral(u"€€")), Hex("E282ACE282AC"));
    EXPECT_EQ(EncodeUtf8(QStringLiteral(u"čřž")).size(), 6);
    EXPECT_EQ(EncodeUtf8(QStringLiteral(u"\U0001F600")), Hex("F09F9880"));
}

TEST(Utf8Test, InvalidSequencesBecomeReplacementCharacters)
{
    struct TCase {
        const char* Bytes;
        QString Text;
        bool Valid;
    };
    const QChar R(0xFFFD);
    const TCase Cases[] = {
        {"61E282AC62", QStringLiteral(u"a€b"), true},
        {"E282", R, false},                       // cut short
        {"E28261", QString(R) + u'a', false},     // the maximal part, then the byte that broke it
        {"C0AF", QString(2, R), false},           // overlong
        {"EDA080", QString(3, R), false},         // a surrogate
        {"F4908080", QString(4, R), false},       // above U+10FFFF
        {"80", R, false},
        {"61616161616161616161616161616161616161610062", QString(20, u'a') + QChar(0) + u'b', true},
        {"61616161616161616161616161616161C5A1", QString(16, u'a') + QChar(0x161), true},
    };
    for (const TCase& Case : Cases) {
        QString Text;
        EXPECT_EQ(DecodeUtf8(Hex(Case.Bytes), Text), Case.Valid) << Case.Bytes;
        EXPECT_EQ(Text, Case.Text) << Case.Bytes;
    }
}

TEST(Utf8Test, DecodeIntoAReusedStringKeepsItsMemory)
{
    QString Text;
    DecodeUtf8(QByteArray(1000, 'x'), Text);
    const QChar* Memory = Text.constData();
    DecodeUtf8(Hex("C5A1"), Text);
    EXPECT_EQ(Text, QStringLiteral(u"š"));
    EXPECT_EQ(Text.constData(), Memory);
}

// Each line by itself: a line that is valid UTF-8 is UTF-8, any other line
// windows-1250, whatever the lines around it are.
TEST(AnsiTest, ValidUtf8LinesAreUtf8AndOtherLinesWindows1250)
{
    const QString Long = QString(20, u'x'); // widened sixteen bytes at a time before the bad byte
    struct TCase {
        QByteArray Bytes;
        QString Text;
    };
    const TCase Cases[] = {
        {Hex("C5A1"), u"š"_s},
        {Hex("9A8A80"), u"šŠ€"_s},
        {Hex("C5A1 0D0A 9A 0D0A C5A1"), u"š\r\nš\r\nš"_s},
        {Hex("9A 0A C5A1 0A 9A"), u"š\nš\nš"_s},
        {Hex("C5A1 0D C5A1 9A 0D C5A1"), u"š\rĹˇš\rš"_s}, // a lone CR ends a line too
        {"a\xC5\xA1" + Long.toLatin1() + "\x9A\n" + Long.toLatin1() + "\xC5\xA1", u"aĹˇ"_s + Long + u"š\n"_s + Long + u"š"_s},
        {Hex("E282"), u"â‚"_s},              // cut short at the end
        {QByteArray("a\0\x9A\nb\0", 6), QStringView(u"a\0š\nb\0", 6).toString()},
        {Hex("81"), QString(QChar(0xFFFD))}, // undefined in windows-1250
    };
    for (const TCase& Case : Cases)
        EXPECT_EQ(AnsiToString(Case.Bytes), Case.Text) << Case.Bytes.toHex(' ').constData();
    EXPECT_EQ(StringToAnsi(QStringLiteral(u"š")), Hex("C5A1"));
}

TEST(ConvertCharsetTest, Windows1250ToAsciiRow)
{
    const QByteArray Expected = Hex(
        "4581278322 2E2B2B8825 533C53545A5A"
        "9027272222 2E2D2D9874 733E73747A7A"
        "2020204C6F 417C152063 533C2D2D525A"
        "7E2B206C27 75142E2061 733E4C206C7A"
        "5241414141 4C43434345 4545454949 44"
        "444E4E4F4F 4F4F785255 5555555954 62"
        "7261616161 6C63636365 6565656969 64"
        "646E6E6F6F 6F6F2F7275 7575757974 20");
    QByteArray All(128, 0);
    for (int k = 0; k < 128; ++k)
        All[k] = char(128 + k);
    ConvertCharset(All, ccWindows1250, ccAscii);
    EXPECT_EQ(All.toHex(' '), Expected.toHex(' '));
}

TEST(ConvertCharsetTest, Words)
{
    struct TCase {
        QString Text;
        TCharsetCode Source, Target;
        QByteArray Expected;
    };
    // Příliš žluťoučký kůň in each code page.
    const QByteArray Win = Hex("50F8ED6C699A209E6C759D6F75E86BFD206BF9F2");
    const QByteArray Ibm = Hex("50FDA16C69E720A76C759C6F759F6BEC206B85E5");
    const QByteArray Iso = Hex("50F8ED6C69B920BE6C75BB6F75E86BFD206BF9F2");
    const QByteArray Utf8 = QStringLiteral(u"Příliš žluťoučký kůň").toUtf8();
    const TCase Cases[] = {
        {"1250 to ASCII", ccWindows1250, ccAscii, "Prilis zlutoucky kun"},
        {"852 to ASCII", ccIbm852, ccAscii, "Prilis zlutoucky kun"},
        {"8859-2 to ASCII", ccIso88592, ccAscii, "Prilis zlutoucky kun"},
        {"1250 to 852", ccWindows1250, ccIbm852, Ibm},
        {"1250 to 8859-2", ccWindows1250, ccIso88592, Iso},
        {"852 to 1250", ccIbm852, ccWindows1250, Win},
        {"852 to 8859-2", ccIbm852, ccIso88592, Iso},
        {"8859-2 to 1250", ccIso88592, ccWindows1250, Win},
        {"8859-2 to 852", ccIso88592, ccIbm852, Ibm},
        {"1250 to UTF-8", ccWindows1250, ccUtf8, Utf8},
        {"852 to UTF-8", ccIbm852, ccUtf8, Utf8},
        {"UTF-8 to 852", ccUtf8, ccIbm852, Ibm},
        {"UTF-8 to ASCII", ccUtf8, ccAscii, "Prilis zlutoucky kun"},
    };
    const QByteArray Sources[] = {QByteArray(), Win, Ibm, Iso, Utf8};
    for (const TCase& Case : Cases) {
        QByteArray S = Sources[Case.Source];
        ConvertCharset(S, Case.Source, Case.Target);
        EXPECT_EQ(S.toHex(' '), Case.Expected.toHex(' ')) << qPrintable(Case.Text);
    }
    QByteArray Same = Win;
    ConvertCharset(Same, ccWindows1250, ccWindows1250);
    EXPECT_EQ(Same, Win);
}

// Every character of a code page survives the way through another code page
// that has it, and through UTF-8.
TEST(ConvertCharsetTest, RoundTripsOfEveryByte)
{
    // UTF-8 goes through windows-1250, which holds every character of
    // ISO-8859-2 but not the box drawing of IBM852.
    for (TCharsetCode Source : {ccWindows1250, ccIso88592}) {
        QByteArray All;
        for (int b = 0xA0; b < 256; ++b)
            All += char(b);
        QByteArray ViaUtf8 = All;
        ConvertCharset(ViaUtf8, Source, ccUtf8);
        EXPECT_TRUE(ViaUtf8.isValidUtf8());
        ConvertCharset(ViaUtf8, ccUtf8, Source);
        EXPECT_EQ(ViaUtf8.toHex(' '), All.toHex(' ')) << CharsetNames[Source];
    }
    QByteArray Letters = Hex("8A8C8D8E8F9A9C9D9E9FA3A5B3B9BCBE");
    const QByteArray Original = Letters;
    ConvertCharset(Letters, ccWindows1250, ccIbm852);
    ConvertCharset(Letters, ccIbm852, ccIso88592);
    ConvertCharset(Letters, ccIso88592, ccWindows1250);
    EXPECT_EQ(Letters.toHex(' '), Original.toHex(' '));
}

TEST(ConvertCharsetTest, LookAlikesWhereTheTargetLacksTheCharacter)
{
    QByteArray Euro = Hex("80 85");
    ConvertCharset(Euro, ccWindows1250, ccIbm852);
    EXPECT_EQ(Euro, "E.");
    QByteArray Box = Hex("B3 C4 C5 CD BA");
    ConvertCharset(Box, ccIbm852, ccWindows1250);
    EXPECT_EQ(Box, "|-+=|");
    QByteArray Undefined = Hex("81 83 88 90 98");
    ConvertCharset(Undefined, ccWindows1250, ccAscii);
    EXPECT_EQ(Undefined, Hex("81 83 88 90 98"));
}

TEST(ConvertCharsetTest, TableRowsOfSameCharsetAreIdentity)
{
    for (int Charset = ccWindows1250; Charset <= ccIso88592; ++Charset)
        for (int k = 0; k < ConversionRowLength; ++k)
            ASSERT_EQ(ConversionTable[size_t((Charset * 3 + Charset - 1) * ConversionRowLength + k)], 128 + k)
                << CharsetNames[Charset] << " " << k;
}

TEST(CharTableTest, Kinds)
{
    struct TCase {
        char16_t C;
        TCharType Type;
    };
    const TCase Cases[] = {
        {u'\t', ctBlank}, {u' ', ctBlank}, {u'\n', ctReturn}, {u'\r', ctReturn}, {u'#', ctNumberPrefix},
        {u'$', ctNumberPrefix}, {u'%', ctPercent}, {u'(', ctOpen}, {u')', ctClose}, {u'*', ctMul},
        {u'+', ctPlus}, {u',', ctComma}, {u'-', ctMinus}, {u'.', ctPoint}, {u'/', ctDiv}, {u'0', ctNumber},
        {u'9', ctNumber}, {u';', ctSemicolon}, {u'A', ctLetter}, {u'z', ctLetter}, {u'_', ctLetter},
        {u'^', ctExp}, {u'@', ctIllegal}, {u'[', ctIllegal}, {0, ctIllegal}, {0xA0, ctIllegal},
        {u'á', ctIllegal}, {u'č', ctIllegal}, {0xFFFF, ctIllegal},
    };
    for (const TCase& Case : Cases)
        EXPECT_EQ(GetCharType(QChar(Case.C), StandardCharTable), Case.Type) << int(Case.C);
}

} // namespace
