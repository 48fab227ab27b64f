#include "files/uCharset.h"

#include <QtEndian>

#include <cstring>

#ifdef __SSE2__
#include <immintrin.h>
#endif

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

char16_t Windows1250Char(uint8_t Byte)
{
    const char16_t C = Byte < 128 ? char16_t(Byte) : CodePages[0][Byte - 128];
    return C == None ? char16_t(0xFFFD) : C;
}

QString Windows1250ToString(QByteArrayView S)
{
    QString Text(S.size(), Qt::Uninitialized);
    char16_t* Out = reinterpret_cast<char16_t*>(Text.data());
    for (char Byte : S)
        *Out++ = Windows1250Char(uint8_t(Byte));
    return Text;
}

bool IsLineBreak(uint8_t C) { return C == '\n' || C == '\r'; }

// The line from Begin as windows-1250, where it was no valid UTF-8: every
// byte one character. Returns where the line ends.
const uint8_t* LineAsWindows1250(const uint8_t* Begin, const uint8_t* End, char16_t*& Out)
{
    for (; Begin < End && !IsLineBreak(*Begin); ++Begin)
        *Out++ = Windows1250Char(*Begin);
    return Begin;
}

// Decodes the sequence at In, whose lead byte is not ASCII; false where it
// is invalid, with p behind its maximal valid part.
bool DecodeSequence(const uint8_t*& p, const uint8_t* End, char16_t*& Out)
{
    const uint8_t Lead = *p++;
    int Trail = 0;
    uint32_t Code = 0;
    uint8_t Low = 0x80, HighLimit = 0xBF; // range of the second byte
    if (Lead >= 0xC2 && Lead <= 0xDF) {
        Trail = 1;
        Code = Lead & 0x1F;
    } else if (Lead >= 0xE0 && Lead <= 0xEF) {
        Trail = 2;
        Code = Lead & 0x0F;
        Low = Lead == 0xE0 ? 0xA0 : 0x80;       // no overlong forms
        HighLimit = Lead == 0xED ? 0x9F : 0xBF; // no surrogates
    } else if (Lead >= 0xF0 && Lead <= 0xF4) {
        Trail = 3;
        Code = Lead & 0x07;
        Low = Lead == 0xF0 ? 0x90 : 0x80;
        HighLimit = Lead == 0xF4 ? 0x8F : 0xBF; // nothing above U+10FFFF
    } else
        return false;
    for (int Taken = 0; Taken < Trail; ++Taken, ++p) {
        if (p == End || (Taken == 0 ? (*p < Low || *p > HighLimit) : (*p & 0xC0) != 0x80))
            return false;
        Code = (Code << 6) | (*p & 0x3F);
    }
    if (Code >= 0x10000) {
        *Out++ = QChar::highSurrogate(Code);
        *Out++ = QChar::lowSurrogate(Code);
    } else
        *Out++ = char16_t(Code);
    return true;
}

// The line decoders of the ways runs are decoded; each is compiled for the
// processor features its way needs, with the run decoder inlined.
using TLineDecoder = const char* (*)(const char*, const char*, char16_t*&, bool, bool&);

// The line from Begin up to the first CR or LF, or End (see DecodeLine),
// with Runs decoding as many bytes at a time as it can.
template <const uint8_t* (*Runs)(const uint8_t*, const uint8_t*, char16_t*&)>
[[gnu::always_inline]] inline const char* DecodeLineWith(const char* Begin, const char* End, char16_t*& Out,
                                                         bool AnsiLines, bool& Valid)
{
    const uint8_t* const LineBegin = reinterpret_cast<const uint8_t*>(Begin);
    const uint8_t* const LineEnd = reinterpret_cast<const uint8_t*>(End);
    char16_t* const LineOut = Out;
    char16_t* To = Out;
    const uint8_t* In = LineBegin;
    for (;;) {
        In = Runs(In, LineEnd, To);
        while (In < LineEnd && *In < 0x80 && !IsLineBreak(*In))
            *To++ = *In++;
        if (In == LineEnd || IsLineBreak(*In))
            break;
        const uint8_t* p = In;
        if (DecodeSequence(p, LineEnd, To)) {
            In = p;
            continue;
        }
        Valid = false;
        if (AnsiLines) {
            To = LineOut;
            In = LineAsWindows1250(LineBegin, LineEnd, To);
            break;
        }
        *To++ = 0xFFFD;
        In = p;
    }
    Out = To;
    return reinterpret_cast<const char*>(In);
}

