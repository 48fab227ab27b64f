/*
 * Implements the arithmetic on expression values. Addition and subtraction pair up elements,
 * whereas multiplication, division and modulo first collapse the right operand to its sum and
 * apply that one number to each element on the left. Every operation returns a new vector and
 * leaves its operands alone, and an empty vector acts as zero.
 */
#include "values/uVector.h"

#include <cmath>
#include <limits>

namespace {
long double ZeroDivision(long double X)
{
    if (X > 0)
        return std::numeric_limits<long double>::infinity();
    if (X < 0)
        return -std::numeric_limits<long double>::infinity();
    return 0;
}

template <typename TOperation>
TVector EachElement(const TVector& A, TOperation Operation)
{
    TVector Result(A.size());
    for (size_t i = 0; i < A.size(); ++i)
        Result[i] = Operation(A[i]);
    return Result;
}
} // namespace

long double FirstValue(const TVector& V) { return V.empty() ? 0 : V.front(); }

long double VectorSum(const TVector& V)
{
    long double Sum = 0;
    for (long double X : V)
        Sum += X;
    return Sum;
}

TVector VectorNeg(const TVector& A)
{
    return EachElement(A, [](long double X) { return -X; });
}

TVector VectorAdd(const TVector& A, const TVector& B)
{
    TVector Result(std::max(A.size(), B.size()), 0.0L);
    for (size_t i = 0; i < A.size(); ++i)
        Result[i] = A[i];
    for (size_t i = 0; i < B.size(); ++i)
        Result[i] += B[i];
    return Result;
}

// Elements found only in B come out negated: {5} - {1, 2} gives {4, -2}.
TVector VectorSub(const TVector& A, const TVector& B)
{
    TVector Result(std::max(A.size(), B.size()), 0.0L);
    for (size_t i = 0; i < A.size(); ++i)
        Result[i] = A[i];
    for (size_t i = 0; i < B.size(); ++i)
        Result[i] -= B[i];
    return Result;
}

// The order of the operands matters: {1, 2} times {3} is {3, 6}, but {3} times {1, 2} is {9}.
TVector VectorMul(const TVector& A, const TVector& B)
{
    const long double S = VectorSum(B);
    return EachElement(A, [S](long double X) { return X * S; });
}

TVector VectorDiv(const TVector& A, const TVector& B)
{
    const long double S = VectorSum(B);
    if (S == 0)
        return EachElement(A, ZeroDivision);
    return EachElement(A, [S](long double X) { return X / S; });
}

TVector VectorMod(const TVector& A, const TVector& B)
{
    const long double S = VectorSum(B);
    if (S == 0)
        return EachElement(A, ZeroDivision);
    // The floor gives the result the divisor's sign: -7 by 3 is -7 - 3 * (-3) = 2.
    return EachElement(A, [S](long double X) { return X - S * std::floor(X / S); });
}

TVector VectorSqr(const TVector& A)
{
    return EachElement(A, [](long double X) { return X * X; });
}

TVector VectorSqrt(const TVector& A)
{
    return EachElement(A, [](long double X) { return std::sqrt(X); });
}

int64_t RoundToInt64(long double X)
{
    // NaN fails both comparisons below and would reach the integer cast, which is undefined for
    // it.
    if (std::isnan(X))
        return 0;
    // 2^63 is exact in long double; anything at or beyond it saturates.
    constexpr long double Limit = 9223372036854775808.0L;
    if (X >= Limit)
        return std::numeric_limits<int64_t>::max();
    if (X <= -Limit)
        return std::numeric_limits<int64_t>::min();
    return int64_t(std::nearbyint(X));
}
