#pragma once
// Files that other programs may change: when the application becomes active
// again, every watched file whose last-write time moved is offered for reload.

#include <QString>

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <typeinfo>
#include <vector>

// A method bound to its object. Unlike a lambda it can be compared, so an
// owner can find its own registration again to remove it.
template <class... Args>
class TBoundMethod {
public:
    TBoundMethod() = default;

    template <class T>
    TBoundMethod(T* Object, void (T::*Method)(Args...))
        : FObject(Object), FType(&typeid(T)), FInvoke(&Invoke<T>)
    {
        static_assert(sizeof(Method) <= sizeof(TMethodKey), "member pointer does not fit");
        std::memcpy(FMethod.data(), &Method, sizeof(Method));
    }

    bool Assigned() const { return FObject != nullptr; }
    void operator()(Args... Arguments) const { FInvoke(FObject, FMethod, Arguments...); }

    // Same object and same method.
    bool operator==(const TBoundMethod& Other) const
    {
        return FObject == Other.FObject && SameType(Other) && FMethod == Other.FMethod;
    }

    // A number that tells methods apart in log lines: the code address of a
    // plain method, the table slot of a virtual one.
    uintptr_t CodeAddress() const
    {
        uintptr_t Address;
        std::memcpy(&Address, FMethod.data(), sizeof(Address));
        return Address;
    }

private:
    using TMethodKey = std::array<std::byte, 2 * sizeof(void*)>;
    using TInvoker = void (*)(void* Object, const TMethodKey& Method, Args... Arguments);

    template <class T>
    static void Invoke(void* Object, const TMethodKey& Key, Args... Arguments)
    {
        void (T::*Method)(Args...);
        std::memcpy(&Method, Key.data(), sizeof(Method));
        (static_cast<T*>(Object)->*Method)(Arguments...);
    }

    bool SameType(const TBoundMethod& Other) const
    {
        return FType == Other.FType || (FType && Other.FType && *FType == *Other.FType);
    }

    void* FObject = nullptr;
    const std::type_info* FType = nullptr;
    TMethodKey FMethod{};
    TInvoker FInvoke = nullptr;
};

using TWatchFileChanged = void (*)(const QString& FileName);
using TWatchFileChangedEx = TBoundMethod<const QString&>;

struct TWatchedFile {
    int64_t LastWriteTime = 0; // ns since the epoch; 0 when the file was missing at adding
    QString FileName;
    bool Changed = false;      // the application itself changed the file too
    TWatchFileChanged OnChange = nullptr;
    TWatchFileChangedEx OnChangeEx;
    uint64_t Serial = 0;       // tells records apart while a check runs
};

// The watched files in the order of adding.
extern std::vector<TWatchedFile> WatchedFiles;

void WatchAddFile(const QString& FileName, TWatchFileChangedEx OnChangeEx);
// Removes the first record of the same file.
void WatchRemoveFile(const QString& FileName);
// Removes the first record of the same file that calls OnChangeEx, so that an
// owner never removes another owner's record and leaves its own behind.
void WatchRemoveFile(const QString& FileName, const TWatchFileChangedEx& OnChangeEx);

// Unhooks from the application and forgets every record (program end).
void FinalizeWatch();