// The decoders of whole lines (see DecodeLineAndBreak) of the same ways.
using TLineAndBreakDecoder = const char* (*)(const char*, const char*, char16_t*&);

// The line from Begin decoded by Decode, then its break looked at. Never
// inlined: the AVX-512 way ends with it, and stays a function without calls.
template <TLineDecoder Decode>
[[gnu::noinline]] const char* DecodeLineAndBreakWith(const char* Begin, const char* End, char16_t*& Out)
{
    char16_t* To = Out;
    bool Valid = true;
    const char* const Break = Decode(Begin, End, To, false, Valid);
    if (!Valid || Break == End)
        return nullptr;
    const char* const Next = *Break == '\n' ? Break + 1 : Break + 1 < End && Break[1] == '\n' ? Break + 2 : nullptr;
    if (Next)
        Out = To;
    return Next;
}

#ifdef __SSE2__
// The decoders of sixteen bytes store sixteen code units at a time, also
// where fewer are text: the caller's room for one unit per byte covers that.

// Widens runs of ASCII sixteen bytes at a time, since most text is mostly
// ASCII; stops at a line break or a byte above ASCII, or with less than
// sixteen bytes left.
inline const uint8_t* DecodeAsciiRuns(const uint8_t* In, const uint8_t* End, char16_t*& Out)
{
    const __m128i Zero = _mm_setzero_si128();
    while (End - In >= 16) {
        const __m128i Bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(In));
        const __m128i Breaks = _mm_or_si128(_mm_cmpeq_epi8(Bytes, _mm_set1_epi8('\n')),
                                            _mm_cmpeq_epi8(Bytes, _mm_set1_epi8('\r')));
        const int Stops = _mm_movemask_epi8(_mm_or_si128(Bytes, Breaks));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(Out), _mm_unpacklo_epi8(Bytes, Zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(Out + 8), _mm_unpackhi_epi8(Bytes, Zero));
        const int Length = Stops ? __builtin_ctz(unsigned(Stops)) : 16;
        In += Length;
        Out += Length;
        if (Stops)
            break;
    }
    return In;
}

// For each set of kept 16-bit lanes of eight, the byte shuffle that packs
// them to the front.
struct TPackTable {
    alignas(16) uint8_t Shuffle[256][16];
};

constexpr TPackTable BuildPackTable()
{
    TPackTable Table{};
    for (int Keep = 0; Keep < 256; ++Keep) {
        int n = 0;
        for (int Lane = 0; Lane < 8; ++Lane)
            if (Keep & (1 << Lane)) {
                Table.Shuffle[Keep][n++] = uint8_t(2 * Lane);
                Table.Shuffle[Keep][n++] = uint8_t(2 * Lane + 1);
            }
        while (n < 16)
            Table.Shuffle[Keep][n++] = 0x80;
    }
    return Table;
}
constexpr TPackTable PackTable = BuildPackTable();

// Stores the lanes of Units that Keep names, packed, and moves Out behind them.
__attribute__((target("ssse3,popcnt"))) inline void StorePacked(__m128i Units, int Keep, char16_t*& Out)
{
    const __m128i Shuffle = _mm_load_si128(reinterpret_cast<const __m128i*>(PackTable.Shuffle[Keep]));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(Out), _mm_shuffle_epi8(Units, Shuffle));
    Out += __builtin_popcount(unsigned(Keep));
}

