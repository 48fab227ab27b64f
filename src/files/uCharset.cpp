#include "files/uCharset.h"

#include <QStringDecoder>

#include <cstring>

const char* const CharsetNames[CharsetCodeCount] = {"ASCII", "windows-1250", "IBM852", "ISO-8859-2", "utf-8"};

namespace {
constexpr char16_t None = 0xFFFF; // a byte that the code page leaves undefined
using TCodePage = std::array<char16_t, 128>;

// The characters of the bytes 128 to 255 of the three single-byte charsets,
// indexed by TCharsetCode - 1.
constexpr std::array<TCodePage, 3> CodePages = {{
    {0x20AC, None, 0x201A, None, 0x201E, 0x2026, 0x2020, 0x2021, None, 0x2030, 0x0160, 0x2039, 0x015A, 0x0164, 0x017D, 0x0179,
     None, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, None, 0x2122, 0x0161, 0x203A, 0x015B, 0x0165, 0x017E, 0x017A,
     0x00A0, 0x02C7, 0x02D8, 0x0141, 0x00A4, 0x0104, 0x00A6, 0x00A7, 0x00A8, 0x00A9, 0x015E, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x017B,
     0x00B0, 0x00B1, 0x02DB, 0x0142, 0x00B4, 0x00B5, 0x00B6, 0x00B7, 0x00B8, 0x0105, 0x015F, 0x00BB, 0x013D, 0x02DD, 0x013E, 0x017C,
     0x0154, 0x00C1, 0x00C2, 0x0102, 0x00C4, 0x0139, 0x0106, 0x00C7, 0x010C, 0x00C9, 0x0118, 0x00CB, 0x011A, 0x00CD, 0x00CE, 0x010E,
     0x0110, 0x0143, 0x0147, 0x00D3, 0x00D4, 0x0150, 0x00D6, 0x00D7, 0x0158, 0x016E, 0x00DA, 0x0170, 0x00DC, 0x00DD, 0x0162, 0x00DF,
     0x0155, 0x00E1, 0x00E2, 0x0103, 0x00E4, 0x013A, 0x0107, 0x00E7, 0x010D, 0x00E9, 0x0119, 0x00EB, 0x011B, 0x00ED, 0x00EE, 0x010F,
     0x0111, 0x0144, 0x0148, 0x00F3, 0x00F4, 0x0151, 0x00F6, 0x00F7, 0x0159, 0x016F, 0x00FA, 0x0171, 0x00FC, 0x00FD, 0x0163, 0x02D9},
    {0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x016F, 0x0107, 0x00E7, 0x0142, 0x00EB, 0x0150, 0x0151, 0x00EE, 0x0179, 0x00C4, 0x0106,
     0x00C9, 0x0139, 0x013A, 0x00F4, 0x00F6, 0x013D, 0x013E, 0x015A, 0x015B, 0x00D6, 0x00DC, 0x0164, 0x0165, 0x0141, 0x00D7, 0x010D,
     0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x0104, 0x0105, 0x017D, 0x017E, 0x0118, 0x0119, 0x00AC, 0x017A, 0x010C, 0x015F, 0x00AB, 0x00BB,
     0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x00C1, 0x00C2, 0x011A, 0x015E, 0x2563, 0x2551, 0x2557, 0x255D, 0x017B, 0x017C, 0x2510,
     0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x0102, 0x0103, 0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x00A4,
     0x0111, 0x0110, 0x010E, 0x00CB, 0x010F, 0x0147, 0x00CD, 0x00CE, 0x011B, 0x2518, 0x250C, 0x2588, 0x2584, 0x0162, 0x016E, 0x2580,
     0x00D3, 0x00DF, 0x00D4, 0x0143, 0x0144, 0x0148, 0x0160, 0x0161, 0x0154, 0x00DA, 0x0155, 0x0170, 0x00FD, 0x00DD, 0x0163, 0x00B4,
     0x00AD, 0x02DD, 0x02DB, 0x02C7, 0x02D8, 0x00A7, 0x00F7, 0x00B8, 0x00B0, 0x00A8, 0x02D9, 0x0171, 0x0158, 0x0159, 0x25A0, 0x00A0},
    // The C1 control codes of ISO-8859-2 are no characters of text.
    {None, None, None, None, None, None, None, None, None, None, None, None, None, None, None, None,
     None, None, None, None, None, None, None, None, None, None, None, None, None, None, None, None,
     0x00A0, 0x0104, 0x02D8, 0x0141, 0x00A4, 0x013D, 0x015A, 0x00A7, 0x00A8, 0x0160, 0x015E, 0x0164, 0x0179, 0x00AD, 0x017D, 0x017B,
     0x00B0, 0x0105, 0x02DB, 0x0142, 0x00B4, 0x013E, 0x015B, 0x02C7, 0x00B8, 0x0161, 0x015F, 0x0165, 0x017A, 0x02DD, 0x017E, 0x017C,
     0x0154, 0x00C1, 0x00C2, 0x0102, 0x00C4, 0x0139, 0x0106, 0x00C7, 0x010C, 0x00C9, 0x0118, 0x00CB, 0x011A, 0x00CD, 0x00CE, 0x010E,
     0x0110, 0x0143, 0x0147, 0x00D3, 0x00D4, 0x0150, 0x00D6, 0x00D7, 0x0158, 0x016E, 0x00DA, 0x0170, 0x00DC, 0x00DD, 0x0162, 0x00DF,
     0x0155, 0x00E1, 0x00E2, 0x0103, 0x00E4, 0x013A, 0x0107, 0x00E7, 0x010D, 0x00E9, 0x0119, 0x00EB, 0x011B, 0x00ED, 0x00EE, 0x010F,
     0x0111, 0x0144, 0x0148, 0x00F3, 0x00F4, 0x0151, 0x00F6, 0x00F7, 0x0159, 0x016F, 0x00FA, 0x0171, 0x00FC, 0x00FD, 0x0163, 0x02D9},
}};

// ASCII look-alikes of every character of the three code pages: letters
// lose their diacritics, signs take the nearest ASCII sign (paragraph and
// pilcrow keep their old console glyph codes), box drawing becomes | - + =.
constexpr char16_t LookAlikeFrom[] =
    u"ÁÂĂÄĄĆÇČĎĐÉĘËĚÍÎĹĽŁŃŇÓÔŐÖŔŘŚŠŞŤŢŮÚŰÜÝŹŽŻ"
    u"áâăäąćçčďđéęëěíîĺľłńňóôőöŕřśšşťţůúűüýźžżß"
    u"€‚„…†‡‰‹‘’“”•–—™›\u00A0ˇ˘¤¦§¨©«¬\u00AD®°±˛´µ¶·¸»˝×÷˙"
    u"│║─═┤╣╗╝┐└┴┬├┼╚╔╩╦╠╬┘┌░▒▓█▄▀■";
constexpr char16_t LookAlikeTo[] =
    u"AAAAACCCDDEEEEIILLLNNOOOORRSSSTTUUUUYZZZ"
    u"aaaaacccddeeeeiilllnnoooorrsssttuuuuyzzzb"
    u"E'\".++%<''\"\".--t>   o|\u0015 c<--R~+ 'u\u0014. > x/ "
    u"||-=++++++++++++++++++#######";
static_assert(sizeof LookAlikeFrom == sizeof LookAlikeTo, "every character needs its look-alike");

constexpr int IndexOf(const char16_t* Text, size_t Length, char16_t C)
{
    for (size_t i = 0; i < Length; ++i)
        if (Text[i] == C)
            return int(i);
    return -1;
}

constexpr int LookAlike(char16_t C)
{
    const int i = IndexOf(LookAlikeFrom, std::size(LookAlikeFrom) - 1, C);
    return i < 0 ? -1 : int(LookAlikeTo[i]);
}

constexpr bool EveryCharacterHasLookAlike()
{
    for (const TCodePage& Page : CodePages)
        for (char16_t C : Page)
            if (C != None && LookAlike(C) < 0)
                return false;
    return true;
}
static_assert(EveryCharacterHasLookAlike());

// The byte of C in code page Target (ccAscii..ccIso88592), its look-alike
// where the code page lacks it, else "?".
constexpr uint8_t CharacterByte(char16_t C, TCharsetCode Target)
{
    if (C < 0x80)
        return uint8_t(C);
    if (Target != ccAscii) {
        const int i = IndexOf(CodePages[Target - 1].data(), 128, C);
        if (i >= 0)
            return uint8_t(128 + i);
    }
    const int Alike = LookAlike(C);
    return Alike < 0 ? uint8_t('?') : uint8_t(Alike);
}

constexpr std::array<uint8_t, ConversionRowCount * ConversionRowLength> BuildConversionTable()
{
    std::array<uint8_t, ConversionRowCount * ConversionRowLength> Table{};
    for (int Target = ccAscii; Target <= ccIso88592; ++Target)
        for (int Source = ccWindows1250; Source <= ccIso88592; ++Source)
            for (int k = 0; k < ConversionRowLength; ++k) {
                const char16_t C = CodePages[Source - 1][k];
                const bool Same = Target == Source || C == None;
                Table[(Target * 3 + Source - 1) * ConversionRowLength + k] =
                    Same ? uint8_t(128 + k) : CharacterByte(C, TCharsetCode(Target));
            }
    return Table;
}

void ConvertByTable(QByteArray& S, TCharsetCode Source, TCharsetCode Target)
{
    if (Source == ccAscii) // ASCII text has no bytes to look up
        return;
    const uint8_t* Row = ConversionTable.data() + (Target * 3 + Source - 1) * ConversionRowLength;
    for (char& Byte : S)
        if (uint8_t(Byte) >= 128)
            Byte = char(Row[uint8_t(Byte) - 128]);
}

QString Windows1250ToString(QByteArrayView S)
{
    QString Text(S.size(), Qt::Uninitialized);
    QChar* Out = Text.data();
    for (char Byte : S) {
        const uint8_t b = uint8_t(Byte);
        const char16_t C = b < 128 ? char16_t(b) : CodePages[0][b - 128];
        *Out++ = QChar(C == None ? char16_t(0xFFFD) : C);
    }
    return Text;
}

QByteArray StringToWindows1250(QStringView S)
{
    QByteArray Bytes(S.size(), Qt::Uninitialized);
    qsizetype n = 0;
    for (qsizetype i = 0; i < S.size(); ++i) {
        if (S[i].isHighSurrogate() && i + 1 < S.size() && S[i + 1].isLowSurrogate())
            ++i; // one character outside the code page, one "?"
        Bytes[n++] = char(CharacterByte(S[i].unicode(), ccWindows1250));
    }
    Bytes.truncate(n);
    return Bytes;
}
} // namespace

