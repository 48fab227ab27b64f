/*
 * Computes statistics over the arguments of a call, each argument being one sample. StatisticsSum,
 * StatisticsAvg and Variance0 build on one another and work element by element, while helpers such
 * as Extreme and MeanDeviation reduce an argument to a single number. The table at the end binds
 * them to the names used in calls. Nothing is kept between calls except the state of Qt's global
 * random generator.
 */
#include "values/uStatisticsFunctions.h"

#include "values/uNamespace.h"

#include <QRandomGenerator>

#include <cmath>

namespace {
// One element, so that VectorDiv, which divides by the sum of its right side, divides by exactly
// this number.
TVector Count(std::span<const TVector> Args) { return {static_cast<long double>(Args.size())}; }

// For 2 and 8 the product is 16 and the result 16^(1/2) = 4; no arguments give an empty result.
void GeometricMean(std::span<const TVector> Args, TVector& Result)
{
    Result.clear();
    if (Args.empty())
        return;
    TVector Product = Args[0];
    for (size_t i = 1; i < Args.size(); ++i)
        Product = VectorMul(Product, Args[i]);
    Result.assign(1, std::pow(FirstValue(Product), 1.0L / Args.size()));
}

// Each argument counts with its sum: 2 and 6 give 1/2 + 1/6 = 2/3, and 2 / (2/3) = 3.
void HarmonicMean(std::span<const TVector> Args, TVector& Result)
{
    long double Reciprocals = 0;
    for (const TVector& Arg : Args)
        Reciprocals += 1 / VectorSum(Arg);
    Result.assign(1, Args.size() / Reciprocals);
}

// The argument whose sum Better prefers, the first of equals.
template <typename TBetter>
void Extreme(std::span<const TVector> Args, TVector& Result)
{
    Result.clear();
    // Null until the first argument is taken, so the starting 0 in BestSum is never compared and
    // all-negative arguments work too.
    const TVector* Best = nullptr;
    long double BestSum = 0;
    for (const TVector& Arg : Args) {
        const long double Sum = VectorSum(Arg);
        if (!Best || TBetter()(Sum, BestSum)) {
            Best = &Arg;
            BestSum = Sum;
        }
    }
    if (Best)
        Result = *Best;
}

// (M3 - M2^2) / sigma^3 over the first values, Mk the mean of the k-th powers.
void Skew(std::span<const TVector> Args, TVector& Result)
{
    long double M2 = 0;
    long double M3 = 0;
    for (const TVector& Arg : Args) {
        const long double X = FirstValue(Arg);
        M2 += X * X;
        M3 += X * X * X;
    }
    M2 /= Args.size();
    M3 /= Args.size();
    const long double Sigma = std::sqrt(FirstValue(Variance0(Args)));
    Result.assign(1, (M3 - M2 * M2) / (Sigma * Sigma * Sigma));
}

// The mean distance from the average, by first values: 1 and 3 average 2, the distances add up to
// 2, and 2 / 2 = 1.
void MeanDeviation(std::span<const TVector> Args, TVector& Result)
{
    Result.clear();
    if (Args.size() < 2)
        return;
    const TVector Avg = StatisticsAvg(Args);
    long double Sum = 0;
    for (const TVector& Arg : Args)
        Sum += std::fabs(FirstValue(VectorSub(Arg, Avg)));
    Result.assign(1, Sum / Args.size());
}

void Random(std::span<const TVector> Args, TVector& Result)
{
    QRandomGenerator& Generator = *QRandomGenerator::global();
    if (Args.empty()) {
        // The limit itself is never drawn, so the quotient runs from 0 to just below 1.
        Result.assign(1, static_cast<long double>(Generator.bounded(2147483647)) / 2147483647.0L);
        return;
    }
    const int64_t Range = RoundToInt64(FirstValue(Args[0]));
    // A range of 6 gives 0 to 5. The check must come before the cast, which would turn a negative
    // range into a huge one.
    Result.assign(1, Range > 0 ? static_cast<long double>(Generator.bounded(quint64(Range))) : 0.0L);
}

} // namespace

// The empty start is neutral because VectorAdd extends it with zeros: {1, 2} and {10} give {11,
// 2}.
TVector StatisticsSum(std::span<const TVector> Args)
{
    TVector Result;
    for (const TVector& Arg : Args)
        Result = VectorAdd(Result, Arg);
    return Result;
}

TVector StatisticsAvg(std::span<const TVector> Args)
{
    if (Args.empty())
        return {};
    return VectorDiv(StatisticsSum(Args), Count(Args));
}

// Needs two passes, the average first: 2 and 4 average 3, the squares add up to 2, and 2 / 2 = 1.
TVector Variance0(std::span<const TVector> Args)
{
    if (Args.size() < 2)
        return {};
    const TVector Avg = StatisticsAvg(Args);
    TVector Squares;
    for (const TVector& Arg : Args)
        Squares = VectorAdd(Squares, VectorSqr(VectorSub(Arg, Avg)));
    return VectorDiv(Squares, Count(Args));
}

namespace {
constexpr const char* Statistics = "Statistics";

// The lambdas adapt functions that return a vector to the signature with a result parameter.
constexpr TFunction Functions[] = {
    {Statistics, "Avg", [](std::span<const TVector> Args, TVector& Result) { Result = StatisticsAvg(Args); },
     SeeArticle("Arithmetic_mean")},
    {Statistics, "AvgG", GeometricMean, SeeArticle("Geometric_mean")},
    {Statistics, "AvgH", HarmonicMean, SeeArticle("Harmonic_mean")},
    {Statistics, "Count", [](std::span<const TVector> Args, TVector& Result) { Result = Count(Args); }},
    {Statistics, "Min", Extreme<std::less<long double>>, SeeArticle("Maxima_and_minima")},
    {Statistics, "Max", Extreme<std::greater<long double>>, SeeArticle("Maxima_and_minima")},
    {Statistics, "Skew", Skew, SeeArticle("Skewness")},
    {Statistics, "Sum", [](std::span<const TVector> Args, TVector& Result) { Result = StatisticsSum(Args); },
     SeeArticle("Summation")},
    {Statistics, "dx", MeanDeviation, SeeArticle("Average_absolute_deviation")},
    {Statistics, "Variance0", [](std::span<const TVector> Args, TVector& Result) { Result = Variance0(Args); },
     SeeArticle("Variance")},
    {Statistics, "ex", [](std::span<const TVector> Args, TVector& Result) { Result = VectorSqrt(Variance0(Args)); },
     SeeArticle("Standard_deviation")},
    {Statistics, "VarianceCoef",
     [](std::span<const TVector> Args, TVector& Result) {
         Result = VectorSqrt(VectorDiv(Variance0(Args), StatisticsAvg(Args)));
     }},
    {Statistics, "Random", Random, SeeArticle("Pseudorandom_number_generator")},
};
} // namespace

std::span<const TFunction> StatisticsFunctions() { return Functions; }