// Decodes sixteen bytes at a time where they hold only ASCII and two-byte
// sequences (Czech, Slovak, most European text); stops at a line break, at
// anything else, or with less than sixteen bytes left.
__attribute__((target("ssse3,popcnt"))) inline const uint8_t* DecodeTwoByteRuns(const uint8_t* In,
                                                                                const uint8_t* End, char16_t*& Out)
{
    const __m128i Zero = _mm_setzero_si128();
    while (End - In >= 16) {
        const __m128i Bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(In));
        const int Breaks = _mm_movemask_epi8(
            _mm_or_si128(_mm_cmpeq_epi8(Bytes, _mm_set1_epi8('\n')), _mm_cmpeq_epi8(Bytes, _mm_set1_epi8('\r'))));
        const int High = _mm_movemask_epi8(Bytes);
        const __m128i Low8 = _mm_unpacklo_epi8(Bytes, Zero);
        const __m128i High8 = _mm_unpackhi_epi8(Bytes, Zero);
        int Length = Breaks ? __builtin_ctz(unsigned(Breaks)) : 16;
        int Take = (1 << Length) - 1;
        if ((High & Take) == 0) { // ASCII up to the break
            _mm_storeu_si128(reinterpret_cast<__m128i*>(Out), Low8);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(Out + 8), High8);
            In += Length;
            Out += Length;
            if (Breaks)
                break;
            continue;
        }
        // Signed bytes: trail bytes 80..BF are below C0, leads C2..DF between C1 and E0.
        const __m128i LeadBytes = _mm_and_si128(_mm_cmpgt_epi8(Bytes, _mm_set1_epi8(int8_t(0xC1))),
                                                _mm_cmplt_epi8(Bytes, _mm_set1_epi8(int8_t(0xE0))));
        int Lead = _mm_movemask_epi8(LeadBytes) & Take;
        if (Lead & (1 << (Length - 1))) { // its trail comes with the next bytes
            --Length;
            Take >>= 1;
            Lead &= Take;
        }
        const int Trail = _mm_movemask_epi8(_mm_cmplt_epi8(Bytes, _mm_set1_epi8(int8_t(0xC0)))) & Take;
        if ((High & Take) != (Lead | Trail) || Trail != Lead << 1) {
            // Something else than two-byte sequences: the ASCII before it here.
            const int Ascii = __builtin_ctz(unsigned(High | Breaks));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(Out), Low8);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(Out + 8), High8);
            In += Ascii;
            Out += Ascii;
            break;
        }
        // Each lead byte with the byte behind it, in 16-bit lanes, and the
        // lanes of leads and ASCII bytes packed together.
        const __m128i Next = _mm_srli_si128(Bytes, 1);
        const __m128i Mask5 = _mm_set1_epi16(0x1F), Mask6 = _mm_set1_epi16(0x3F);
        const __m128i PairLow = _mm_or_si128(_mm_slli_epi16(_mm_and_si128(Low8, Mask5), 6),
                                             _mm_and_si128(_mm_unpacklo_epi8(Next, Zero), Mask6));
        const __m128i PairHigh = _mm_or_si128(_mm_slli_epi16(_mm_and_si128(High8, Mask5), 6),
                                              _mm_and_si128(_mm_unpackhi_epi8(Next, Zero), Mask6));
        const __m128i LeadLow = _mm_unpacklo_epi8(LeadBytes, LeadBytes);
        const __m128i LeadHigh = _mm_unpackhi_epi8(LeadBytes, LeadBytes);
        const int Keep = Take & ~Trail;
        StorePacked(_mm_or_si128(_mm_and_si128(LeadLow, PairLow), _mm_andnot_si128(LeadLow, Low8)), Keep & 0xFF, Out);
        StorePacked(_mm_or_si128(_mm_and_si128(LeadHigh, PairHigh), _mm_andnot_si128(LeadHigh, High8)), Keep >> 8, Out);
        In += Length;
        if (Breaks)
            break;
    }
    return In;
}

