/*
 * Pins down how version texts are read into four numbers and put in order. CompareVersion gives 1,
 * 0 or -1 by the first part that differs, and a missing part counts as 0.
 */
#include "shell/uProjectVersion.h"

#include <gtest/gtest.h>

namespace {

struct TCompareCase {
    const char* A;
    const char* B;
    int32_t Expected;
};

TEST(ProjectVersionTest, ComparesPartByPartAsNumbers)
{
    const TCompareCase Cases[] = {
        {"1.3", "1.2.5.7", 1},
        {"1.2.0.0", "1.2", 0},
        {"N/A", "0.0.0.1", -1},
        {"N/A", "", 0},
        {"1.10", "1.9", 1},
        {"1.0.47.32", "1.0.47.32", 0},
        {"1.0.47.33", "1.0.47.32", 1},
        {"2", "1.99.99.99", 1},
        {"1.2.3.4+beta", "1.2.3.4", 0},
        {"1.2.3.5+x.y", "1.2.3.4", 1},
        {" 1 . 2 ", "1.2", 0},
        // Malformed texts compare by what could be read before the fault.
        {"1.x.5", "1", 0},
        {"2.beta", "1.9", 1},
        {"1.2.3.4.5", "1.2.3", 0},
        {"-1", "0", 0},
        // Parts beyond the largest value are capped at it.
        {"99999999999", "2147483647", 0},
        {"2147483647", "2147483646", 1},
    };
    for (const TCompareCase& Case : Cases) {
        const QString A = QString::fromLatin1(Case.A);
        const QString B = QString::fromLatin1(Case.B);
        EXPECT_EQ(CompareVersion(A, B), Case.Expected) << Case.A << " vs " << Case.B;
        // Swapping the arguments must flip the sign, so each row covers both directions.
        EXPECT_EQ(CompareVersion(B, A), -Case.Expected) << Case.B << " vs " << Case.A;
    }
}

TEST(ProjectVersionTest, ReadsTheFourParts)
{
    const TProjectVersion Version = ReadProjectVersion(QStringLiteral("1.0.47.32+local"));
    EXPECT_EQ(Version.Major, 1);
    EXPECT_EQ(Version.Minor, 0);
    EXPECT_EQ(Version.Release, 47);
    EXPECT_EQ(Version.Build, 32);
}

} // namespace
