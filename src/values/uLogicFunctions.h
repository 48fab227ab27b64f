#pragma once
// Boolean constants and bitwise folds over 64-bit integers.

#include <span>

struct TFunction;

std::span<const TFunction> LogicFunctions();