#define TARVIN_WIDE_RUNS "avx512f,avx512bw,avx512vl,avx512vbmi2,bmi,bmi2,popcnt"

// The bytes from In that Present names (bit k for byte k), each widened to a
// 16-bit lane; the others are zero and never read.
__attribute__((target(TARVIN_WIDE_RUNS))) inline __m512i WidenBytes(const uint8_t* In, __mmask32 Present)
{
    return _mm512_cvtepu8_epi16(_mm256_maskz_loadu_epi8(Present, In));
}

// Stores the code units of Units that Keep names, packed, and moves Out
// behind them; a masked store writes nothing beyond them.
__attribute__((target(TARVIN_WIDE_RUNS))) inline void StoreKept(__m512i Units, __mmask32 Keep, char16_t*& Out)
{
    const unsigned Count = unsigned(__builtin_popcount(Keep));
    _mm512_mask_storeu_epi16(Out, __mmask32(_bzhi_u32(~0u, Count)), _mm512_maskz_compress_epi16(Keep, Units));
    Out += Count;
}

// Where the bytes of Bytes, loaded from In, that Take names hold only ASCII
// and two-byte sequences, stores their code units, Low32 and High32 being
// the bytes widened, moves Out behind them and returns true. A lead byte
// whose trail comes with the next bytes is left out of Take.
__attribute__((target(TARVIN_WIDE_RUNS))) inline bool StoreTwoByteRun(const uint8_t* In, __m512i Bytes, __m512i Low32,
                                                                      __m512i High32, __mmask64 Present,
                                                                      __mmask64& Take, char16_t*& Out)
{
    const __mmask64 High = _mm512_movepi8_mask(Bytes);
    // Signed bytes: trail bytes 80..BF are below C0, leads C2..DF between C1 and E0.
    __mmask64 Lead = _mm512_mask_cmpgt_epi8_mask(Take, Bytes, _mm512_set1_epi8(int8_t(0xC1)))
                     & _mm512_cmplt_epi8_mask(Bytes, _mm512_set1_epi8(int8_t(0xE0)));
    if (Lead & (Take ^ (Take >> 1))) { // its trail comes with the next bytes
        Take >>= 1;
        Lead &= Take;
    }
    const __mmask64 Trail = _mm512_mask_cmplt_epi8_mask(Take, Bytes, _mm512_set1_epi8(int8_t(0xC0)));
    if ((High & Take) != (Lead | Trail) || Trail != Lead << 1)
        return false;
    // Each lead byte with the byte behind it, in the lead's 16-bit lane;
    // then the lanes of leads and ASCII bytes packed together.
    const __mmask64 Next = Present >> 1;
    const __m512i Mask5 = _mm512_set1_epi16(0x1F), Mask6 = _mm512_set1_epi16(0x3F);
    const __m512i PairLow = _mm512_or_si512(_mm512_slli_epi16(_mm512_and_si512(Low32, Mask5), 6),
                                            _mm512_and_si512(WidenBytes(In + 1, __mmask32(Next)), Mask6));
    const __m512i PairHigh = _mm512_or_si512(_mm512_slli_epi16(_mm512_and_si512(High32, Mask5), 6),
                                             _mm512_and_si512(WidenBytes(In + 33, __mmask32(Next >> 32)), Mask6));
    const __mmask64 Keep = Take & ~Trail;
    StoreKept(_mm512_mask_mov_epi16(Low32, __mmask32(Lead), PairLow), __mmask32(Keep), Out);
    StoreKept(_mm512_mask_mov_epi16(High32, __mmask32(Lead >> 32), PairHigh), __mmask32(Keep >> 32), Out);
    return true;
}

