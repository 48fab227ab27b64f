#pragma once
// The functions and constants of the expression language.

#include <array>
#include <span>

struct TFunction;

// The parts of the library, one per function unit: constant data, which the
// namespace indexes at its first lookup.
std::array<std::span<const TFunction>, 6> FunctionLibrary();
