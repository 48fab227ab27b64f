#include "controls/uTextFilter.h"

#include "files/uCharset.h"

#include <QLocale>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include <algorithm>
#include <utility>
#include <vector>

namespace {

constexpr int CodeUnits = 0x10000;

bool IsSurrogate(int C) { return C >= 0xD800 && C <= 0xDFFF; }

// What a code unit becomes without its diacritic mark: up to three units.
struct TFold {
    char16_t Units[3];
    uint8_t Size;
};

// Latin letters that carry no mark to take off, or that windows-1250 turns
// into a letter they do not look like (its "ß" becomes "b").
constexpr std::pair<char16_t, const char16_t*> LatinLookAlikes[] = {
    {u'ß', u"ss"}, {u'ẞ', u"SS"}, {u'æ', u"ae"}, {u'Æ', u"AE"}, {u'œ', u"oe"}, {u'Œ', u"OE"}, {u'þ', u"th"},
    {u'Þ', u"TH"}, {u'ø', u"o"},  {u'Ø', u"O"},  {u'đ', u"d"},  {u'Đ', u"D"},  {u'ð', u"d"},  {u'Ð', u"D"},
    {u'ł', u"l"},  {u'Ł', u"L"},  {u'ħ', u"h"},  {u'Ħ', u"H"},  {u'ı', u"i"},  {u'ŧ', u"t"},  {u'Ŧ', u"T"},
    {u'ƶ', u"z"},  {u'Ƶ', u"Z"},  {u'ƀ', u"b"},  {u'ɨ', u"i"},  {u'Ɨ', u"I"}};

bool IsAsciiLetter(QChar C) { return (C >= u'a' && C <= u'z') || (C >= u'A' && C <= u'Z'); }

// A Latin letter as the plain letters its decomposition starts from
// ("ǖ" → "u", "ǆ" → "dz", "Ａ" → "A"); empty when it has none.
QString PlainLatin(QChar C)
{
    if (!C.isLetter() || C.script() != QChar::Script_Latin)
        return {};
    QString Plain;
    for (const QChar Part : QString(C).normalized(QString::NormalizationForm_KD)) {
        if (IsAsciiLetter(Part))
            Plain += Part;
        else if (Part.category() != QChar::Mark_NonSpacing)
            return {};
    }
    return Plain.size() <= 3 ? Plain : QString();
}

// Each code unit as windows-1250 turns it into ASCII: a letter without its
// diacritic mark, another character as its look-alike; a Latin letter that
// windows-1250 lacks as its plain look-alike. A character with neither stays
// itself, so that texts in other scripts still differ.
const std::vector<TFold>& DiacriticMap()
{
    static const std::vector<TFold> Map = [] {
        std::vector<TFold> Result(CodeUnits);
        QString All;
        for (int C = 0; C < CodeUnits; ++C) {
            Result[size_t(C)] = {{char16_t(C)}, 1};
            if (C >= 0x80 && !IsSurrogate(C))
                All += QChar(char16_t(C));
        }
        const auto Set = [&](QChar C, QStringView Plain) {
            TFold& Fold = Result[C.unicode()];
            Fold.Size = uint8_t(Plain.size());
            for (qsizetype i = 0; i < Plain.size(); ++i)
                Fold.Units[i] = Plain[i].unicode();
        };
        QByteArray Bytes = EncodeUtf8(All);
        ConvertCharset(Bytes, ccUtf8, ccAscii);
        // One byte per character, in the order of All.
        for (qsizetype i = 0; i < All.size() && i < Bytes.size(); ++i) {
            if (Bytes[i] != '?')
                Set(All[i], QString(QChar(uint8_t(Bytes[i]))));
            else if (const QString Plain = PlainLatin(All[i]); !Plain.isEmpty())
                Set(All[i], Plain);
        }
        for (const auto& [Letter, Plain] : LatinLookAlikes)
            Set(QChar(Letter), QStringView(Plain));
        return Result;
    }();
    return Map;
}

// Each code unit upper-cased by the user's locale; 0 where that takes more
// than one code unit (as "ß" gives "SS") or the unit is half a character, so
// the whole text is upper-cased instead.
const std::vector<char16_t>& UpperMap()
{
    static const std::vector<char16_t> Map = [] {
        std::vector<char16_t> Result(CodeUnits);
        const QLocale Locale;
        for (int C = 1; C < CodeUnits; ++C) {
            if (IsSurrogate(C))
                continue;
            const QString Upper = Locale.toUpper(QString(QChar(char16_t(C))));
            if (Upper.size() == 1)
                Result[size_t(C)] = Upper[0].unicode();
        }
        return Result;
    }();
    return Map;
}

// Blocks of eight code units: where all are ASCII they fold at once.
constexpr qsizetype AsciiBlock = 8;
constexpr int MaxFoldUnits = int(std::size(TFold{}.Units));

// Whether the user's locale upper-cases ASCII as plain ASCII (Turkish does
// not: its "i" becomes "İ"). ASCII carries no diacritic mark to take off.
bool PlainAsciiUpper()
{
    static const bool Plain = [] {
        const std::vector<char16_t>& Upper = UpperMap();
        for (char16_t C = 1; C < 0x80; ++C)
            if (Upper[C] != (C >= u'a' && C <= u'z' ? C - u'a' + u'A' : C))
                return false;
        return true;
    }();
    return Plain;
}

// Eight units to Out, upper-cased when Upper holds, if all of them are
// ASCII; false, writing nothing, when one is not.
bool FoldAsciiBlock(const char16_t* In, char16_t* Out, bool Upper)
{
#if defined(__SSE2__)
    __m128i Units = _mm_loadu_si128(reinterpret_cast<const __m128i*>(In));
    if (_mm_movemask_epi8(_mm_cmpeq_epi16(_mm_and_si128(Units, _mm_set1_epi16(short(0xFF80))), _mm_setzero_si128()))
        != 0xFFFF)
        return false;
    if (Upper) {
        const __m128i Lower = _mm_and_si128(_mm_cmpgt_epi16(Units, _mm_set1_epi16(u'a' - 1)),
                                            _mm_cmplt_epi16(Units, _mm_set1_epi16(u'z' + 1)));
        Units = _mm_sub_epi16(Units, _mm_and_si128(Lower, _mm_set1_epi16(u'a' - u'A')));
    }
    _mm_storeu_si128(reinterpret_cast<__m128i*>(Out), Units);
    return true;
#else
    if (std::any_of(In, In + AsciiBlock, [](char16_t C) { return C >= 0x80; }))
        return false;
    std::transform(In, In + AsciiBlock, Out, [Upper](char16_t C) {
        return Upper && C >= u'a' && C <= u'z' ? char16_t(C - u'a' + u'A') : C;
    });
    return true;
#endif
}

// The text without diacritic marks where Fold holds, upper-cased by the
// user's locale as a whole: a character may need both of its halves, or
// become more than one unit.
QString UpperWhole(QStringView T, bool Fold)
{
    QString Plain;
    if (Fold) {
        Plain.reserve(T.size());
        for (const QChar Char : T) {
            const TFold& Folded = DiacriticMap()[Char.unicode()];
            Plain.append(reinterpret_cast<const QChar*>(Folded.Units), Folded.Size);
        }
    } else {
        Plain = T.toString();
    }
    return QLocale().toUpper(Plain);
}

// Every word of Pattern, split at single spaces, is a prefix of the word at
// the same place in Text; a missing word of Text counts as empty.
bool WordPrefixes(QStringView Pattern, QStringView Text)
{
    qsizetype P = 0, T = 0;
    for (;;) {
        // Compare one word of each, up to its space or end.
        while (P < Pattern.size() && Pattern[P] != u' ') {
            if (T >= Text.size() || Text[T] == u' ' || Text[T] != Pattern[P])
                return false;
            ++P;
            ++T;
        }
        if (P >= Pattern.size())
            return true;
        ++P;
        while (T < Text.size() && Text[T] != u' ')
            ++T;
        if (T < Text.size())
            ++T;
    }
}

#if defined(__x86_64__) && defined(__GNUC__)
// The places among 16 of Text's units where the pattern's first and last
// units both stand: one bit pair for each, as the byte mask of the
// comparisons gives them.
__attribute__((target("avx2"))) unsigned Candidates(const char16_t* At, qsizetype LastOffset, __m256i First, __m256i Last)
{
    const __m256i Starts = _mm256_cmpeq_epi16(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(At)), First);
    const __m256i Ends = _mm256_cmpeq_epi16(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(At + LastOffset)), Last);
    return unsigned(_mm256_movemask_epi8(_mm256_and_si256(Starts, Ends)));
}

