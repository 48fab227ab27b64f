#include "files/uEscape.h"

#include "values/uInputFormat.h"

namespace {

// The letter of a control character's short escape, or 0 when it has none.
char ShortEscapeOf(char16_t Code)
{
    switch (Code) {
    case 7: return 'a';
    case 8: return 'b';
    case 9: return 't';
    case 10: return 'n';
    case 11: return 'v';
    case 12: return 'f';
    case 13: return 'r';
    case 27: return 'e';
    case u'\\': return '\\';
    default: return 0;
    }
}

// The control character of a short escape letter, or -1.
int ControlOf(char16_t Letter)
{
    switch (Letter) {
    case u'a': return 7;
    case u'b': return 8;
    case u'f': return 12;
    case u'n': return 10;
    case u'r': return 13;
    case u't': return 9;
    case u'v': return 11;
    case u'E':
    case u'e': return 27;
    default: return -1;
    }
}

// Reads up to MaxDigits digits of the base from Index on, moving Index past them.
unsigned ReadNumber(const QString& Text, qsizetype& Index, int Base, int MaxDigits)
{
    // Without a digit at Index the result is 0 and Index stays. In base 16 with two digits, "4Fz"
    // gives 4 * 16 + 15 = 79 and stops at z.
    unsigned Value = 0;
    for (int Count = 0; Count < MaxDigits && Index < Text.size(); ++Count) {
        const int Digit = DigitValue(Text[Index], Base);
        if (Digit < 0)
            break;
        Value = Value * unsigned(Base) + unsigned(Digit);
        ++Index;
    }
    return Value;
}

} // namespace

QString AddEscape(const QString& Text, bool KeepNonAscii)
{
    QString Result;
    Result.reserve(Text.size());
    for (const QChar Character : Text) {
        const char16_t Code = Character.unicode();
        if (const char Letter = ShortEscapeOf(Code)) {
            Result += u'\\';
            Result += QLatin1Char(Letter);
        } else if ((Code >= 32 && Code <= 127) || KeepNonAscii) {
            Result += Character;
        } else if (Code < 256) {
            // The padding keeps a following digit apart: code 1 before "7" is written \0017 and
            // read as \001 and 7, where \17 would give code 15.
            Result += u'\\' + QString::number(Code, 8).rightJustified(3, u'0');
        } else {
            Result += QStringLiteral("\\u") + QString::number(Code, 16).toUpper().rightJustified(4, u'0');
        }
    }
    return Result;
}

QString RemoveEscape(const QString& Text)
{
    QString Result;
    Result.reserve(Text.size());
    qsizetype i = 0;
    while (i < Text.size()) {
        const QChar Character = Text[i++];
        if (Character != u'\\') {
            Result += Character;
            continue;
        }
        if (i == Text.size())
            break; // a backslash at the very end is dropped
        const QChar Escaped = Text[i];
        // The digit belongs to the number, so i stays on it; the x and u branches first step over
        // their letter. Three octal digits reach 511, and the remainder brings \777 to 255.
        if (DigitValue(Escaped, 8) >= 0) {
            Result += QChar(char16_t(ReadNumber(Text, i, 8, 3) % 256));
        } else if (Escaped == u'x') {
            ++i;
            Result += QChar(char16_t(ReadNumber(Text, i, 16, 2)));
        } else if (Escaped == u'u' || Escaped == u'U') {
            ++i;
            Result += QChar(char16_t(ReadNumber(Text, i, 16, 4)));
        } else {
            ++i;
            const int Control = ControlOf(Escaped.unicode());
            Result += Control >= 0 ? QChar(char16_t(Control)) : Escaped;
        }
    }
    return Result;
}
