#pragma once
// The gamma function in extended precision.

// Gamma of X: +-infinity at 0, NaN at the negative integers, +infinity past
// the extended range.
long double GammaF(long double X);
