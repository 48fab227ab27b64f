/*
 * Computes gamma by choosing a method from the size of the argument. GammaF settles zero and the
 * negative integers first, hands magnitudes above 33 to LargeGamma, and shifts the others into [2,
 * 3) while collecting the factors in Z.
 */
#include "values/GammaF.h"

#include <cmath>
#include <limits>

// The classic rational approximation on [2, 3) with the recurrence outside
// it, and Stirling's series with the reflection formula for large arguments.

namespace {
constexpr long double Pi = 3.14159265358979323846264338327950288L;
constexpr long double SqrtTwoPi = 2.50662827463100050242L;
constexpr long double EulerGamma = 0.5772156649015329L;
// Beyond this the power x^(x - 1/2) is split in two halves so it cannot
// overflow before the division by e^x.
constexpr long double MaxStirling = 143.01608L;
// Gamma exceeds the extended range a little past 1755.
constexpr long double MaxGamma = 1755.5L;

constexpr long double P[] = {
    1.60119522476751861407E-4L, 1.19135147006586384913E-3L, 1.04213797561761569935E-2L,
    4.76367800457137231464E-2L, 2.07448227648435975150E-1L, 4.94214826801497100753E-1L,
    9.99999999999999996796E-1L};
constexpr long double Q[] = {
    -2.31581873324120129819E-5L, 5.39605580493303397842E-4L, -4.45641913851797240494E-3L,
    1.18139785222060435552E-2L,  3.58236398605498653373E-2L, -2.34591795718243348568E-1L,
    7.14304917030273074085E-2L,  1.00000000000000000320E0L};
constexpr long double Stirling[] = {
    7.87311395793093628397E-4L, -2.29549961613378126380E-4L, -2.68132617805781232825E-3L,
    3.47222221605458667310E-3L, 8.33333333333482257126E-2L};

// Horner's rule, highest power first: the coefficients 2, 3, 4 at X = 10 give 2, 23, 234.
template <size_t N>
long double Polynomial(long double X, const long double (&Coefficients)[N])
{
    long double Result = Coefficients[0];
    for (size_t i = 1; i < N; ++i)
        Result = Result * X + Coefficients[i];
    return Result;
}

long double StirlingGamma(long double X)
{
    const long double W = 1 + Polynomial(1 / X, Stirling) / X;
    const long double Y = std::exp(X);
    if (X > MaxStirling) {
        // V squared is x^(x - 1/2), since twice x/2 - 1/4 is x - 1/2. Dividing one V by e^x before
        // the product keeps the intermediate values in range.
        const long double V = std::pow(X, 0.5L * X - 0.25L);
        return SqrtTwoPi * (V * (V / Y)) * W;
    }
    return SqrtTwoPi * (std::pow(X, X - 0.5L) / Y) * W;
}

long double LargeGamma(long double X)
{
    if (X > 0)
        return X > MaxGamma ? std::numeric_limits<long double>::infinity() : StirlingGamma(X);
    // Reflection: gamma(x) = -pi / (|x| sin(pi |x|) gamma(|x|)).
    const long double Q = -X;
    long double P = std::floor(Q);
    // Must be taken before P is rounded up below. Gamma is positive where the whole part of |x| is
    // odd, as at -33.5.
    const long double Sign = std::fmod(P, 2.0L) == 0 ? -1 : 1;
    long double Z = Q - P;
    // Measures from the nearest integer, so the sine's argument stays within pi/2: 40.75 gives Z =
    // -0.25, and fabs drops the sign.
    if (Z > 0.5L) {
        P += 1;
        Z = Q - P;
    }
    Z = std::fabs(Q * std::sin(Pi * Z));
    // Gamma of |x| is out of range here, so the quotient is a zero that keeps its sign.
    if (Q > MaxGamma)
        return Sign * 0.0L;
    return Sign * Pi / (Z * StirlingGamma(Q));
}
} // namespace

long double GammaF(long double X)
{
    if (X == 0)
        return std::copysign(std::numeric_limits<long double>::infinity(), X);
    // These poles must be caught before the loops, which would step up to 0 and divide by it.
    if (X < 0 && std::floor(X) == X)
        return std::numeric_limits<long double>::quiet_NaN();
    if (std::fabs(X) > 33)
        return LargeGamma(X);
    long double Z = 1;
    // For 4.5 the factors are 3.5 and 2.5, so Z = 8.75 and X = 2.5.
    while (X >= 3) {
        X -= 1;
        Z *= X;
    }
    while (X < 2) {
        // Near 0 gamma is about 1 / (x (1 + EulerGamma x)). Negative arguments close to an integer
        // also arrive here after their steps up.
        if (std::fabs(X) < 1e-9L)
            return Z / ((1 + EulerGamma * X) * X);
        Z /= X;
        X += 1;
    }
    if (X == 2)
        return Z;
    X -= 2;
    return Z * Polynomial(X, P) / Polynomial(X, Q);
}
