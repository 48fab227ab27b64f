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

struct TFunction {
    QString Name;
    QString Group;
    int32_t ArgCount = 0;
    union {
        TFunction0 F0;
        TFunction1 F1;
        TFunction2 F2;
        TFunction3 F3;
        TFunctionN FN;
    } Address = {nullptr};
    QString Description;
};

// h := h * 31 + code over the upper-cased name, wrapping at 32 bits.
uint32_t NameKey(QStringView Name);
uint32_t NameKey(QLatin1String Name);

// Registering a name again replaces the first entry, whatever its count.
void AddFunction(const QString& Group, const QString& Name, TFunction0 Address, const QString& Description = {});
void AddFunction(const QString& Group, const QString& Name, TFunction1 Address, const QString& Description = {});
void AddFunction(const QString& Group, const QString& Name, TFunction2 Address, const QString& Description = {});
void AddFunction(const QString& Group, const QString& Name, TFunction3 Address, const QString& Description = {});
void AddFunction(const QString& Group, const QString& Name, TFunctionN Address, const QString& Description = {});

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

// The slots in use, for checking that registered names do not share one.
uint32_t FunctionCount();
