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
        // The rest, shorter than a vector beyond the pattern, and the places
        // a pattern that begins in it could take.
        return Text.sliced(Searched).contains(Pattern);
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
    // A string of its own keeps its room: most texts need no new one.
    R.resize(T.size());
    char16_t* Out = reinterpret_cast<char16_t*>(R.data());
    bool Whole = false;
    for (const QChar Char : T) {
        char16_t C = Char.unicode();
        if (Diacritics) {
            const TFold& Fold = Diacritics[C];
            if (Fold.Size != 1) {
                Whole = true;
                break;
            }
            C = Fold.Units[0];
        }
        if (Upper) {
            if (const char16_t U = Upper[C])
                C = U;
            else {
                Whole = true;
                break;
            }
        }
        *Out++ = C;
    }
    if (!Whole)
        return;
    // Folded and upper-cased as a whole: lengths change, and a character may
    // need both of its halves.
    QString Plain;
    if (Diacritics) {
        Plain.reserve(T.size());
        for (const QChar Char : T) {
            const TFold& Fold = Diacritics[Char.unicode()];
            Plain.append(reinterpret_cast<const QChar*>(Fold.Units), Fold.Size);
        }
    } else {
        Plain = T.toString();
    }
    R = Upper ? QLocale().toUpper(Plain) : Plain;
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