// Whether Pattern (two units or more) occurs in Text, 16 places at a time:
// only where both its ends match are the units between compared. Returns
// how far it searched through Found = false, so the caller looks on from
// there.
__attribute__((target("avx2"))) qsizetype SearchByEnds(QStringView Text, QStringView Pattern, bool& Found)
{
    const auto* Units = reinterpret_cast<const char16_t*>(Text.utf16());
    const auto* Wanted = reinterpret_cast<const char16_t*>(Pattern.utf16());
    const qsizetype LastOffset = Pattern.size() - 1;
    const __m256i First = _mm256_set1_epi16(short(Wanted[0]));
    const __m256i Last = _mm256_set1_epi16(short(Wanted[LastOffset]));
    qsizetype At = 0;
    Found = false;
    for (; At + LastOffset + 16 <= Text.size(); At += 16)
        for (unsigned Mask = Candidates(Units + At, LastOffset, First, Last); Mask != 0; Mask &= Mask - 1, Mask &= Mask - 1) {
            const qsizetype Place = At + __builtin_ctz(Mask) / 2;
            if (std::equal(Wanted + 1, Wanted + LastOffset, Units + Place + 1)) {
                Found = true;
                return At;
            }
        }
    return At;
}
#endif

// Whether Pattern occurs in Text; where the processor has 256-bit vectors
// they find the places to compare, for table cells much sooner than a
// search for the whole pattern.
bool Contains(QStringView Text, QStringView Pattern)
{
#if defined(__x86_64__) && defined(__GNUC__)
    static const bool Vectors = __builtin_cpu_supports("avx2");
    if (Vectors && Pattern.size() >= 2) {
        bool Found;
        const qsizetype Searched = SearchByEnds(Text, Pattern, Found);
        if (Found)
            return true;
        // The places left, fewer than a vector, one by one.
        const auto* Units = reinterpret_cast<const char16_t*>(Text.utf16());
        const auto* Wanted = reinterpret_cast<const char16_t*>(Pattern.utf16());
        const qsizetype LastOffset = Pattern.size() - 1;
        for (qsizetype At = Searched; At + LastOffset < Text.size(); ++At)
            if (Units[At] == Wanted[0] && Units[At + LastOffset] == Wanted[LastOffset]
                && std::equal(Wanted + 1, Wanted + LastOffset, Units + At + 1))
                return true;
        return false;
    }
#endif
    return Text.contains(Pattern);
}
} // namespace

