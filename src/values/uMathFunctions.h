#pragma once
// Arithmetic, comparisons, constants and the variable X of expressions.

#include "values/uVector.h"

#include <span>

struct TFunction;

// The value of the identifier x; empty unless a caller sets it.
extern TVector VariableX;

// n! for integers (+infinity past 1754, 1 for negative integers), gamma(x + 1)
// for the others.
long double Factorial(long double X);

std::span<const TFunction> MathFunctions();
