#include "controls/uTextFilter.h"

#include "files/uCharset.h"

#include <QLocale>

#include <vector>

namespace {

constexpr int CodeUnits = 0x10000;

bool IsSurrogate(int C) { return C >= 0xD800 && C <= 0xDFFF; }

// Each code unit as windows-1250 turned into ASCII: a letter without its
// diacritic mark, another character as its look-alike. A character with no
// look-alike stays itself, so that texts in other scripts still differ.
const std::vector<char16_t>& DiacriticMap()
{
    static const std::vector<char16_t> Map = [] {
        std::vector<char16_t> Result(CodeUnits);
        QString All;
        for (int C = 0; C < CodeUnits; ++C) {
            Result[size_t(C)] = char16_t(C);
            if (C >= 0x80 && !IsSurrogate(C))
                All += QChar(char16_t(C));
        }
        QByteArray Bytes = EncodeUtf8(All);
        ConvertCharset(Bytes, ccUtf8, ccAscii);
        // One byte per character, in the order of All.
        for (qsizetype i = 0; i < All.size() && i < Bytes.size(); ++i)
            if (Bytes[i] != '?')
                Result[All[i].unicode()] = char16_t(uint8_t(Bytes[i]));
        // "ß" carries no mark; its look-alike "b" would part "Straße" from
        // "STRASSE", which upper-casing joins.
        Result[u'ß'] = u'ß';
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
    const char16_t* Diacritics = FIgnoreDiacriticMarks ? DiacriticMap().data() : nullptr;
    const char16_t* Upper = FIgnoreCaseSensitive ? UpperMap().data() : nullptr;
    QString R(T.size(), Qt::Uninitialized);
    char16_t* Out = reinterpret_cast<char16_t*>(R.data());
    bool Whole = false;
    for (const QChar Char : T) {
        char16_t C = Char.unicode();
        if (Diacritics)
            C = Diacritics[C];
        if (Upper) {
            if (const char16_t U = Upper[C])
                C = U;
            else
                Whole = true;
        }
        *Out++ = C;
    }
    if (!Whole)
        return R;
    // Upper-cased as a whole: lengths change, and a character may need both
    // of its halves.
    QString Plain = T;
    if (Diacritics)
        for (QChar& Char : Plain)
            Char = QChar(Diacritics[Char.unicode()]);
    return QLocale().toUpper(Plain);
}

bool TTextFilter::Accept(const QString& Text) const
{
    const QString& P = FNormalizedPattern;
    const QString T = Normalize(Text);
    if (!FIntelligentMode)
        return !P.isEmpty() && T.startsWith(P);
    if (P.size() == 1)
        return !T.isEmpty() && T[0] == P[0];
    return T.contains(P) || WordPrefixes(P, T);
}
