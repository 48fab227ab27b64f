#pragma once
// A fixed-size table keyed by 32-bit keys: one slot per key modulo the
// capacity, no collision handling and no growth. The function namespace sizes
// it so that its names occupy distinct slots.

#include <cstdint>
#include <vector>

using TArrayOfKey = std::vector<uint32_t>;

template <typename TValue>
class THashTable {
public:
    explicit THashTable(uint32_t InitialCapacity)
        : FKeys(InitialCapacity, 0), FUsed(InitialCapacity, false), FValues(InitialCapacity)
    {
    }

    uint32_t Capacity() const { return uint32_t(FKeys.size()); }

    // Overwrites whatever the key's slot held.
    void Add(uint32_t Key, const TValue& Data)
    {
        if (FKeys.empty())
            return;
        const uint32_t Slot = Key % Capacity();
        FKeys[Slot] = Key;
        FUsed[Slot] = true;
        FValues[Slot] = Data;
    }

    // The value stored under exactly this key, or none.
    const TValue* Find(uint32_t Key) const
    {
        if (FKeys.empty())
            return nullptr;
        const uint32_t Slot = Key % Capacity();
        return FUsed[Slot] && FKeys[Slot] == Key ? &FValues[Slot] : nullptr;
    }

    TArrayOfKey GetUsedKeyIndexes() const
    {
        TArrayOfKey Result;
        for (uint32_t i = 0; i < Capacity(); ++i)
            if (FUsed[i])
                Result.push_back(i);
        return Result;
    }

private:
    std::vector<uint32_t> FKeys;
    // A key of 0 is a legal name key, so occupancy is kept apart from it.
    std::vector<bool> FUsed;
    std::vector<TValue> FValues;
};
