/*
 * Supplies arithmetic, comparisons, the conditional and the variable x as one constant table of
 * functions. Scalar operations read the first value of each argument and answer with a single
 * element through One, while entries such as neg, plus and sqrt hand whole vectors to the Vector
 * functions. Unary, Comparison and Binary wrap ordinary functions into the signatures that the
 * table accepts. The only mutable state is VariableX, which the entry x copies at the moment it is
 * called.
 */
#include "values/uMathFunctions.h"

#include "values/GammaF.h"
#include "values/uNamespace.h"

#include <cmath>
#include <functional>
#include <limits>

// One object shared by all threads and read without a lock, so it must not be changed while
// another thread may be evaluating x.
TVector VariableX;

namespace {
void One(TVector& Result, long double Value) { Result.assign(1, Value); }

// Function is a template argument rather than a captured value, so each instance is a plain
// function that fits TFunction1. Elements of A after the first do not affect the result.
template <long double (*Function)(long double)>
void Unary(const TVector& A, TVector& Result)
{
    One(Result, Function(FirstValue(A)));
}

// The test is exact, with no tolerance for rounding. A NaN on either side makes all five
// comparisons used below give 0, Equal included.
template <typename TTest>
void Comparison(const TVector& A, const TVector& B, TVector& Result)
{
    One(Result, TTest()(FirstValue(A), FirstValue(B)) ? 1 : 0);
}

// Unlike Unary, this passes both vectors on whole; how their elements are paired is up to
// Operation.
template <TVector (*Operation)(const TVector&, const TVector&)>
void Binary(const TVector& A, const TVector& B, TVector& Result)
{
    Result = Operation(A, B);
}

long double Trunc(long double X) { return std::trunc(X); }
long double Floor(long double X) { return std::floor(X); }
long double Ceil(long double X) { return std::ceil(X); }
long double RoundEven(long double X) { return std::nearbyint(X); }
// The fraction keeps the sign of X: -2.25 gives -0.25.
long double Frac(long double X) { return X - std::trunc(X); }
long double Abs(long double X) { return std::fabs(X); }
long double Exp(long double X) { return std::exp(X); }
long double Ln(long double X) { return std::log(X); }
// X is rounded to an integer before its bits are inverted, so 5 gives -6.
long double Not(long double X) { return static_cast<long double>(~RoundToInt64(X)); }
} // namespace

long double Factorial(long double X)
{
    // 1754! is the largest factorial within the extended range.
    constexpr long double MaxFactorialArgument = 1754;
    // This has to come first: NaN differs from itself, so the test for a fraction below would take
    // it for a non-integer.
    if (std::isnan(X))
        return X;
    // Gamma stays finite a little past the last integral factorial.
    if (std::trunc(X) != X)
        return GammaF(X + 1);
    // Also catches +infinity, which passes as an integer above; the loop below would never end for
    // it.
    if (X > MaxFactorialArgument)
        return std::numeric_limits<long double>::infinity();
    long double Result = 1;
    // Runs only from 2 upwards, so 0, 1 and negative integers keep the initial 1; for 4 the
    // product is 2 * 3 * 4 = 24.
    for (long double i = 2; i <= X; ++i)
        Result *= i;
    return Result;
}

