#pragma once
// Trigonometric and hyperbolic functions and their inverses.

#include <cstdint>
#include <span>

struct TFunction;

// 0 radians, 1 grads, 2 turns, 3 degrees.
extern uint8_t AngleUnit;

// The size of one AngleUnit in radians.
long double AngleFactor();

std::span<const TFunction> GoniometricFunctions();
