#include "values/uGoniometricFunctions.h"

#include "values/uNamespace.h"

#include <cmath>

uint8_t AngleUnit = 0;

namespace {
const QString Goniometic = QStringLiteral("Goniometic");

template <long double (*Function)(long double)>
void Scaled(const TVector& A, TVector& Result)
{
    Result.assign(1, Function(FirstValue(A) * AngleFactor()));
}

template <long double (*Function)(long double)>
void Inverse(const TVector& A, TVector& Result)
{
    Result.assign(1, Function(FirstValue(A)) / AngleFactor());
}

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

void RegisterGoniometricFunctions()
{
    AddFunction(Goniometic, QStringLiteral("PI"), [](TVector& Result) { Result.assign(1, 3.1415926535897932385L); },
                ArticleLink("Pi"));
    const QString Trigonometric = ArticleLink("Trigonometric_functions");
    AddFunction(Goniometic, QStringLiteral("Sin"), Scaled<Sin>, Trigonometric);
    AddFunction(Goniometic, QStringLiteral("Cos"), Scaled<Cos>, Trigonometric);
    AddFunction(Goniometic, QStringLiteral("Tan"), Scaled<Tan>, Trigonometric);
    const QString InverseTrigonometric = ArticleLink("Inverse_trigonometric_functions");
    AddFunction(Goniometic, QStringLiteral("ArcSin"), Inverse<ArcSin>, InverseTrigonometric);
    AddFunction(Goniometic, QStringLiteral("ArcCos"), Inverse<ArcCos>, InverseTrigonometric);
    const QString Hyperbolic = ArticleLink("Hyperbolic_functions");
    AddFunction(Goniometic, QStringLiteral("Sinh"), Scaled<Sinh>, Hyperbolic);
    AddFunction(Goniometic, QStringLiteral("Cosh"), Scaled<Cosh>, Hyperbolic);
    AddFunction(Goniometic, QStringLiteral("Tanh"), Scaled<Tanh>, Hyperbolic);
    const QString InverseHyperbolic = ArticleLink("Inverse_hyperbolic_functions");
    AddFunction(Goniometic, QStringLiteral("ArcSinh"), Scaled<ArcSinh>, InverseHyperbolic);
    AddFunction(Goniometic, QStringLiteral("ArcCosh"), Scaled<ArcCosh>, InverseHyperbolic);
    AddFunction(Goniometic, QStringLiteral("ArcTanh"), Scaled<ArcTanh>, InverseHyperbolic);
}