// The work of DecodeTwoByteRuns 64 bytes at a time. Masked loads and stores
// touch no byte beyond End and no code unit beyond the text, so that the
// last bytes before End come this way too.
__attribute__((target(TARVIN_WIDE_RUNS))) inline const uint8_t* DecodeWideRuns(const uint8_t* In, const uint8_t* End,
                                                                               char16_t*& Out)
{
    while (In < End) {
        const size_t Left = size_t(End - In);
        const __mmask64 Present = Left >= 64 ? ~__mmask64(0) : _bzhi_u64(~0ull, unsigned(Left));
        const __m512i Bytes = _mm512_maskz_loadu_epi8(Present, In);
        const __mmask64 Breaks = _mm512_cmpeq_epi8_mask(Bytes, _mm512_set1_epi8('\n'))
                                 | _mm512_cmpeq_epi8_mask(Bytes, _mm512_set1_epi8('\r'));
        __mmask64 Take = Breaks ? _blsmsk_u64(Breaks) >> 1 : Present; // the bytes before the break
        const __mmask64 High = _mm512_movepi8_mask(Bytes);
        // The halves are loaded again: GCC 12 warns about extracting them.
        const __m512i Low32 = WidenBytes(In, __mmask32(Present));
        const __m512i High32 = WidenBytes(In + 32, __mmask32(Present >> 32));
        if ((High & Take) == 0) { // ASCII up to the break
            _mm512_mask_storeu_epi16(Out, __mmask32(Take), Low32);
            _mm512_mask_storeu_epi16(Out + 32, __mmask32(Take >> 32), High32);
            const int Length = __builtin_popcountll(Take);
            In += Length;
            Out += Length;
            if (Breaks || Left < 64)
                break;
            continue;
        }
        if (!StoreTwoByteRun(In, Bytes, Low32, High32, Present, Take, Out)) {
            // Something else than two-byte sequences: the ASCII before it here.
            const __mmask64 Ascii = _blsmsk_u64(High & Take) >> 1;
            _mm512_mask_storeu_epi16(Out, __mmask32(Ascii), Low32);
            _mm512_mask_storeu_epi16(Out + 32, __mmask32(Ascii >> 32), High32);
            const int Length = __builtin_popcountll(Ascii);
            In += Length;
            Out += Length;
            break;
        }
        In += __builtin_popcountll(Take);
        if (Breaks || Left < 64)
            break;
    }
    return In;
}

const char* DecodeLineAsciiRuns(const char* Begin, const char* End, char16_t*& Out, bool AnsiLines, bool& Valid)
{
    return DecodeLineWith<DecodeAsciiRuns>(Begin, End, Out, AnsiLines, Valid);
}

__attribute__((target("ssse3,popcnt"))) const char* DecodeLineTwoByteRuns(const char* Begin, const char* End,
                                                                         char16_t*& Out, bool AnsiLines, bool& Valid)
{
    return DecodeLineWith<DecodeTwoByteRuns>(Begin, End, Out, AnsiLines, Valid);
}

__attribute__((target(TARVIN_WIDE_RUNS))) const char* DecodeLineWideRuns(const char* Begin, const char* End,
                                                                        char16_t*& Out, bool AnsiLines, bool& Valid)
{
    return DecodeLineWith<DecodeWideRuns>(Begin, End, Out, AnsiLines, Valid);
}

