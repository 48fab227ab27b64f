#include "platform/uCollation.h"

#include <unicode/ucol.h>
#include <unicode/ucoleitr.h>
#include <unicode/uset.h>

#include <algorithm>
#include <array>
#include <map>
#include <mutex>

namespace {
constexpr size_t PrefixBytes = sizeof(uint64_t);
constexpr size_t FirstKeyRoom = 256;

// None for the C locale, which orders by code units.
UCollator* OpenCollator(const QLocale& Locale)
{
    if (Locale.language() == QLocale::C)
        return nullptr;
    UErrorCode Error = U_ZERO_ERROR;
    UCollator* Collator = ucol_open(Locale.name().toLatin1().constData(), &Error);
    if (U_FAILURE(Error)) {
        // The root collation still orders by letters rather than by codes.
        Error = U_ZERO_ERROR;
        Collator = ucol_open("", &Error);
    }
    return Collator;
}

// The primary weight of a unit that the collator weighs by one collation
// element of its own with a primary weight; 0 otherwise.
uint32_t SinglePrimary(const UCollator* Collator, UChar Unit)
{
    UErrorCode Error = U_ZERO_ERROR;
    UCollationElements* Elements = ucol_openElements(Collator, &Unit, 1, &Error);
    if (U_FAILURE(Error))
        return 0;
    // The old elements come in halves: a continuation carries the primary
    // weight's lower half.
    constexpr int32_t ContinuationMark = 0xC0;
    uint32_t Primary = 0;
    int Halves = 0;
    bool Single = true;
    for (int32_t Element; (Element = ucol_next(Elements, &Error)) != UCOL_NULLORDER && U_SUCCESS(Error);) {
        const bool Continuation = (Element & ContinuationMark) == ContinuationMark;
        if (Halves == 0 && !Continuation)
            Primary = uint32_t(Element) & 0xFFFF0000u;
        else if (Halves == 1 && Continuation)
            Primary |= uint32_t(Element) >> 16;
        else
            Single = false;
        ++Halves;
    }
    ucol_closeElements(Elements);
    return Single && U_SUCCESS(Error) ? Primary : 0;
}

// The ASCII units of every contraction and context the collator knows.
std::vector<bool> UnitsInContractions(const UCollator* Collator)
{
    std::vector<bool> Result(0x80);
    UErrorCode Error = U_ZERO_ERROR;
    USet* Contractions = uset_openEmpty();
    ucol_getContractionsAndExpansions(Collator, Contractions, nullptr, true, &Error);
    UChar Text[64];
    for (int32_t Item = 0; U_SUCCESS(Error) && Item < uset_getItemCount(Contractions); ++Item) {
        UChar32 First, Last;
        const int32_t Length = uset_getItem(Contractions, Item, &First, &Last, Text, int32_t(std::size(Text)), &Error);
        if (Length > int32_t(std::size(Text)))
            Error = U_BUFFER_OVERFLOW_ERROR;
        for (int32_t i = 0; U_SUCCESS(Error) && i < Length; ++i)
            if (Text[i] < 0x80)
                Result[Text[i]] = true;
    }
    uset_close(Contractions);
    // Where they cannot be listed, every unit may be in one.
    if (U_FAILURE(Error))
        Result.assign(Result.size(), true);
    return Result;
}

// Each ASCII unit's rank among the primary weights of the collator, 2 and
// up; 0 where letters alone keep theirs and the unit is none, or the unit
// is in a contraction or weighs otherwise than one weight of its own.
std::array<uint8_t, 0x80> PrimaryRanks(const UCollator* Collator)
{
    std::array<uint8_t, 0x80> Ranks{};
    UErrorCode Error = U_ZERO_ERROR;
    // Where spaces and signs may be ignored, or digits weigh as numbers, only
    // letters keep their weights.
    const bool LettersOnly = ucol_getAttribute(Collator, UCOL_ALTERNATE_HANDLING, &Error) == UCOL_SHIFTED
                             || ucol_getAttribute(Collator, UCOL_NUMERIC_COLLATION, &Error) == UCOL_ON;
    if (U_FAILURE(Error))
        return Ranks;
    const std::vector<bool> InContractions = UnitsInContractions(Collator);
    std::map<uint32_t, std::vector<UChar>> ByPrimary;
    for (UChar Unit = 1; Unit < 0x80; ++Unit) {
        const bool Letter = (Unit >= u'a' && Unit <= u'z') || (Unit >= u'A' && Unit <= u'Z');
        if (InContractions[Unit] || (LettersOnly && !Letter))
            continue;
        if (const uint32_t Primary = SinglePrimary(Collator, Unit))
            ByPrimary[Primary].push_back(Unit);
    }
    uint8_t Rank = 2;
    for (const auto& [Primary, Units] : ByPrimary) {
        for (const UChar Unit : Units)
            Ranks[Unit] = Rank;
        ++Rank;
    }
    return Ranks;
}
} // namespace

