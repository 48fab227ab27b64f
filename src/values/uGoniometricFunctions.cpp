/*
 * Provides the angle functions of the expression language on top of the standard library, which
 * works in radians. The global AngleUnit is read through AngleFactor at each evaluation, so a
 * change affects the next call without rebuilding the table. Entries made with Scaled convert the
 * argument before the call, those made with Inverse convert the result after it.
 */
#include "values/uGoniometricFunctions.h"

#include "values/uNamespace.h"

#include <cmath>

uint8_t AngleUnit = 0;

namespace {
template <long double (*Function)(long double)>
void Scaled(const TVector& A, TVector& Result)
{
    Result.assign(1, Function(FirstValue(A) * AngleFactor()));
}

// With degrees selected, ArcSin of 0.5 is 0.5236 radians, divided by 0.01745 to give 30. Outside
// -1..1 the standard functions return NaN, which passes through.
template <long double (*Function)(long double)>
void Inverse(const TVector& A, TVector& Result)
{
    Result.assign(1, Function(FirstValue(A)) / AngleFactor());
}

// These wrappers pin the long double overload and give the templates an ordinary function to take
// as their argument.
long double Sin(long double X) { return std::sin(X); }
long double Cos(long double X) { return std::cos(X); }
long double Tan(long double X) { return std::tan(X); }
long double ArcSin(long double X) { return std::asin(X); }
long double ArcCos(long double X) { return std::acos(X); }
long double Sinh(long double X) { return std::sinh(X); }
long double Cosh(long double X) { return std::cosh(X); }
long double Tanh(long double X) { return std::tanh(X); }
long double ArcSinh(long double X) { return std::asinh(X); }
long double ArcCosh(long double X) { return std::acosh(X); }
long double ArcTanh(long double X) { return std::atanh(X); }

} // namespace

// Multiplying by the factor gives radians, dividing by it leaves them: 100 grads or 90 degrees
// become about 1.5708. Any value other than 1, 2 or 3 counts as radians, so the factor is never 0.
long double AngleFactor()
{
    switch (AngleUnit) {
    case 1:
        return 0.015707963267948966192L;
    case 2:
        return 6.283185307179586477L;
    case 3:
        return 0.017453292519943295769L;
    default:
        return 1;
    }
}

namespace {
constexpr const char* Goniometic = "Goniometic";
constexpr TFunctionHelp Trigonometric = SeeArticle("Trigonometric_functions");
constexpr TFunctionHelp InverseTrigonometric = SeeArticle("Inverse_trigonometric_functions");
constexpr TFunctionHelp Hyperbolic = SeeArticle("Hyperbolic_functions");
constexpr TFunctionHelp InverseHyperbolic = SeeArticle("Inverse_hyperbolic_functions");

// PI takes no argument and does not depend on AngleUnit.
constexpr TFunction Functions[] = {
    {Goniometic, "PI", [](TVector& Result) { Result.assign(1, 3.1415926535897932385L); }, SeeArticle("Pi")},
    {Goniometic, "Sin", Scaled<Sin>, Trigonometric},
    {Goniometic, "Cos", Scaled<Cos>, Trigonometric},
    {Goniometic, "Tan", Scaled<Tan>, Trigonometric},
    {Goniometic, "ArcSin", Inverse<ArcSin>, InverseTrigonometric},
    {Goniometic, "ArcCos", Inverse<ArcCos>, InverseTrigonometric},
    {Goniometic, "Sinh", Scaled<Sinh>, Hyperbolic},
    {Goniometic, "Cosh", Scaled<Cosh>, Hyperbolic},
    {Goniometic, "Tanh", Scaled<Tanh>, Hyperbolic},
    {Goniometic, "ArcSinh", Scaled<ArcSinh>, InverseHyperbolic},
    {Goniometic, "ArcCosh", Scaled<ArcCosh>, InverseHyperbolic},
    {Goniometic, "ArcTanh", Scaled<ArcTanh>, InverseHyperbolic},
};
} // namespace

// The span points into the constant array above, which lives as long as the program.
std::span<const TFunction> GoniometricFunctions() { return Functions; }
