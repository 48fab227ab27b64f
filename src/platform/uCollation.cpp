#include "platform/uCollation.h"

#include <unicode/ucol.h>

#include <algorithm>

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
} // namespace

TCollator::TCollator(const QLocale& Locale) : FCollator(OpenCollator(Locale)) {}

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