TTextFilter::TTextFilter() { Clear(); }

void TTextFilter::Clear()
{
    FPattern.clear();
    FIgnoreCaseSensitive = true;
    FIgnoreDiacriticMarks = true;
    FWholeWords = false;
    FIntelligentMode = true;
    Update();
}

template <class T>
void TTextFilter::Change(T& Field, const T& Value)
{
    if (Field == Value)
        return;
    Field = Value;
    Update();
}

void TTextFilter::Update()
{
    FNormalizedPattern = Normalize(FPattern);
    if (OnUpdate)
        OnUpdate(this);
}

void TTextFilter::SetPattern(const QString& Value) { Change(FPattern, Value); }
void TTextFilter::SetIgnoreCaseSensitive(bool Value) { Change(FIgnoreCaseSensitive, Value); }
void TTextFilter::SetIgnoreDiacriticMarks(bool Value) { Change(FIgnoreDiacriticMarks, Value); }
void TTextFilter::SetWholeWords(bool Value) { Change(FWholeWords, Value); }
void TTextFilter::SetIntelligentMode(bool Value) { Change(FIntelligentMode, Value); }

QString TTextFilter::Normalize(const QString& T) const
{
    QString R;
    NormalizeInto(T, R);
    return R;
}

void TTextFilter::NormalizeInto(QStringView T, QString& R) const
{
    const TFold* Diacritics = FIgnoreDiacriticMarks ? DiacriticMap().data() : nullptr;
    const char16_t* Upper = FIgnoreCaseSensitive ? UpperMap().data() : nullptr;
    // Room for every unit folding to three; a string of its own keeps its
    // room, so most texts need no new one.
    R.resize(T.size() * MaxFoldUnits);
    const auto* In = reinterpret_cast<const char16_t*>(T.utf16());
    char16_t* const Start = reinterpret_cast<char16_t*>(R.data());
    char16_t* Out = Start;
    const bool AsciiBlocks = !Upper || PlainAsciiUpper();
    for (qsizetype i = 0; i < T.size();) {
        if (AsciiBlocks && i + AsciiBlock <= T.size() && FoldAsciiBlock(In + i, Out, Upper != nullptr)) {
            i += AsciiBlock;
            Out += AsciiBlock;
            continue;
        }
        const char16_t C = In[i++];
        const TFold Fold = Diacritics ? Diacritics[C] : TFold{{C}, 1};
        for (int k = 0; k < Fold.Size; ++k) {
            const char16_t Unit = Upper ? Upper[Fold.Units[k]] : Fold.Units[k];
            if (Upper && Unit == 0) {
                R = UpperWhole(T, Diacritics != nullptr);
                return;
            }
            *Out++ = Unit;
        }
    }
    R.resize(Out - Start);
}

bool TTextFilter::Accept(QStringView Text) const
{
    const QString& P = FNormalizedPattern;
    const QString& T = FCompared;
    NormalizeInto(Text, FCompared);
    if (!FIntelligentMode)
        return !P.isEmpty() && T.startsWith(P);
    if (P.size() == 1)
        return !T.isEmpty() && T[0] == P[0];
    return Contains(T, P) || WordPrefixes(P, T);
}
