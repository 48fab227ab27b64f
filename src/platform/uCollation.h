#pragma once
// Sorting texts by the collation of a locale, through the library Qt
// collates with (ICU): pair by pair, or for many texts one key per text,
// made once, packed into one buffer and compared as bytes, instead of one
// collation per comparison.

#include <QLocale>
#include <QStringView>

#include <array>
#include <cstdint>
#include <vector>

struct UCollator;

// Compares texts by the collation of a locale, one pair at a time, in the
// order the keys below give: for few texts cheaper than making their keys.
class TCollator {
public:
    // The C locale orders by code units.
    explicit TCollator(const QLocale& Locale);
    ~TCollator();
    TCollator(const TCollator&) = delete;
    TCollator& operator=(const TCollator&) = delete;

    // Below, at or above zero as A comes before, with or after B.
    int Compare(QStringView A, QStringView B) const;

    // A text with the ranks of the primary weights of its first ASCII units,
    // which decide most comparisons without a collation.
    static constexpr size_t PrefixUnits = 16;
    struct TText {
        QStringView Text;
        uint64_t Prefix[PrefixUnits / sizeof(uint64_t)];
    };
    TText Prepare(QStringView Text) const;
    // As Compare does for the texts.
    int Compare(const TText& A, const TText& B) const;

private:
    UCollator* FCollator = nullptr;
    // Each ASCII unit's rank among the primary weights, 2 and up; 0 for a
    // unit whose order a collation alone knows. None without a collator.
    const std::array<uint8_t, 0x80>* FRanks = nullptr;
};

class TCollationKeys {
public:
    // The C locale orders by code units, as Qt's collation does there.
    explicit TCollationKeys(const QLocale& Locale);
    ~TCollationKeys();
    TCollationKeys(const TCollationKeys&) = delete;
    TCollationKeys& operator=(const TCollationKeys&) = delete;

    void Reserve(size_t Count);
    void Add(QStringView Text);
    // The positions 0 … Count − 1 of the texts added, in collation order;
    // equal texts keep the order they were added in. Sorts the keys: once.
    std::vector<int32_t> StableOrder();

private:
    // Where a text's key lies in the buffer, and eight of its bytes.
    struct TEntry {
        uint64_t Prefix;
        size_t Offset;
        uint32_t Size;
        int32_t Position;
    };
    uint64_t Bytes(const TEntry& Entry, size_t Depth) const;
    void Sort();

    UCollator* FCollator = nullptr;
    std::vector<uint8_t> FBytes;
    std::vector<TEntry> FEntries;
    std::vector<uint8_t> FKey;
};
