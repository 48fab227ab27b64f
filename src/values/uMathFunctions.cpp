#include "values/uMathFunctions.h"

#include "values/GammaF.h"
#include "values/uNamespace.h"

#include <cmath>
#include <functional>
#include <limits>

TVector VariableX;

namespace {
const QString Arithmetic = QStringLiteral("Arithmetic");


void One(TVector& Result, long double Value) { Result.assign(1, Value); }

template <long double (*Function)(long double)>
void Unary(const TVector& A, TVector& Result)
{
    One(Result, Function(FirstValue(A)));
}

template <typename TTest>
void Comparison(const TVector& A, const TVector& B, TVector& Result)
{
    One(Result, TTest()(FirstValue(A), FirstValue(B)) ? 1 : 0);
}

template <TVector (*Operation)(const TVector&, const TVector&)>
void Binary(const TVector& A, const TVector& B, TVector& Result)
{
    Result = Operation(A, B);
}

long double Trunc(long double X) { return std::trunc(X); }
long double Floor(long double X) { return std::floor(X); }
long double Ceil(long double X) { return std::ceil(X); }
long double RoundEven(long double X) { return std::nearbyint(X); }
long double Frac(long double X) { return X - std::trunc(X); }
long double Abs(long double X) { return std::fabs(X); }
long double Exp(long double X) { return std::exp(X); }
long double Ln(long double X) { return std::log(X); }
long double Not(long double X) { return static_cast<long double>(~RoundToInt64(X)); }

void RegisterComparisons()
{
    AddFunction(Arithmetic, QStringLiteral("Equal"), Comparison<std::equal_to<long double>>);
    AddFunction(Arithmetic, QStringLiteral("Greater"), Comparison<std::greater<long double>>);
    AddFunction(Arithmetic, QStringLiteral("Less"), Comparison<std::less<long double>>);
    AddFunction(Arithmetic, QStringLiteral("GreaterOrEqual"), Comparison<std::greater_equal<long double>>);
    AddFunction(Arithmetic, QStringLiteral("LessOrEqual"), Comparison<std::less_equal<long double>>);
}

void RegisterOperators()
{
    AddFunction(Arithmetic, QStringLiteral("neg"), [](const TVector& A, TVector& Result) { Result = VectorNeg(A); },
                ArticleLink("Additive_inverse"));
    AddFunction(Arithmetic, QStringLiteral("inv"), [](const TVector& A, TVector& Result) {
        Result = VectorDiv({1.0L}, A);
    }, ArticleLink("Multiplicative_inverse"));
    AddFunction(Arithmetic, QStringLiteral("plus"), Binary<VectorAdd>, ArticleLink("Addition"));
    AddFunction(Arithmetic, QStringLiteral("minus"), Binary<VectorSub>, ArticleLink("Subtraction"));
    AddFunction(Arithmetic, QStringLiteral("mul"), Binary<VectorMul>, ArticleLink("Multiplication"));
    AddFunction(Arithmetic, QStringLiteral("div"), Binary<VectorDiv>, QStringLiteral("(Dividend;Divisor)"));
    AddFunction(Arithmetic, QStringLiteral("mod"), Binary<VectorMod>, QStringLiteral("(Dividend;Divisor)"));
    AddFunction(Arithmetic, QStringLiteral("power"), [](const TVector& A, const TVector& B, TVector& Result) {
        One(Result, std::pow(FirstValue(A), FirstValue(B)));
    }, QStringLiteral("(Base;Exponent)"));
    AddFunction(Arithmetic, QStringLiteral("log"), [](const TVector& A, const TVector& B, TVector& Result) {
        One(Result, std::log(FirstValue(B)) / std::log(FirstValue(A)));
    }, QStringLiteral("(Base;Exponent)"));
    AddFunction(Arithmetic, QStringLiteral("ln"), Unary<Ln>, ArticleLink("Natural_logarithm"));
    AddFunction(Arithmetic, QStringLiteral("sqr"), [](const TVector& A, TVector& Result) { Result = VectorSqr(A); },
                ArticleLink("Square_(algebra)"));
    AddFunction(Arithmetic, QStringLiteral("sqrt"), [](const TVector& A, TVector& Result) { Result = VectorSqrt(A); },
                ArticleLink("Square_root"));
}

void RegisterRounding()
{
    AddFunction(Arithmetic, QStringLiteral("trunc"), Unary<Trunc>, ArticleLink("Truncation"));
    AddFunction(Arithmetic, QStringLiteral("floor"), Unary<Floor>, ArticleLink("Floor_and_ceiling_functions"));
    AddFunction(Arithmetic, QStringLiteral("round"), Unary<RoundEven>, ArticleLink("Rounding"));
    AddFunction(Arithmetic, QStringLiteral("ceil"), Unary<Ceil>, ArticleLink("Floor_and_ceiling_functions"));
    AddFunction(Arithmetic, QStringLiteral("frac"), Unary<Frac>, ArticleLink("Fractional_part"));
    AddFunction(Arithmetic, QStringLiteral("abs"), Unary<Abs>, ArticleLink("Absolute_value"));
    AddFunction(Arithmetic, QStringLiteral("not"), Unary<Not>, ArticleLink("Bitwise_operation#NOT"));
    AddFunction(Arithmetic, QStringLiteral("inc"), [](const TVector& A, TVector& Result) {
        Result = VectorAdd(A, {1.0L});
    }, ArticleLink("Increment_and_decrement_operators"));
    AddFunction(Arithmetic, QStringLiteral("dec"), [](const TVector& A, TVector& Result) {
        Result = VectorAdd(A, {-1.0L});
    }, ArticleLink("Increment_and_decrement_operators"));
    AddFunction(Arithmetic, QStringLiteral("exp"), Unary<Exp>, ArticleLink("Exponential_function"));
    AddFunction(Arithmetic, QStringLiteral("fact"), Unary<Factorial>, ArticleLink("Factorial"));
    AddFunction(Arithmetic, QStringLiteral("gamma"), Unary<GammaF>, ArticleLink("Gamma_function"));
}
} // namespace

long double Factorial(long double X)
{
    // 1754! is the largest factorial within the extended range.
    constexpr long double MaxFactorialArgument = 1754;
    if (std::isnan(X))
        return X;
    // Gamma stays finite a little past the last integral factorial.
    if (std::trunc(X) != X)
        return GammaF(X + 1);
    if (X > MaxFactorialArgument)
        return std::numeric_limits<long double>::infinity();
    long double Result = 1;
    for (long double i = 2; i <= X; ++i)
        Result *= i;
    return Result;
}

void RegisterMathFunctions()
{
    AddFunction(QStringLiteral("Variable"), QStringLiteral("x"), [](TVector& Result) { Result = VariableX; },
                QStringLiteral("Variable X."));
    AddFunction(QStringLiteral("Conditional Tests"), QStringLiteral("IfElse"),
                [](const TVector& Condition, const TVector& Then, const TVector& Else, TVector& Result) {
                    Result = FirstValue(Condition) != 0 ? Then : Else;
                });
    RegisterComparisons();
    AddFunction(Arithmetic, QStringLiteral("E"), [](TVector& Result) { One(Result, 2.7182818284590452354L); },
                ArticleLink("E_(mathematical_constant)"));
    RegisterOperators();
    RegisterRounding();
}