namespace {
constexpr const char* Arithmetic = "Arithmetic";

// The parameter list of each function or lambda selects the TFunction constructor and with it the
// argument count. Adding a parameter to a lambda therefore changes how many arguments its name
// accepts in an expression.
constexpr TFunction Functions[] = {
    {"Variable", "x", [](TVector& Result) { Result = VariableX; }, {"Variable X."}},
    {"Conditional Tests", "IfElse",
     [](const TVector& Condition, const TVector& Then, const TVector& Else, TVector& Result) {
         // Then and Else are both already computed when this runs, so the choice saves no
         // evaluation. The chosen vector is copied whole, and a NaN condition counts as true
         // because it differs from 0.
         Result = FirstValue(Condition) != 0 ? Then : Else;
     }},
    {Arithmetic, "Equal", Comparison<std::equal_to<long double>>},
    {Arithmetic, "Greater", Comparison<std::greater<long double>>},
    {Arithmetic, "Less", Comparison<std::less<long double>>},
    {Arithmetic, "GreaterOrEqual", Comparison<std::greater_equal<long double>>},
    {Arithmetic, "LessOrEqual", Comparison<std::less_equal<long double>>},
    {Arithmetic, "E", [](TVector& Result) { One(Result, 2.7182818284590452354L); },
     SeeArticle("E_(mathematical_constant)")},
    {Arithmetic, "neg", [](const TVector& A, TVector& Result) { Result = VectorNeg(A); },
     SeeArticle("Additive_inverse")},
    {Arithmetic, "inv", [](const TVector& A, TVector& Result) { Result = VectorDiv({1.0L}, A); },
     SeeArticle("Multiplicative_inverse")},
    {Arithmetic, "plus", Binary<VectorAdd>, SeeArticle("Addition")},
    {Arithmetic, "minus", Binary<VectorSub>, SeeArticle("Subtraction")},
    {Arithmetic, "mul", Binary<VectorMul>, SeeArticle("Multiplication")},
    {Arithmetic, "div", Binary<VectorDiv>, {"(Dividend;Divisor)"}},
    {Arithmetic, "mod", Binary<VectorMod>, {"(Dividend;Divisor)"}},
    {Arithmetic, "power",
     [](const TVector& A, const TVector& B, TVector& Result) { One(Result, std::pow(FirstValue(A), FirstValue(B))); },
     {"(Base;Exponent)"}},
    {Arithmetic, "log",
     [](const TVector& A, const TVector& B, TVector& Result) {
         // The base is the first argument: base 2 and exponent argument 8 give ln 8 / ln 2 = 3.
         One(Result, std::log(FirstValue(B)) / std::log(FirstValue(A)));
     },
     {"(Base;Exponent)"}},
    {Arithmetic, "ln", Unary<Ln>, SeeArticle("Natural_logarithm")},
    {Arithmetic, "sqr", [](const TVector& A, TVector& Result) { Result = VectorSqr(A); },
     SeeArticle("Square_(algebra)")},
    {Arithmetic, "sqrt", [](const TVector& A, TVector& Result) { Result = VectorSqrt(A); },
     SeeArticle("Square_root")},
    {Arithmetic, "trunc", Unary<Trunc>, SeeArticle("Truncation")},
    {Arithmetic, "floor", Unary<Floor>, SeeArticle("Floor_and_ceiling_functions")},
    {Arithmetic, "round", Unary<RoundEven>, SeeArticle("Rounding")},
    {Arithmetic, "ceil", Unary<Ceil>, SeeArticle("Floor_and_ceiling_functions")},
    {Arithmetic, "frac", Unary<Frac>, SeeArticle("Fractional_part")},
    {Arithmetic, "abs", Unary<Abs>, SeeArticle("Absolute_value")},
    {Arithmetic, "not", Unary<Not>, SeeArticle("Bitwise_operation#NOT")},
    {Arithmetic, "inc", [](const TVector& A, TVector& Result) { Result = VectorAdd(A, {1.0L}); },
     SeeArticle("Increment_and_decrement_operators")},
    {Arithmetic, "dec", [](const TVector& A, TVector& Result) { Result = VectorAdd(A, {-1.0L}); },
     SeeArticle("Increment_and_decrement_operators")},
    {Arithmetic, "exp", Unary<Exp>, SeeArticle("Exponential_function")},
    {Arithmetic, "fact", Unary<Factorial>, SeeArticle("Factorial")},
    {Arithmetic, "gamma", Unary<GammaF>, SeeArticle("Gamma_function")},
};
} // namespace

// The span refers to a static array, so pointers to its entries stay valid for the whole run.
std::span<const TFunction> MathFunctions() { return Functions; }
