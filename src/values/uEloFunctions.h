#pragma once
// Chess ratings: rating differences, expected scores and performance.

#include <span>

struct TFunction;

// The rating difference that a score fraction 0..1 stands for.
long double EloDifference(long double Score);
// The score fraction 0.00..1.00 whose rating difference is nearest to D.
long double EloScore(long double D);

std::span<const TFunction> EloFunctions();
