/*
 * Gives callers the physics function table as a read-only span.
 */
#pragma once
// Physical constants.

#include <span>

struct TFunction;

std::span<const TFunction> PhysicsFunctions();
