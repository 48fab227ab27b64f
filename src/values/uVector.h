#pragma once
// Vectors of extended floats: the value type of expressions.

#include <cstdint>
#include <span>
#include <vector>

using TVector = std::vector<long double>;

// The first element, 0 for an empty vector.
long double FirstValue(const TVector& V);
// The sum of all elements, 0 for an empty vector.
long double VectorSum(const TVector& V);

TVector VectorNeg(const TVector& A);
// Element-wise; the shorter vector counts as extended by zeros.
TVector VectorAdd(const TVector& A, const TVector& B);
TVector VectorSub(const TVector& A, const TVector& B);
// Every element of A scaled by the sum of B.
TVector VectorMul(const TVector& A, const TVector& B);
// Every element of A divided by the sum of B; a zero sum gives signed infinity
// (0 for a zero element) instead of failing.
TVector VectorDiv(const TVector& A, const TVector& B);
// Floored modulo of every element of A by the sum of B; a zero sum as VectorDiv.
TVector VectorMod(const TVector& A, const TVector& B);
TVector VectorSqr(const TVector& A);
TVector VectorSqrt(const TVector& A);

// Nearest integer, ties to even, saturated to the 64-bit range; NaN gives 0.
int64_t RoundToInt64(long double X);