TCollator::TCollator(const QLocale& Locale) : FCollator(OpenCollator(Locale))
{
    if (!FCollator)
        return;
    // Made once for each locale: the contractions take long to list.
    static std::mutex Guard;
    static std::map<QString, std::array<uint8_t, 0x80>> Known;
    const std::lock_guard Lock(Guard);
    auto Found = Known.find(Locale.name());
    if (Found == Known.end())
        Found = Known.emplace(Locale.name(), PrimaryRanks(FCollator)).first;
    FRanks = &Found->second;
}

TCollator::~TCollator()
{
    if (FCollator)
        ucol_close(FCollator);
}

int TCollator::Compare(QStringView A, QStringView B) const
{
    if (!FCollator)
        return A.compare(B);
    return int(ucol_strcoll(FCollator, reinterpret_cast<const UChar*>(A.utf16()), int32_t(A.size()),
                            reinterpret_cast<const UChar*>(B.utf16()), int32_t(B.size())));
}

TCollator::TText TCollator::Prepare(QStringView Text) const
{
    // A rank a byte, first unit highest; 1 where the text ends, 0 from the
    // first unit without a rank on.
    TText Result{Text, {}};
    constexpr size_t WordUnits = sizeof(uint64_t);
    for (size_t i = 0; i < PrefixUnits; ++i) {
        const qsizetype At = qsizetype(i);
        const uint8_t Rank = At == Text.size()                             ? 1
                             : FRanks && Text[At].unicode() < FRanks->size() ? (*FRanks)[Text[At].unicode()]
                                                                             : 0;
        Result.Prefix[i / WordUnits] |= uint64_t(Rank) << (8 * (WordUnits - 1 - i % WordUnits));
        if (Rank < 2)
            break;
    }
    return Result;
}

int TCollator::Compare(const TText& A, const TText& B) const
{
    // The first byte that differs decides where both hold a rank or an end:
    // the same primary weights up to there, and then a lighter one or none.
    for (size_t Word = 0; Word < std::size(A.Prefix); ++Word)
        if (const uint64_t Differ = A.Prefix[Word] ^ B.Prefix[Word]) {
            const int Shift = 56 - (__builtin_clzll(Differ) & ~7);
            const unsigned RankA = unsigned(A.Prefix[Word] >> Shift) & 0xFF;
            const unsigned RankB = unsigned(B.Prefix[Word] >> Shift) & 0xFF;
            if (RankA != 0 && RankB != 0)
                return RankA < RankB ? -1 : 1;
            return Compare(A.Text, B.Text);
        }
    // Alike so far: the same texts, common where a column repeats its
    // values, are equal without a collation.
    return A.Text == B.Text ? 0 : Compare(A.Text, B.Text);
}

TCollationKeys::TCollationKeys(const QLocale& Locale) : FCollator(OpenCollator(Locale)) {}