// DecodeLineAndBreak 64 bytes at a time, finding the break in the same pass.
// Each line starts where the one before it ended, so the time of a line is
// the latency from its first byte's address to its end: a full block is
// loaded without a mask, which would have to wait for the address first, and
// the break is read from the masks, not again from memory.
__attribute__((target(TARVIN_WIDE_RUNS))) const char* DecodeLineAndBreakWide(const char* Begin, const char* End,
                                                                            char16_t*& Out)
{
    const uint8_t* In = reinterpret_cast<const uint8_t*>(Begin);
    const uint8_t* const Stop = reinterpret_cast<const uint8_t*>(End);
    char16_t* To = Out;
    while (In < Stop) {
        const size_t Left = size_t(Stop - In);
        const __mmask64 Present = Left >= 64 ? ~__mmask64(0) : _bzhi_u64(~0ull, unsigned(Left));
        const __m512i Bytes = Left >= 64 ? _mm512_loadu_si512(In) : _mm512_maskz_loadu_epi8(Present, In);
        const __mmask64 Lf = _mm512_cmpeq_epi8_mask(Bytes, _mm512_set1_epi8('\n'));
        const __mmask64 Breaks = Lf | _mm512_cmpeq_epi8_mask(Bytes, _mm512_set1_epi8('\r'));
        if (Breaks == 0 && Left < 64)
            return nullptr; // no break before End
        __mmask64 Take = Breaks ? _blsmsk_u64(Breaks) >> 1 : ~__mmask64(0); // the bytes before the break
        const __mmask64 High = _mm512_movepi8_mask(Bytes) & Take;
        // Masked extracts that keep every lane compile to plain ones, which
        // GCC 12 warns about.
        const __m512i Low32 = _mm512_cvtepu8_epi16(_mm512_maskz_extracti64x4_epi64(0xF, Bytes, 0));
        const __m512i High32 = _mm512_cvtepu8_epi16(_mm512_maskz_extracti64x4_epi64(0xF, Bytes, 1));
        char16_t* Behind = To; // behind the code units of the bytes taken
        if (High == 0) {
            _mm512_mask_storeu_epi16(To, __mmask32(Present), Low32);
            _mm512_mask_storeu_epi16(To + 32, __mmask32(Present >> 32), High32);
            Behind += __builtin_popcountll(Take);
        } else {
            const __mmask64 BeforeBreak = Take;
            // Longer sequences are rare: the line is decoded again the
            // general way, which keeps this loop free of calls.
            if (!StoreTwoByteRun(In, Bytes, Low32, High32, Present, Take, Behind))
                return DecodeLineAndBreakWith<DecodeLineWideRuns>(Begin, End, Out);
            if (Breaks && Take != BeforeBreak) // a lead byte right before the break
                return nullptr;
        }
        To = Behind;
        if (!Breaks) {
            In += __builtin_popcountll(Take);
            continue;
        }
        // The break: an LF, or a CR that ends the line only before an LF.
        const unsigned At = unsigned(_tzcnt_u64(Breaks));
        In += At;
        if (Lf >> At & 1) {
            Out = To;
            return reinterpret_cast<const char*>(In + 1);
        }
        if (At < 63 ? (Lf >> At & 2) == 0 : In + 1 == Stop || In[1] != '\n')
            return nullptr;
        Out = To;
        return reinterpret_cast<const char*>(In + 2);
    }
    return nullptr;
}

bool ProcessorHas(TRunDecoding Decoding)
{
    __builtin_cpu_init();
    switch (Decoding) {
    case rdAsciiRuns: return true;
    case rdTwoByteRuns: return __builtin_cpu_supports("ssse3") && __builtin_cpu_supports("popcnt");
    case rdWideRuns:
        return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw")
               && __builtin_cpu_supports("avx512vl") && __builtin_cpu_supports("avx512vbmi2")
               && __builtin_cpu_supports("bmi")
               && __builtin_cpu_supports("bmi2") && __builtin_cpu_supports("popcnt");
    }
    return false;
}

constexpr TLineDecoder LineDecoders[RunDecodingCount] = {DecodeLineAsciiRuns, DecodeLineTwoByteRuns,
                                                         DecodeLineWideRuns};
constexpr TLineAndBreakDecoder LineAndBreakDecoders[RunDecodingCount] = {
    DecodeLineAndBreakWith<DecodeLineAsciiRuns>, DecodeLineAndBreakWith<DecodeLineTwoByteRuns>, DecodeLineAndBreakWide};
#else
// Without SSE2 every byte is decoded by itself.
inline const uint8_t* DecodeNoRuns(const uint8_t* In, const uint8_t*, char16_t*&) { return In; }

