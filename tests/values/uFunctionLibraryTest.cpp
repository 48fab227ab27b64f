/*
 * Runs the built-in functions along two paths. The tables pass expression texts through Evaluate
 * and compare the value with a constant worked out separately, while the plain tests call
 * CallFunction, FindFunction, NameKey and the numeric routines directly, with argument vectors
 * built by hand. AngleUnit and VariableX are globals that outlive a test, so a test that changes
 * one has to put it back before it ends. The largest expected values need a long double with the
 * range of the 80-bit type.
 */
#include "values/ParserTestSupport.h"

#include "support/CaseNames.h"

#include "messages/uTypes.h"
#include "values/GammaF.h"
#include "values/uEloFunctions.h"
#include "values/uFunctionLibrary.h"
#include "values/uGoniometricFunctions.h"
#include "values/uInputFormat.h"
#include "values/uMathFunctions.h"
#include "values/uNamespace.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {
constexpr long double Infinity = std::numeric_limits<long double>::infinity();

struct TFunctionCase {
    const char* Text;
    long double Expected;
    // Allowed relative error. An 80-bit long double has an epsilon of about 1.1e-19, so the
    // default leaves room for roughly 90 of them and 1e-18L for about 9.
    long double Relative = 1e-17L;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// TFunctionCase; without it a failing case would be printed as raw bytes.
void PrintTo(const TFunctionCase& Case, std::ostream* Out)
{
    *Out << Case.Text;
}

class FunctionTest : public testing::TestWithParam<TFunctionCase> {};

TEST_P(FunctionTest, GivesTheIndependentResult)
{
    const TFunctionCase& Case = GetParam();
    const TEvaluation Result = Evaluate(QString::fromUtf8(Case.Text), QStringLiteral(","), Infinity);
    EXPECT_TRUE(Near(Result.Value, Case.Expected, Case.Relative))
        << Case.Text << " gave " << double(Result.Value) << ", expected " << double(Case.Expected);
    // A right value is not enough: a case that also leaves a message fails.
    EXPECT_EQ(Result.Messages.Count(), 0) << Case.Text << ": " << Result.Messages.ToString().toStdString();
}

// Division by zero takes the sign of the dividend, and 0/0 gives 0 rather than NaN. Ties round to
// the even neighbour, so round(2.5)+round(3.5) is 2 + 4. A comparison gives 1 or 0, which makes
// the sum of five 1+1+0+1+0 = 3.
INSTANTIATE_TEST_SUITE_P(Arithmetic, FunctionTest, testing::Values(
    TFunctionCase{"E", 2.7182818284590452354L},
    TFunctionCase{"exp(1)", 2.7182818284590452354L, 1e-18L},
    TFunctionCase{"ln(E)", 1, 1e-18L},
    TFunctionCase{"log(2;1024)", 10, 1e-18L},
    TFunctionCase{"power(-2;3)", -8},
    TFunctionCase{"power(2;0.5)", 1.4142135623730950488L},
    TFunctionCase{"neg(5)", -5},
    TFunctionCase{"inv(4)", 0.25L},
    TFunctionCase{"plus(2;3)+minus(2;3)", 4},
    TFunctionCase{"mul(3;4)", 12},
    TFunctionCase{"div(1;0)", Infinity},
    TFunctionCase{"div(-1;0)", -Infinity},
    TFunctionCase{"div(0;0)", 0},
    TFunctionCase{"mod(7.5;2)", 1.5L},
    TFunctionCase{"mod(5;0)", Infinity},
    TFunctionCase{"sqr(-3)", 9},
    TFunctionCase{"trunc(-2.7)", -2},
    TFunctionCase{"floor(-2.5)", -3},
    TFunctionCase{"round(2.5)+round(3.5)", 6},  // ties to even
    TFunctionCase{"round(-2.5)", -2},
    TFunctionCase{"ceil(2.1)", 3},
    TFunctionCase{"frac(-2.75)", -0.75L},
    TFunctionCase{"abs(-4)", 4},
    TFunctionCase{"not(5)", -6},
    TFunctionCase{"not(1e30)", -9223372036854775807.0L}, // saturated to 64 bits
    TFunctionCase{"inc(4)+dec(4)", 8},
    TFunctionCase{"Equal(2;2)+Greater(3;2)+Less(3;2)+GreaterOrEqual(2;2)+LessOrEqual(3;2)", 3},
    TFunctionCase{"C", 299792458},
    TFunctionCase{"Gravity", 9.80665L},
    TFunctionCase{"Gravity(6378000*2)", 9.80665L / 2}),
                         TPrintedCaseName());

// fact(x) continues as gamma(x+1), so fact(0.5) is half the root of pi. 1754! is the last whole
// factorial that fits: 1.98e4930 times 1755 would be about 3.5e4933, above the 80-bit maximum of
// 1.19e4932.
INSTANTIATE_TEST_SUITE_P(FactorialAndGamma, FunctionTest, testing::Values(
    TFunctionCase{"fact(0)", 1},
    TFunctionCase{"fact(1)", 1},
    TFunctionCase{"fact(5)", 120},
    TFunctionCase{"fact(20)", 2432902008176640000.0L},
    TFunctionCase{"fact(-3)", 1},
    TFunctionCase{"fact(0.5)", 0.88622692545275801365L, 1e-17L},
    TFunctionCase{"fact(1754)", 1.9792618901050100855e4930L, 1e-15L},
    TFunctionCase{"fact(1754.5)", 8.29107588937943269e4931L, 1e-13L}, // gamma(1755.5), as the C library gives it
    TFunctionCase{"fact(1755)", Infinity},
    TFunctionCase{"fact(1755.5)", Infinity},
    TFunctionCase{"gamma(5)", 24, 1e-17L},
    TFunctionCase{"gamma(0.5)", 1.7724538509055160273L, 1e-17L},
    TFunctionCase{"gamma(-0.5)", -3.5449077018110320546L, 1e-17L}),
                         TPrintedCaseName());

// With 12 = 1100 and 10 = 1010 in binary, xor leaves 0110 = 6 and xnor inverts that to -7. A shift
// count is cut to 8 bits but not to 6: 257 becomes 1 and gives 2, while 70 stays 70 and pushes the
// bit out.
INSTANTIATE_TEST_SUITE_P(Logic, FunctionTest, testing::Values(
    TFunctionCase{"and(12;10)", 8},
    TFunctionCase{"or(12;10)", 14},
    TFunctionCase{"xor(12;10)", 6},
    TFunctionCase{"nor(12;10)", -15},
    TFunctionCase{"xnor(12;10)", -7},
    TFunctionCase{"and(15;7;3)", 3},
    TFunctionCase{"shl(1;10)", 1024},
    TFunctionCase{"shl(1;70)", 0},
    TFunctionCase{"shl(1;257)", 2},                  // low 8 bits of the count
    TFunctionCase{"shr(-1;60)", 15},                 // logical shift
    TFunctionCase{"true+false", 1}),
                         TPrintedCaseName());

// These angles are in radians, which holds while AngleUnit is 0.
INSTANTIATE_TEST_SUITE_P(Goniometric, FunctionTest, testing::Values(
    TFunctionCase{"sin(PI/6)", 0.5L, 1e-18L},
    TFunctionCase{"cos(0)", 1},
    TFunctionCase{"tan(PI/4)", 1, 1e-18L},
    TFunctionCase{"ArcSin(1)", 1.5707963267948966192L, 1e-18L},
    TFunctionCase{"ArcCos(-1)", 3.1415926535897932385L, 1e-18L},
    TFunctionCase{"Sinh(1)", 1.1752011936438014569L, 1e-18L},
    TFunctionCase{"Cosh(1)", 1.5430806348152437785L, 1e-18L},
    TFunctionCase{"Tanh(1)", 0.76159415595576488812L, 1e-18L},
    TFunctionCase{"ArcSinh(1)", 0.88137358701954302523L, 1e-18L},
    TFunctionCase{"ArcCosh(2)", 1.3169578969248167086L, 1e-18L},
    TFunctionCase{"ArcTanh(0.5)", 0.54930614433405484570L, 1e-18L}),
                         TPrintedCaseName());

// The eight-number sample has mean 5 and squared deviations that add up to 32, so its variance is
// 32/8 = 4 and VarianceCoef gives the root of 4/5. AvgH(1;4;4) is 3/(1+0.25+0.25) = 2. Count
// without arguments is 0, not an error.
INSTANTIATE_TEST_SUITE_P(Statistics, FunctionTest, testing::Values(
    TFunctionCase{"Avg(1;2;3;4)", 2.5L},
    TFunctionCase{"AvgG(2;8)", 4, 1e-18L},
    TFunctionCase{"AvgH(1;4;4)", 2},
    TFunctionCase{"Count(5;6;7)+Count()", 3},
    TFunctionCase{"Min(3;1;2)", 1},
    TFunctionCase{"Max(2;7;1)", 7},
    TFunctionCase{"Sum(1;2;3)", 6},
    TFunctionCase{"Variance0(2;4;4;4;5;5;7;9)", 4},
    TFunctionCase{"ex(2;4;4;4;5;5;7;9)", 2},
    TFunctionCase{"dx(1;2;3;6)", 1.5L},
    TFunctionCase{"VarianceCoef(2;4;4;4;5;5;7;9)", 0.8944271909999158786L, 1e-18L},
    // (M3 - M2^2) / sigma^3 with M2 = 14/3, M3 = 12, sigma^2 = 2/3
    TFunctionCase{"Skew(1;2;3)", (12 - 196.0L / 9) / std::pow(2.0L / 3, 1.5L), 1e-17L}),
                         TPrintedCaseName());

// Elo turns a score into a rating difference and ArcElo turns it back; both stop at the ends of
// their range, as Elo(1.2) = 765 and ArcElo(-1000) = 0 show. In the EloDif case the opponent of
// 1000 counts as 1700, a gap of 300 with an expected score of 0.85, and the pair 0;0 adds nothing.
INSTANTIATE_TEST_SUITE_P(Chess, FunctionTest, testing::Values(
    TFunctionCase{"Elo(0.5)", 0},
    TFunctionCase{"Elo(0.75)", 193},
    TFunctionCase{"Elo(0.3)", -149},
    TFunctionCase{"Elo(0)", -765},
    TFunctionCase{"Elo(1.2)", 765},
    TFunctionCase{"Elo(2000;2100;0.75)", (2000 + 2100 + 193) / 2.0L},
    TFunctionCase{"ArcElo(0)", 0.5L},
    TFunctionCase{"ArcElo(193)", 0.75L},
    TFunctionCase{"ArcElo(-1000)", 0},
    // Performance: average opponent 2100, average result 0.75.
    TFunctionCase{"EloPerfo(2000;2000;1;2200;0.5)", 2100 + 193},
    // Change: expected score of 2000 against 2100 is 0.36 a game.
    TFunctionCase{"EloC(20;2000;2100;1;2100;0.5)", (1.5L - 0.72L) * 20, 1e-17L},
    // Opponents below R - 300 count as R - 300; non-positive ratings are skipped.
    TFunctionCase{"EloDif(10;2000;1000;1;0;0)", (1 - 0.85L) * 10, 1e-17L}),
                         TPrintedCaseName());

TEST(FunctionLibrary, MinAndMaxReturnTheWholeArgument)
{
    // Max(2;2) gives the first of equals; whole vectors take part by their sum.
    const TVector Two{2}, Vector{1, 1}, Three{3};
    TVector Result;
    const TVector Args[] = {Two, Vector, Three};
    // The span stops before Three, which would otherwise win. The sums left are 2 and 1+1 = 2, a
    // tie that the first argument takes.
    CallFunction(QStringView(u"Max"), std::span<const TVector>(Args, 2), Result);
    EXPECT_EQ(Result, Two);
    CallFunction(QStringView(u"Min"), Args, Result);
    EXPECT_EQ(Result, Two);
}

TEST(FunctionLibrary, StatisticsKeepVectorsElementWise)
{
    // Two arguments of two elements each, so the columns 1, 3 and 10, 30 are worked out apart: the
    // means are 2 and 20, the variances 1 and 100.
    const TVector Args[] = {{1, 10}, {3, 30}};
    TVector Result;
    CallFunction(QStringView(u"Sum"), Args, Result);
    EXPECT_EQ(Result, (TVector{4, 40}));
    CallFunction(QStringView(u"Avg"), Args, Result);
    EXPECT_EQ(Result, (TVector{2, 20}));
    CallFunction(QStringView(u"Variance0"), Args, Result);
    EXPECT_EQ(Result, (TVector{1, 100}));
    const TVector Short[] = {{1, 2, 3}, {1}};
    CallFunction(QStringView(u"Sum"), Short, Result);
    EXPECT_EQ(Result, (TVector{2, 2, 3})); // a missing element counts as 0
}

TEST(FunctionLibrary, TooFewArgumentsGiveNoValue)
{
    // Count is not in the list because it has a value without arguments.
    for (const char16_t* Name : {u"Variance0", u"dx", u"ex", u"Avg", u"Sum", u"AvgG", u"Min", u"Max", u"Elo", u"EloC", u"and"}) {
        // Starts filled, so an empty vector afterwards proves that the call cleared it.
        TVector Result{99};
        const TVector One[] = {{5}};
        // These four get one argument, which is still too few for them; the others get none. The
        // names are compared as QStringView since == on the pointers would compare addresses.
        const std::span<const TVector> Args = QStringView(Name) == u"Variance0" || QStringView(Name) == u"dx"
                                                      || QStringView(Name) == u"ex" || QStringView(Name) == u"EloC"
                                                  ? std::span<const TVector>(One)
                                                  : std::span<const TVector>();
        CallFunction(QStringView(Name), Args, Result);
        EXPECT_TRUE(Result.empty()) << QString::fromUtf16(Name).toStdString();
    }
}

TEST(FunctionLibrary, RandomStaysInItsRange)
{
    TVector Result;
    for (int i = 0; i < 1000; ++i) {
        CallFunction(QStringView(u"Random"), {}, Result);
        // Has to end the test on failure, as the next line reads the first element.
        ASSERT_EQ(Result.size(), 1u);
        ASSERT_TRUE(Result[0] >= 0 && Result[0] < 1);
        const TVector Six[] = {{6}};
        CallFunction(QStringView(u"Random"), Six, Result);
        // With an argument of 6 the results are the whole numbers 0 to 5; 6 itself is outside the
        // range.
        ASSERT_TRUE(Result[0] >= 0 && Result[0] <= 5 && Result[0] == std::floor(Result[0]));
    }
}

TEST(FunctionLibrary, AngleUnitScalesArguments)
{
    // The cases show what the units mean: a half circle is 200 in unit 1, a full turn is 1 in unit
    // 2 and a right angle is 90 in unit 3. Inverse functions give their result in the same unit.
    struct TUnitCase {
        uint8_t Unit;
        const char* Text;
        long double Expected;
    } Cases[] = {{3, "sin(30)", 0.5L}, {3, "ArcSin(1)", 90}, {1, "cos(200)", -1}, {2, "sin(0.25)", 1}};
    for (const TUnitCase& Case : Cases) {
        AngleUnit = Case.Unit;
        EXPECT_TRUE(Near(Evaluate(QString::fromLatin1(Case.Text)).Value, Case.Expected, 1e-17L)) << Case.Text;
    }
    // The loop uses EXPECT, which does not leave the test on a mismatch, so this reset is still
    // reached.
    AngleUnit = 0;
}

TEST(FunctionLibrary, VariableX)
{
    VariableX = {3, 4};
    EXPECT_EQ(Evaluate(QStringLiteral("x*2")).Value, 6);
    // The vector {3, 4} is one argument, so Sum returns it unchanged and its first element is 3,
    // not 7.
    EXPECT_EQ(Evaluate(QStringLiteral("Sum(x)")).Value, 3);
    VariableX.clear();
}

TEST(FunctionLibrary, GammaAgreesWithTheStandardLibrary)
{
    for (long double X = -32.75L; X < 170; X += 0.37L)
        EXPECT_TRUE(Near(GammaF(X), std::tgamma(X), 1e-14L)) << double(X);
    // Arguments far from zero and next to the pole get a wider tolerance. Near zero gamma is about
    // 1/X, so 1e-10 gives about 1e10 and its negative about -1e10.
    for (long double X : {-150.5L, -40.25L, 33.5L, 100.5L, 143.5L, 1000.5L, 1700.25L, 1e-10L, -1e-10L})
        EXPECT_TRUE(Near(GammaF(X), std::tgamma(X), 1e-13L)) << double(X);
}

// At zero the sign of the argument picks the infinity. The negative whole numbers are poles with
// no single sign and give NaN, which needs isnan because NaN is unequal to itself. At -2000.5 the
// value is too small for the type and becomes 0.
TEST(FunctionLibrary, GammaAtItsEdges)
{
    EXPECT_EQ(GammaF(0.0L), Infinity);
    EXPECT_EQ(GammaF(-0.0L), -Infinity);
    EXPECT_TRUE(std::isnan(GammaF(-1)));
    EXPECT_TRUE(std::isnan(GammaF(-40)));
    EXPECT_EQ(GammaF(1756), Infinity);
    EXPECT_EQ(GammaF(Infinity), Infinity);
    EXPECT_TRUE(std::isnan(GammaF(-Infinity)));
    EXPECT_TRUE(std::isnan(GammaF(std::numeric_limits<long double>::quiet_NaN())));
    EXPECT_EQ(GammaF(-2000.5L), 0);
    EXPECT_EQ(Factorial(1e30L), Infinity);
    EXPECT_TRUE(std::isnan(Factorial(std::numeric_limits<long double>::quiet_NaN())));
}

// Scores go to the nearest hundredth: 0.004 counts as 0 and 0.499 as 0.50. NaN gives 0, the same
// as an even score.
TEST(FunctionLibrary, EloTableEnds)
{
    EXPECT_EQ(EloDifference(0.004L), -765);
    EXPECT_EQ(EloDifference(0.499L), 0);
    EXPECT_EQ(EloDifference(0.99L), 677);
    EXPECT_EQ(EloDifference(std::numeric_limits<long double>::quiet_NaN()), 0);
    EXPECT_EQ(EloScore(5000), 1);
}

TEST(Namespace, EveryEntryIsFoundByItsNameInAnyCase)
{
    int Count = 0;
    // Function has to be a reference, as the lookups below are compared with the address of the
    // entry in the library.
    for (const std::span<const TFunction> Part : FunctionLibrary())
        for (const TFunction& Function : Part) {
            ++Count;
            const QString Name = Function.Name;
            EXPECT_EQ(FindFunction(QStringView(Name.toUpper()), Function.ArgCount), &Function) << Function.Name.data();
            // Without a count the same entry must come back, so two entries that differ only in
            // argument count or case would fail here.
            EXPECT_EQ(FindFunction(QStringView(Name.toLower()), VariableArgCount), &Function) << Function.Name.data();
        }
    // Has to be changed together with the library whenever an entry is added or removed.
    EXPECT_EQ(Count, 73);
}

TEST(Namespace, LookupIgnoresCaseAndChecksTheCount)
{
    EXPECT_TRUE(FunctionExists(u"SQRT"));
    EXPECT_TRUE(FunctionExists(u"sqrt", 1));
    EXPECT_FALSE(FunctionExists(u"sqrt", 2));
    EXPECT_TRUE(FunctionExists(u"sum", 17)); // any count
    EXPECT_FALSE(FunctionExists(u"nosuchname"));
    const TFunction* Div = FindFunction(QStringView(u"DIV"), 2);
    ASSERT_NE(Div, nullptr);
    // The entry carries its own spelling, not the one asked for.
    EXPECT_EQ(Div->Name, QLatin1String("div"));
    EXPECT_EQ(QLatin1String(Div->Group), QLatin1String("Arithmetic"));
    EXPECT_EQ(Div->Description(), QStringLiteral("(Dividend;Divisor)"));
    EXPECT_EQ(FindFunction(QStringView(u"EloDif"), 5)->Description(),
              QStringLiteral("Return elo difference (Coef.; Your elo; 1st opponent elo; 1st opponent result; "
                             "2nd opponent elo; 2nd opponent result...) https://en.wikipedia.org/wiki/Elo_rating_system"));
    TVector Result{1};
    // A count that does not fit clears the result instead of leaving the old value in it.
    CallFunction(QStringView(u"sqrt"), {}, Result);
    EXPECT_TRUE(Result.empty());
}

TEST(Namespace, NameSharingAKeyIsNotThatFunction)
{
    // The last two letters collide: 83*31+53 and 82*31+84 are both 2626. If the keys ever
    // differed, the checks below would no longer test a collision, so the test ends here.
    ASSERT_EQ(NameKey(u"SQS5"), NameKey(u"SQRT"));
    EXPECT_FALSE(FunctionExists(u"SQS5"));
    TVector Result{1};
    // 16 would give 4 if the shared key alone were enough to reach the square root.
    const TVector Args[] = {{16}};
    CallFunction(QStringView(u"sqs5"), Args, Result);
    EXPECT_TRUE(Result.empty());
    try {
        TextToReal(QStringLiteral("SQS5(16)"), ifIO, nullptr, 0, 0, 100);
        FAIL() << "no conversion error";
    } catch (const EConvertError& E) {
        EXPECT_TRUE(E.Message().contains(QStringLiteral("Undeclared identifier 'SQS5'"))) << E.what();
    }
}

TEST(Namespace, NameKeyWrapsAt32Bits)
{
    // Letters are folded to upper case first: 65*31+66 = 2081.
    EXPECT_EQ(NameKey(u"ab"), uint32_t('A' * 31 + 'B'));
    uint32_t Key = 0;
    // The array includes the terminating zero, which has to be skipped or the key would be
    // multiplied by 31 once more. Twelve letters go far beyond 32 bits, and unsigned arithmetic
    // keeps the low 32.
    for (char16_t C : u"VARIANCECOEF")
        if (C)
            Key = Key * 31 + C;
    EXPECT_EQ(NameKey(u"VarianceCoef"), Key);
    EXPECT_EQ(NameKey(QLatin1String("VarianceCoef")), Key);
}
} // namespace