TCollationKeys::~TCollationKeys()
{
    if (FCollator)
        ucol_close(FCollator);
}

void TCollationKeys::Reserve(size_t Count) { FEntries.reserve(Count); }

void TCollationKeys::Add(QStringView Text)
{
    const auto* Units = reinterpret_cast<const UChar*>(Text.utf16());
    const auto Length = int32_t(Text.size());
    const size_t Offset = FBytes.size();
    size_t Size;
    if (FCollator) {
        if (FKey.size() < FirstKeyRoom)
            FKey.resize(FirstKeyRoom);
        Size = size_t(ucol_getSortKey(FCollator, Units, Length, FKey.data(), int32_t(FKey.size())));
        if (Size > FKey.size()) {
            FKey.resize(Size);
            ucol_getSortKey(FCollator, Units, Length, FKey.data(), int32_t(Size));
        }
        FBytes.insert(FBytes.end(), FKey.begin(), FKey.begin() + ptrdiff_t(Size));
    } else {
        // Code units, high byte first, so bytes compare as the units do.
        Size = size_t(Length) * 2;
        for (int32_t i = 0; i < Length; ++i)
            FBytes.insert(FBytes.end(), {uint8_t(Units[i] >> 8), uint8_t(Units[i])});
    }
    FEntries.push_back({0, Offset, uint32_t(Size), int32_t(FEntries.size())});
    FEntries.back().Prefix = Bytes(FEntries.back(), 0);
}

uint64_t TCollationKeys::Bytes(const TEntry& Entry, size_t Depth) const
{
    // Past its end a key reads as zeros: a key ends before every longer one
    // (a collation key holds no zero bytes but its last).
    uint64_t Result = 0;
    for (size_t i = Depth; i < Depth + PrefixBytes; ++i)
        Result = Result << 8 | (i < Entry.Size ? FBytes[Entry.Offset + i] : 0);
    return Result;
}

void TCollationKeys::Sort()
{
    // Eight key bytes at a time: each run of equal bytes is sorted by the
    // next eight, so comparisons never leave the entries. The runs wait on a
    // list rather than on the stack: keys alike for megabytes go that deep.
    struct TRun {
        size_t Begin, End, Depth;
    };
    std::vector<TRun> Runs = {{0, FEntries.size(), 0}};
    while (!Runs.empty()) {
        const TRun Run = Runs.back();
        Runs.pop_back();
        const auto Begin = FEntries.begin() + ptrdiff_t(Run.Begin), End = FEntries.begin() + ptrdiff_t(Run.End);
        std::stable_sort(Begin, End, [](const TEntry& X, const TEntry& Y) { return X.Prefix < Y.Prefix; });
        const size_t Next = Run.Depth + PrefixBytes;
        for (auto Equal = Begin; Equal != End;) {
            auto EqualEnd = std::find_if(Equal, End, [Equal](const TEntry& Entry) { return Entry.Prefix != Equal->Prefix; });
            if (EqualEnd - Equal > 1) {
                if (std::all_of(Equal, EqualEnd, [Next](const TEntry& Entry) { return Entry.Size <= Next; })) {
                    // Equal up to their ends: the shorter first (code units
                    // may be zero bytes).
                    std::stable_sort(Equal, EqualEnd, [](const TEntry& X, const TEntry& Y) { return X.Size < Y.Size; });
                } else {
                    for (auto Entry = Equal; Entry != EqualEnd; ++Entry)
                        Entry->Prefix = Bytes(*Entry, Next);
                    Runs.push_back({size_t(Equal - FEntries.begin()), size_t(EqualEnd - FEntries.begin()), Next});
                }
            }
            Equal = EqualEnd;
        }
    }
}

std::vector<int32_t> TCollationKeys::StableOrder()
{
    Sort();
    std::vector<int32_t> Order(FEntries.size());
    for (size_t i = 0; i < FEntries.size(); ++i)
        Order[i] = FEntries[i].Position;
    return Order;
}
