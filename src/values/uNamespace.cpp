#include "values/uNamespace.h"

#include "messages/uTypes.h"
#include "values/uHashTable.h"

#include <memory>

namespace {
// Large enough that the library's names fall into distinct slots.
constexpr uint32_t FunctionTableCapacity = 10240;

std::unique_ptr<THashTable<TFunction>> FunctionTable;

template <typename TChars>
uint32_t KeyOf(const TChars& Name)
{
    uint32_t Key = 0;
    for (const auto Char : Name) {
        const char16_t Code = QChar(Char).unicode();
        const char16_t Upper = Code < 0x80 ? (Code >= u'a' && Code <= u'z' ? char16_t(Code - 32) : Code)
                                           : QChar(Code).toUpper().unicode();
        Key = Key * 31 + Upper;
    }
    return Key;
}

void Register(const QString& Group, const QString& Name, int32_t ArgCount, const QString& Description,
              const auto& SetAddress)
{
    if (!FunctionTable)
        FunctionTable = std::make_unique<THashTable<TFunction>>(FunctionTableCapacity);
    TFunction Function{Name, Group, ArgCount, {nullptr}, Description};
    SetAddress(Function);
    FunctionTable->Add(NameKey(QStringView(Name)), Function);
}

// Names that differ can share a key («SQS5» and «SQRT»), so the slot's name
// must match too.
template <typename TName>
const TFunction* Lookup(const TName& Name, int32_t ArgCount)
{
    const TFunction* Function = FunctionTable ? FunctionTable->Find(NameKey(Name)) : nullptr;
    if (!Function || QStringView(Function->Name).compare(Name, Qt::CaseInsensitive) != 0)
        return nullptr;
    if (ArgCount == VariableArgCount || Function->ArgCount == VariableArgCount || Function->ArgCount == ArgCount)
        return Function;
    return nullptr;
}

void Call(const TFunction* Function, std::span<const TVector> Args, TVector& Result)
{
    Result.clear();
    if (!Function)
        return;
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
    default:
        throw Exception(QStringLiteral("Invalid number of function arguments."));
    }
}
} // namespace

uint32_t NameKey(QStringView Name) { return KeyOf(Name); }
uint32_t NameKey(QLatin1String Name) { return KeyOf(Name); }

void AddFunction(const QString& Group, const QString& Name, TFunction0 Address, const QString& Description)
{
    Register(Group, Name, 0, Description, [Address](TFunction& F) { F.Address.F0 = Address; });
}

void AddFunction(const QString& Group, const QString& Name, TFunction1 Address, const QString& Description)
{
    Register(Group, Name, 1, Description, [Address](TFunction& F) { F.Address.F1 = Address; });
}

void AddFunction(const QString& Group, const QString& Name, TFunction2 Address, const QString& Description)
{
    Register(Group, Name, 2, Description, [Address](TFunction& F) { F.Address.F2 = Address; });
}

void AddFunction(const QString& Group, const QString& Name, TFunction3 Address, const QString& Description)
{
    Register(Group, Name, 3, Description, [Address](TFunction& F) { F.Address.F3 = Address; });
}

void AddFunction(const QString& Group, const QString& Name, TFunctionN Address, const QString& Description)
{
    Register(Group, Name, VariableArgCount, Description, [Address](TFunction& F) { F.Address.FN = Address; });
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

uint32_t FunctionCount() { return FunctionTable ? uint32_t(FunctionTable->GetUsedKeyIndexes().size()) : 0; }
