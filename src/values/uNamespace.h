#pragma once
// The function namespace: every operator and identifier of an expression is a
// function looked up here by name, without regard to case.

#include "values/uVector.h"

#include <QLatin1String>
#include <QString>
#include <QStringView>

#include <cstdint>
#include <span>

using TFunction0 = void (*)(TVector& Result);
using TFunction1 = void (*)(const TVector& A, TVector& Result);
using TFunction2 = void (*)(const TVector& A, const TVector& B, TVector& Result);
using TFunction3 = void (*)(const TVector& A, const TVector& B, const TVector& C, TVector& Result);
using TFunctionN = void (*)(std::span<const TVector> Args, TVector& Result);

// Any number of arguments.
constexpr int32_t VariableArgCount = -1;

// What a function's help shows: a text, then the link to a reference article.
struct TFunctionHelp {
    const char* Text = "";
    const char* Article = nullptr;
};

constexpr TFunctionHelp SeeArticle(const char* Title) { return {"", Title}; }

// An entry of the library: constant data, so the library costs nothing at
// start. The argument count follows from the type of the address.
struct TFunction {
    QLatin1String Name;
    const char* Group;
    int32_t ArgCount;
    union {
        TFunction0 F0;
        TFunction1 F1;
        TFunction2 F2;
        TFunction3 F3;
        TFunctionN FN;
    } Address;
    TFunctionHelp Help;

    constexpr TFunction(const char* Group, const char* Name, TFunction0 F, TFunctionHelp Help = {})
        : Name(Name), Group(Group), ArgCount(0), Address{.F0 = F}, Help(Help)
    {
    }
    constexpr TFunction(const char* Group, const char* Name, TFunction1 F, TFunctionHelp Help = {})
        : Name(Name), Group(Group), ArgCount(1), Address{.F1 = F}, Help(Help)
    {
    }
    constexpr TFunction(const char* Group, const char* Name, TFunction2 F, TFunctionHelp Help = {})
        : Name(Name), Group(Group), ArgCount(2), Address{.F2 = F}, Help(Help)
    {
    }
    constexpr TFunction(const char* Group, const char* Name, TFunction3 F, TFunctionHelp Help = {})
        : Name(Name), Group(Group), ArgCount(3), Address{.F3 = F}, Help(Help)
    {
    }
    constexpr TFunction(const char* Group, const char* Name, TFunctionN F, TFunctionHelp Help = {})
        : Name(Name), Group(Group), ArgCount(VariableArgCount), Address{.FN = F}, Help(Help)
    {
    }

    QString Description() const;
};

// h := h * 31 + code over the upper-cased name, wrapping at 32 bits.
uint32_t NameKey(QStringView Name);
uint32_t NameKey(QLatin1String Name);

// The entry of Name when it takes ArgCount arguments (VariableArgCount: any
// entry); a variable-count entry takes every count.
const TFunction* FindFunction(QStringView Name, int32_t ArgCount);
const TFunction* FindFunction(QLatin1String Name, int32_t ArgCount);
bool FunctionExists(QStringView Name);
bool FunctionExists(QStringView Name, int32_t ArgCount);

// Result is empty when Name takes no such number of arguments.
void CallFunction(QLatin1String Name, std::span<const TVector> Args, TVector& Result);
void CallFunction(QStringView Name, std::span<const TVector> Args, TVector& Result);

// A reference link for the description of a function.
QString ArticleLink(const char* Title);
