#pragma once
// The functions and constants of the expression language.

#include <array>
#include <span>

struct TFunction;

// The parts of the library, one per function unit: constant data, which the
// namespace indexes at its first lookup.
std::array<std::span<const TFunction>, 6> FunctionLibrary();

// The library needs no filling any more; this stays only while the start
// sequence still calls it.
void RegisterFunctionLibrary();