const std::array<uint8_t, ConversionRowCount * ConversionRowLength> ConversionTable = BuildConversionTable();

void DecodeUtf8(QByteArrayView S, QString& Text)
{
    if (const void* Zero = std::memchr(S.data(), 0, size_t(S.size())))
        S = S.first(static_cast<const char*>(Zero) - S.data());
    // Stateless: every call stands alone; a U+FEFF in the text is kept.
    QStringDecoder Decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    Text.resize(S.size());
    QChar* End = Decoder.appendToBuffer(Text.data(), S);
    Text.truncate(End - Text.constData());
}

QString DecodeUtf8(QByteArrayView S)
{
    QString Text;
    DecodeUtf8(S, Text);
    return Text;
}

QByteArray EncodeUtf8(QStringView S) { return S.toUtf8(); }

void ConvertCharset(QByteArray& S, TCharsetCode Source, TCharsetCode Target)
{
    if (Source == Target)
        return;
    if (Source == ccUtf8) {
        S = StringToWindows1250(DecodeUtf8(S));
        ConvertCharset(S, ccWindows1250, Target);
    } else if (Target == ccUtf8) {
        ConvertCharset(S, Source, ccWindows1250);
        S = EncodeUtf8(Windows1250ToString(S));
    } else
        ConvertByTable(S, Source, Target);
}

void AnsiToString(QByteArrayView S, QString& Text)
{
    if (S.isValidUtf8())
        DecodeUtf8(S, Text);
    else
        Text = Windows1250ToString(S);
}

QString AnsiToString(QByteArrayView S)
{
    QString Text;
    AnsiToString(S, Text);
    return Text;
}

QByteArray StringToAnsi(QStringView S) { return EncodeUtf8(S); }
