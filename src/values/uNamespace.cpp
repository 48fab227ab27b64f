/*
 * Finds functions by name and calls them with a list of vectors. On the first lookup the entries
 * of the function library are hashed by NameKey into a fixed table, which is only read afterwards.
 * A lookup probes that table, then checks the argument count; CallFunction passes the entry found,
 * or null, to Call, which picks the pointer type matching the count. Names may be Latin-1 or
 * UTF-16, so both forms must hash alike.
 */
#include "values/uNamespace.h"

#include "files/uCharTable.h"
#include "messages/uTypes.h"
#include "values/uFunctionLibrary.h"

#include <array>

namespace {
// Shared by both string types, since entries are stored under Latin-1 names but may be sought with
// UTF-16 ones. For "ln" the key is 76 * 31 + 78 = 2434, the same as for "LN".
template <typename TChars>
uint32_t KeyOf(const TChars& Name)
{
    uint32_t Key = 0;
    for (const auto Char : Name) {
        const char16_t Code = QChar(Char).unicode();
        const char16_t Upper = Code < 0x80 ? UpperAscii(QChar(Code)).unicode() : QChar(Code).toUpper().unicode();
        Key = Key * 31 + Upper;
    }
    return Key;
}

// The library's entries by name key, with linear probing. Built once, at the
// first lookup of any thread, in place: no allocation per entry.
class TFunctionIndex {
public:
    TFunctionIndex()
    {
        uint32_t Count = 0;
        for (const std::span<const TFunction> Part : FunctionLibrary())
            for (const TFunction& Function : Part) {
                // The index keeps the address of the entry, not a copy, so the library's arrays
                // must outlive it.
                Add(Function);
                ++Count;
            }
        // The free slots are also what ends the probe loops in Find and Add; a full table would
        // make them run forever.
        Q_ASSERT(Count <= Capacity / 2);
    }

    // Names that differ can share a key («SQS5» and «SQRT»), so the name must
    // match too.
    template <typename TName>
    const TFunction* Find(const TName& Name) const
    {
        // In the example above both keys agree because 83 * 31 + 53 and 82 * 31 + 84 are both
        // 2626.
        const uint32_t Key = NameKey(Name);
        // An empty slot proves the name absent, which holds because entries are never removed.
        // After slot 255 the probe wraps to 0.
        for (uint32_t i = Home(Key); FSlots[i].Function; i = (i + 1) % Capacity)
            if (FSlots[i].Key == Key && FSlots[i].Function->Name.compare(Name, Qt::CaseInsensitive) == 0)
                return FSlots[i].Function;
        return nullptr;
    }

private:
    // A power of two, so that probes stay short while the library fills at
    // most half of it.
    static constexpr uint32_t Capacity = 256;
    // A null Function marks a free slot. The stored key spares most text comparisons while
    // probing.
    struct TSlot {
        uint32_t Key = 0;
        const TFunction* Function = nullptr;
    };
    // Home keeps 8 bits, an index from 0 to 255, so its shift must change together with Capacity.
    std::array<TSlot, Capacity> FSlots{};

    // The key's top bits after a multiplicative mix.
    static uint32_t Home(uint32_t Key) { return (Key * 2654435769u) >> 24; }

    // Duplicate names are not detected: the later entry lands further along the probe path, and
    // Find returns the earlier one.
    void Add(const TFunction& Function)
    {
        const uint32_t Key = NameKey(Function.Name);
        uint32_t i = Home(Key);
        while (FSlots[i].Function)
            i = (i + 1) % Capacity;
        FSlots[i] = {Key, &Function};
    }
};

const TFunctionIndex& FunctionIndex()
{
    // C++ makes other threads wait while a local static is being constructed, so later reads need
    // no lock.
    static const TFunctionIndex Index;
    return Index;
}

// A name has one reachable entry, so a count that does not fit gives null instead of a search for
// another overload: sqrt with two arguments is not found.
template <typename TName>
const TFunction* Lookup(const TName& Name, int32_t ArgCount)
{
    const TFunction* Function = FunctionIndex().Find(Name);
    if (Function
        && (ArgCount == VariableArgCount || Function->ArgCount == VariableArgCount || Function->ArgCount == ArgCount))
        return Function;
    return nullptr;
}

// Args must hold as many vectors as a fixed-count entry takes, since they are indexed unchecked;
// Lookup has matched the count for both callers.
void Call(const TFunction* Function, std::span<const TVector> Args, TVector& Result)
{
    // Cleared first so that an unknown function leaves an empty result. Result must therefore not
    // be one of Args.
    Result.clear();
    if (!Function)
        return;
    // ArgCount tells which union member was set, so only that one may be read.
    switch (Function->ArgCount) {
    case 0:
        if (Function->Address.F0)
            Function->Address.F0(Result);
        break;
    case 1:
        if (Function->Address.F1)
            Function->Address.F1(Args[0], Result);
        break;
    case 2:
        if (Function->Address.F2)
            Function->Address.F2(Args[0], Args[1], Result);
        break;
    case 3:
        if (Function->Address.F3)
            Function->Address.F3(Args[0], Args[1], Args[2], Result);
        break;
    case VariableArgCount:
        if (Function->Address.FN)
            Function->Address.FN(Args, Result);
        break;
    // The TFunction constructors set only 0 to 3 or VariableArgCount; a constructor for another
    // count needs its own case here.
    default:
        throw Exception(QStringLiteral("Invalid number of function arguments."));
    }
}
} // namespace

uint32_t NameKey(QStringView Name) { return KeyOf(Name); }
uint32_t NameKey(QLatin1String Name) { return KeyOf(Name); }

QString TFunction::Description() const
{
    QString Result = QLatin1String(Help.Text);
    // Entries made with SeeArticle have no text, so their description is the link alone.
    if (Help.Article)
        Result += ArticleLink(Help.Article);
    return Result;
}

const TFunction* FindFunction(QStringView Name, int32_t ArgCount) { return Lookup(Name, ArgCount); }
const TFunction* FindFunction(QLatin1String Name, int32_t ArgCount) { return Lookup(Name, ArgCount); }

bool FunctionExists(QStringView Name) { return FindFunction(Name, VariableArgCount) != nullptr; }
bool FunctionExists(QStringView Name, int32_t ArgCount) { return FindFunction(Name, ArgCount) != nullptr; }

void CallFunction(QLatin1String Name, std::span<const TVector> Args, TVector& Result)
{
    Call(FindFunction(Name, int32_t(Args.size())), Args, Result);
}

void CallFunction(QStringView Name, std::span<const TVector> Args, TVector& Result)
{
    Call(FindFunction(Name, int32_t(Args.size())), Args, Result);
}

QString ArticleLink(const char* Title)
{
    return QStringLiteral("https://en.wikipedia.org/wiki/") + QLatin1String(Title);
}