const char* DecodeLinePlain(const char* Begin, const char* End, char16_t*& Out, bool AnsiLines, bool& Valid)
{
    return DecodeLineWith<DecodeNoRuns>(Begin, End, Out, AnsiLines, Valid);
}

bool ProcessorHas(TRunDecoding Decoding) { return Decoding == rdAsciiRuns; }

constexpr TLineDecoder LineDecoders[RunDecodingCount] = {DecodeLinePlain, DecodeLinePlain, DecodeLinePlain};
constexpr TLineAndBreakDecoder LineAndBreakDecoders[RunDecodingCount] = {
    DecodeLineAndBreakWith<DecodeLinePlain>, DecodeLineAndBreakWith<DecodeLinePlain>,
    DecodeLineAndBreakWith<DecodeLinePlain>};
#endif

// Decoding works before the processor is asked, should another unit's
// start decode text.
TLineDecoder LineDecoder = LineDecoders[rdAsciiRuns];
TLineAndBreakDecoder LineAndBreakDecoder = LineAndBreakDecoders[rdAsciiRuns];

// The one decoder of text bytes. Strict UTF-8 turns each maximal invalid
// sequence into one U+FFFD; with AnsiLines a line holding invalid bytes is
// windows-1250 as a whole instead. Zero bytes are characters like any other.
bool Decode(QByteArrayView S, QString& Text, qsizetype At, bool AnsiLines)
{
    char16_t* const Start = TextRoom(Text, At, S.size()); // never more code units than bytes
    char16_t* Out = Start;
    const char* In = S.data();
    const char* const End = In + S.size();
    bool Valid = true;
    for (;;) {
        In = DecodeLine(In, End, Out, AnsiLines, Valid);
        if (In == End)
            break;
        *Out++ = char16_t(*In++); // the line break
    }
    Text.resize(At + (Out - Start));
    return Valid;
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

const char* DecodeLine(const char* Begin, const char* End, char16_t*& Out, bool AnsiLines, bool& Valid)
{
    return LineDecoder(Begin, End, Out, AnsiLines, Valid);
}

const char* DecodeLineAndBreak(const char* Begin, const char* End, char16_t*& Out)
{
    return LineAndBreakDecoder(Begin, End, Out);
}

TRunDecoding SetRunDecoding(TRunDecoding Decoding)
{
    while (Decoding > rdAsciiRuns && !ProcessorHas(Decoding))
        Decoding = TRunDecoding(Decoding - 1);
    LineDecoder = LineDecoders[Decoding];
    LineAndBreakDecoder = LineAndBreakDecoders[Decoding];
    return Decoding;
}

void InitCharset() { SetRunDecoding(rdWideRuns); }

void GrowTextRoom(QString& Text, qsizetype At, qsizetype Units)
{
    QString Larger;
    Larger.reserve(At + Units);
    Larger.append(QStringView(Text).first(At));
    Text.swap(Larger);
}

bool DecodeUtf8(QByteArrayView S, QString& Text, qsizetype At) { return Decode(S, Text, At, false); }

QString DecodeUtf8(QByteArrayView S)
{
    QString Text;
    DecodeUtf8(S, Text);
    return Text;
}

QByteArray EncodeUtf8(QStringView S) { return S.toUtf8(); }

void Utf16LeToString(QByteArrayView S, QString& Text, qsizetype At)
{
    const qsizetype Units = S.size() / 2;
    qFromLittleEndian<char16_t>(S.data(), Units, TextRoom(Text, At, Units));
    Text.resize(At + Units);
}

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

void AnsiToString(QByteArrayView S, QString& Text, qsizetype At) { Decode(S, Text, At, true); }

QString AnsiToString(QByteArrayView S)
{
    QString Text;
    AnsiToString(S, Text);
    return Text;
}

QByteArray StringToAnsi(QStringView S) { return EncodeUtf8(S); }
