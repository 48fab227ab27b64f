/*
 * Checks the text that integers, reals, sizes, masked numbers, durations and dates get in each
 * output form. Most tests are tables: a row gives the input, often a region, and the exact text
 * wanted, and the loop adds a trace, puts the region's settings in place and compares. The
 * expected texts show the split between the forms: ofIO is a fixed machine form, ofGrouped adds
 * comma groups to it, and ofDisplay follows the regional settings. Those settings, the grouping
 * switch and the number base are shared globals, so a test has to set them before the call, and a
 * scope object must live until the call is done.
 */
#include "values/uOutputFormat.h"

#include "support/OutputFormatSettings.h"

#include <QCoreApplication>
#include <QDate>
#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>

namespace {

// The tables use both limits as edge cases. NumberToText answers either one with a range text,
// while their neighbours, Int64Max - 1 and Int64Min + 1, still print all their digits.
constexpr int64_t Int64Max = std::numeric_limits<int64_t>::max();
constexpr int64_t Int64Min = std::numeric_limits<int64_t>::min();
const QString Nbsp = QStringLiteral("\u00A0"); // Czech group separator

// Traces print this as a bare number, so "region 1" in a failure message means rCzech.
enum TRegion { rPlain, rCzech, rGerman, rAmerican };

TNumberFormatSettings SettingsOf(TRegion Region)
{
    switch (Region) {
    case rCzech: return LocaleNumberFormatSettings(CzechLocale());
    case rGerman: return LocaleNumberFormatSettings(GermanLocale());
    case rAmerican: return LocaleNumberFormatSettings(AmericanLocale());
    // rPlain has no case of its own and arrives here, as would a new region that was not given a
    // case above.
    default: return PlainSettings();
    }
}

// Indexed directly with a TOutputFormat value, so the names must stay in the order of those
// enumerators, starting at 0.
const char* const FormatNames[] = {"ofIO", "ofGrouped", "ofDisplay"};

// Day number of a calendar date plus a time of day.
double DateTime(int Year, int Month, int Day, int Hour = 0, int Minute = 0, int Second = 0, int Millisecond = 0)
{
    // Day 0 is 1899-12-30, and the time is added as a fraction of 86400000 ms: 12:00 is 43200000 /
    // 86400000 = 0.5. Pass a time only for dates from day 0 on. The tests read -1.25 as 1899-12-29
    // 06:00, but this sum would give -1 + 0.25 = -0.75 for that moment.
    return double(QDate(1899, 12, 30).daysTo(QDate(Year, Month, Day)))
           + (((Hour * 60 + Minute) * 60 + Second) * 1000 + Millisecond) / 86400000.0;
}

// ---- Regional settings ----

TEST(RegionalSettings, ReadFromLocale)
{
    // Only values that differ between locales have a column. In these rows the list separator is a
    // semicolon where the decimal separator is a comma, and a comma where it is a point, so a list
    // of decimals stays readable.
    struct TCase {
        QLocale Locale;
        QString Decimal, Group, List, Time, ShortDate, LongTime;
        int32_t GroupSize;
    } const Cases[] = {
        {CzechLocale(), ",", Nbsp, ";", ":", "dd.MM.yyyy", "H:mm:ss", 3},
        {GermanLocale(), ",", ".", ";", ":", "dd.MM.yyyy", "HH:mm:ss", 3},
        {AmericanLocale(), ".", ",", ",", ":", "M/d/yyyy", "h:mm:ss AP", 3},
        {QLocale(QLocale::Finnish, QLocale::Finland), ",", Nbsp, ";", ".", "d.M.yyyy", "H.mm.ss", 3},
        {QLocale(QLocale::Spanish, QLocale::Spain), ",", ".", ";", ":", "d/M/yyyy", "H:mm:ss", 3},
        {QLocale::c(), ".", ",", ",", ":", "d MMM yyyy", "HH:mm:ss", 3},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.Locale.name().toStdString());
        const TNumberFormatSettings Settings = LocaleNumberFormatSettings(Case.Locale);
        EXPECT_EQ(Settings.DecimalSeparator, Case.Decimal);
        EXPECT_EQ(Settings.ThousandSeparator, Case.Group);
        EXPECT_EQ(Settings.GroupSize, Case.GroupSize);
        EXPECT_EQ(Settings.FractionGroupSize, 0);
        EXPECT_EQ(Settings.ListSeparator, Case.List);
        EXPECT_EQ(Settings.TimeSeparator, Case.Time);
        EXPECT_EQ(Settings.ShortDateFormat, Case.ShortDate);
        EXPECT_EQ(Settings.LongTimeFormat, Case.LongTime);
        // Pattern 1 writes the sign directly before the number, as the second entry of the
        // NegativePatterns test shows.
        EXPECT_EQ(Settings.NegativePattern, 1);
        // With 1 the zero before the separator is kept, as in 0.05; with 0 the display form
        // shortens it to .05.
        EXPECT_EQ(Settings.LeadingZero, 1);
    }
}

// The start-up reads the user's locale from the environment: run this test
// program again under a German locale and let it check what it read.
TEST(RegionalSettings, StartUpFollowsLcAll)
{
    // This branch runs in the child process only. It sets no scoped format, because that would
    // replace the very settings the start-up has read and that are to be checked here.
    if (qEnvironmentVariableIsSet("TARVIN_EXPECT_GERMAN")) {
        EXPECT_EQ(NumberFormatSettings.DecimalSeparator, ",");
        EXPECT_EQ(NumberFormatSettings.ThousandSeparator, ".");
        EXPECT_EQ(NumberToText(-1234567, 2, ofDisplay), "-12.345,67");
        // The machine form must keep its point and stay ungrouped even when the whole process
        // started under a German locale.
        EXPECT_EQ(NumberToText(1234567, 2, ofIO), "12345.67");
        return;
    }
    QProcess Child;
    QProcessEnvironment Environment = QProcessEnvironment::systemEnvironment();
    // LC_ALL takes precedence over LANG and the single LC_ variables, so whatever the parent
    // inherited cannot change the result.
    Environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("de_DE.UTF-8"));
    // The marker sends the child into the checking branch. Without it the child would start a
    // child of its own, and so on without end.
    Environment.insert(QStringLiteral("TARVIN_EXPECT_GERMAN"), QStringLiteral("1"));
    Child.setProcessEnvironment(Environment);
    // Failure messages from both output channels end up in Output, which the checks below print
    // when the child fails.
    Child.setProcessChannelMode(QProcess::MergedChannels);
    Child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=RegionalSettings.StartUpFollowsLcAll")});
    ASSERT_TRUE(Child.waitForFinished(60000));
    const QString Output = QString::fromUtf8(Child.readAll());
    EXPECT_EQ(Child.exitCode(), 0) << Output.toStdString();
    // The exit code alone is not enough: a filter that matches no test can also end with 0. This
    // line proves that one test really ran, so the name in the filter must be changed together
    // with the test's name.
    EXPECT_TRUE(Output.contains(QStringLiteral("[  PASSED  ] 1 test"))) << Output.toStdString();
}

// ---- Numbers ----

TEST(NumberToText, Table)
{
    struct TCase {
        TRegion Region;
        // The value is a whole number of the smallest decimal unit, not the number to be shown:
        // 1234567 with 2 decimals stands for 12345.67.
        int64_t Value;
        // The absolute value says how many digits follow the separator. A negative count also
        // drops trailing zeros: 1234500 gives 12345.00 with 2 but 12,345 with -2 in the grouped
        // form, and 120 with -2 gives 1.2.
        int32_t Decimals;
        TOutputFormat Format;
        // Grouping also runs through the fraction in the plain region. With 5 decimals 1234567 is
        // 12.34567, written 12.345,67: the point is the decimal separator and the comma a group
        // separator, although it looks like a German number.
        QString Expected;
    } const Cases[] = {
        {rPlain, 1234567, 0, ofIO, "1234567"},
        {rPlain, 1234567, 0, ofGrouped, "1,234,567"},
        {rPlain, 1234567, 2, ofGrouped, "12,345.67"},
        {rPlain, 1234500, -2, ofGrouped, "12,345"},
        {rPlain, 1234500, 2, ofIO, "12345.00"},
        {rPlain, 5, -2, ofIO, "0.05"},
        {rPlain, 0, -2, ofIO, "0"},
        {rPlain, 0, 0, ofIO, "0"},
        {rPlain, 0, 2, ofGrouped, "0.00"},
        {rPlain, 1234567, 5, ofGrouped, "12.345,67"},
        {rPlain, 1234567, 6, ofGrouped, "1.234,567"},
        {rPlain, 120, -2, ofIO, "1.2"},
        {rPlain, 100, -2, ofIO, "1"},
        {rPlain, 1, 10, ofIO, "0.0000000001"},
        {rPlain, 999, 0, ofGrouped, "999"},
        {rPlain, 1000, 0, ofGrouped, "1,000"},
        {rPlain, -1234567, 2, ofIO, "-12345.67"},
        {rPlain, -5, -2, ofGrouped, "-0.05"},
        {rPlain, -1000, 0, ofDisplay, "-1,000"},
        {rPlain, Int64Max - 1, 0, ofIO, "9223372036854775806"},
        {rPlain, Int64Min + 1, 0, ofGrouped, "-9,223,372,036,854,775,807"},
        {rPlain, Int64Max, 0, ofIO, "Out of 64-bit range"},
        {rPlain, Int64Min, 2, ofDisplay, "Out of 64-bit range"},
        {rCzech, 1234567, 2, ofDisplay, "12" + Nbsp + "345,67"},
        {rCzech, -1234567, 0, ofDisplay, "-1" + Nbsp + "234" + Nbsp + "567"},
        {rCzech, 5, -2, ofDisplay, "0,05"},
        {rCzech, 1234567, 2, ofIO, "12345.67"},
        {rCzech, 1234567, 2, ofGrouped, "12,345.67"},
        {rGerman, 1234567, 2, ofDisplay, "12.345,67"},
        {rGerman, -5, 1, ofDisplay, "-0,5"},
        {rGerman, 999, 0, ofDisplay, "999"},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(testing::Message() << Case.Value << ", " << Case.Decimals << ", " << FormatNames[Case.Format]
                                        << ", region " << Case.Region);
        // Built inside the loop body, so each row is formatted under its own region and the object
        // lives until the comparison is done.
        TScopedNumberFormat Region(SettingsOf(Case.Region));
        EXPECT_EQ(NumberToText(Case.Value, Case.Decimals, Case.Format), Case.Expected);
    }
}

TEST(NumberToText, ThirtyTwoBitFormWidens)
{
    TScopedNumberFormat Region(CzechLocale());
    // The smallest 32-bit value is an ordinary number once widened, unlike the smallest 64-bit
    // one. It is written as a subtraction because 2147483648 does not fit an int.
    EXPECT_EQ(NumberToText(int32_t(-2147483647 - 1), 0, ofDisplay), "-2" + Nbsp + "147" + Nbsp + "483" + Nbsp + "648");
    // With the other arguments left out, the result has no decimals and the regional separator, so
    // the defaults here amount to 0 decimals and ofDisplay.
    EXPECT_EQ(NumberToText(int32_t(1000)), "1" + Nbsp + "000");
}

TEST(NumberToText, NegativePatterns)
{
    // The position in the array is the pattern number. Pattern 5 gives the same text as pattern 1.
    const QString Expected[] = {"(12,345.67)", "−12,345.67", "− 12,345.67", "12,345.67−", "12,345.67 −", "−12,345.67"};
    for (int32_t Pattern = 0; Pattern < 6; ++Pattern) {
        TNumberFormatSettings Settings = PlainSettings();
        // A real minus sign instead of the ASCII hyphen makes it visible which sign was used:
        // ofDisplay takes this one, ofGrouped keeps the hyphen.
        Settings.NegativeSign = QStringLiteral("−");
        Settings.NegativePattern = Pattern;
        TScopedNumberFormat Region(Settings);
        EXPECT_EQ(NumberToText(-1234567, 2, ofDisplay), Expected[Pattern]) << "pattern " << Pattern;
        EXPECT_EQ(NumberToText(-1234567, 2, ofGrouped), "-12,345.67") << "pattern " << Pattern;
    }
}

TEST(NumberToText, LeadingZeroOffLeavesBareFraction)
{
    TNumberFormatSettings Settings = PlainSettings();
    Settings.LeadingZero = 0;
    TScopedNumberFormat Region(Settings);
    // Three rules meet here: 0.00 loses its trailing zeros, then the separator with nothing behind
    // it, and the leading zero is off, so no character is left. Without decimals, as in the last
    // check, the zero stays.
    EXPECT_EQ(NumberToText(0, -2, ofDisplay), "");
    EXPECT_EQ(NumberToText(5, -2, ofDisplay), ".05");
    EXPECT_EQ(NumberToText(5, -2, ofIO), "0.05");
    EXPECT_EQ(NumberToText(0, 0, ofDisplay), "0");
}

TEST(NumberToText, FractionGroupsCountFromTheSeparator)
{
    TNumberFormatSettings Settings = PlainSettings();
    Settings.ThousandSeparator = QStringLiteral(" ");
    Settings.FractionGroupSize = 2;
    TScopedNumberFormat Region(Settings);
    // 123456789 with 5 decimals is 1234.56789. Fraction groups are counted to the right from the
    // point, so the odd digit comes last, 56 78 9; counting from the end would give 5 67 89.
    EXPECT_EQ(NumberToText(123456789, 5, ofDisplay), "1 234.56 78 9");
    // Dropped trailing zeros leave no separator behind.
    EXPECT_EQ(NumberToText(123450000, -5, ofDisplay), "1 234.5");
}

TEST(NumberToText, DigitGroupingOff)
{
    TScopedNumberFormat Region(CzechLocale());
    // Turning the switch off removes only the group separators. The display form keeps its decimal
    // comma, and sizes lose their grouping as well.
    UseDigitGrouping = false;
    EXPECT_EQ(NumberToText(1234567, 2, ofGrouped), "12345.67");
    EXPECT_EQ(NumberToText(1234567, 2, ofDisplay), "12345,67");
    EXPECT_EQ(SizeToText(1023, ofGrouped), "1023 bytes");
}

TEST(NumberBase, HexadecimalForOneCall)
{
    TScopedNumberFormat Region(PlainSettings());
    {
        TNumberBaseScope Hex(16);
        EXPECT_EQ(NumberToText(255, 0, ofIO), "FF");
        // The digits are hexadecimal even though they look decimal: 0x12345 has the digits 1 2 3 4
        // 5, which are grouped in threes like decimal ones.
        EXPECT_EQ(NumberToText(-0x12345, 0, ofGrouped), "-12,345");
        // FF8000 has six hexadecimal digits, and the eight zeros of the mask fill it up to eight.
        EXPECT_EQ(MaskedNumberToText("00000000", 0xFF8000), "00FF8000");
        // The base applies to the fraction too: one half is 8/16, hence the digit 8 after the
        // point.
        EXPECT_EQ(RealToText(0.5L, ofIO), "0.8");
    }
    EXPECT_EQ(NumberBase, 10);
    {
        TNumberBaseScope Binary(2);
        EXPECT_EQ(NumberToText(5, 0, ofIO), "101");
    }
    EXPECT_EQ(NumberToText(255, 0, ofIO), "255");
}

TEST(NumberBase, ReturnsToTenWhenTheCallFails)
{
    try {
        TNumberBaseScope Hex(16);
        // Leaving the try block by an exception destroys Hex while the stack unwinds. If the base
        // stayed at 16, later numbers in the same process would come out in hexadecimal.
        throw std::runtime_error("formatting failed");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(NumberBase, 10);
}

TEST(RealToText, Table)
{
    struct TCase {
        TRegion Region;
        // The long expected texts need a long double with a 64-bit significand: 1/3 then takes 20
        // digits to be told from its neighbours. A type of another precision would give other
        // digits.
        long double Value;
        TOutputFormat Format;
        // Very small and very large values change to exponent form: 1e-20 is still written out,
        // 1e-30 is not, and 1e20 becomes 1e+20. Negative zero loses its sign. In exponent form the
        // region still replaces the decimal point, as in 1,5e+20.
        QString Expected;
    } const Cases[] = {
        {rPlain, 1234.5L, ofIO, "1234.5"},
        {rPlain, 0.1L, ofIO, "0.1"},
        {rPlain, 1000, ofIO, "1000"},
        {rPlain, 0.2L, ofIO, "0.2"},
        {rPlain, 0.3L, ofIO, "0.3"},
        {rPlain, 1 / 3.0L, ofIO, "0.33333333333333333334"},
        {rPlain, -0.75L, ofIO, "-0.75"},
        {rPlain, 0, ofIO, "0"},
        {rPlain, -0.0L, ofIO, "0"},
        {rPlain, 1e-20L, ofIO, "0.00000000000000000001"},
        {rPlain, 1e-30L, ofIO, "1e-30"},
        {rPlain, 1.25e-60L, ofIO, "1.25e-60"},
        {rPlain, 123456789.125L, ofIO, "123456789.125"},
        {rPlain, 2.5e-5L, ofIO, "0.000025"},
        {rPlain, 1234567.25L, ofGrouped, "1,234,567.25"},
        {rPlain, 1234567, ofGrouped, "1,234,567"},
        {rPlain, 1e20L, ofIO, "1e+20"},
        {rCzech, 1234.5L, ofDisplay, "1" + Nbsp + "234,5"},
        {rCzech, -2, ofDisplay, "-2"},
        {rCzech, 1.5e20L, ofDisplay, "1,5e+20"},
        {rGerman, 0.125L, ofDisplay, "0,125"},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(testing::Message() << double(Case.Value) << ", " << FormatNames[Case.Format] << ", region "
                                        << Case.Region);
        TScopedNumberFormat Region(SettingsOf(Case.Region));
        EXPECT_EQ(RealToText(Case.Value, Case.Format), Case.Expected);
    }
}

// A double is written as the shortest text of the double, not with the
// binary error its extended value shows.
TEST(RealToText, DoubleGivesItsOwnShortestText)
{
    TScopedNumberFormat Region(PlainSettings());
    // The values include a sum that differs from 0.3 in its last bit, so it needs 17 digits, and
    // 5e-324, the smallest positive double.
    const struct {
        double Value;
        const char* Expected;
    } Cases[] = {
        {0.7, "0.7"}, {0.1, "0.1"}, {-2.675, "-2.675"}, {1e23, "1e+23"}, {0.1 + 0.2, "0.30000000000000004"},
        {5e-324, "5e-324"}, {123456.789, "123456.789"},
    };
    for (const auto& Case : Cases)
        EXPECT_EQ(RealToText(Case.Value, ofIO), QLatin1String(Case.Expected)) << Case.Expected;
    // The cast keeps the value exactly but selects the long double form. Among the closer
    // neighbours of that type 0.7 is no longer precise enough, so 19 digits are needed.
    EXPECT_EQ(RealToText((long double)0.7, ofIO), "0.6999999999999999556");
}

TEST(RealToText, UnusualValuesGiveTextAndReturn)
{
    EXPECT_EQ(RealToText(std::numeric_limits<long double>::quiet_NaN(), ofIO), "nan");
    EXPECT_EQ(RealToText(-std::numeric_limits<long double>::infinity(), ofIO), "-inf");
    // 2 to the power 63 is one more than the largest int64_t, so a route through a 64-bit integer
    // would overflow; the digits must still be exact.
    EXPECT_EQ(RealToText(0x1p63L, ofIO), "9223372036854775808");
}

// ---- Sizes ----

TEST(SizeToText, Table)
{
    constexpr int64_t KiB = 1024, MiB = KiB * KiB, GiB = MiB * KiB, TiB = GiB * KiB, PiB = TiB * KiB;
    struct TCase {
        TRegion Region;
        // Int64Min is a valid size, unlike in NumberToText, and gives -8 EiB. Int64Max - 1 is
        // rounded up to 8 EiB.
        int64_t Bytes;
        TOutputFormat Format;
        // The unit is chosen before rounding: 1048575 bytes is just under 1 MiB, so it stays in
        // KiB and rounds to 1024 KiB. 123456789 / 1048576 is 117.7 and is shown without decimals
        // as 118 MiB, while 10752 / 1024 keeps its half as 10.5 KiB. Both 1 and -1 take the
        // singular "byte".
        QString Expected;
    } const Cases[] = {
        {rPlain, 0, ofIO, "0 bytes"},
        {rPlain, 1, ofIO, "1 byte"},
        {rPlain, -1, ofIO, "-1 byte"},
        {rPlain, 1023, ofIO, "1023 bytes"},
        {rPlain, 1023, ofGrouped, "1,023 bytes"},
        {rPlain, 1024, ofIO, "1 KiB"},
        {rPlain, 1536, ofIO, "1.5 KiB"},
        {rPlain, 1025, ofIO, "1 KiB"},
        {rPlain, 10239, ofIO, "10 KiB"},
        {rPlain, 10240, ofIO, "10 KiB"},
        {rPlain, 10752, ofIO, "10.5 KiB"},
        {rPlain, 102400, ofIO, "100 KiB"},
        {rPlain, 1048575, ofIO, "1024 KiB"},
        {rPlain, MiB, ofIO, "1 MiB"},
        {rPlain, 1572864, ofIO, "1.5 MiB"},
        {rPlain, 123456789, ofIO, "118 MiB"},
        {rPlain, GiB, ofIO, "1 GiB"},
        {rPlain, 15 * TiB / 10, ofIO, "1.5 TiB"},
        {rPlain, 5 * PiB, ofIO, "5 PiB"},
        {rPlain, 1023 * PiB, ofIO, "1023 PiB"},
        {rPlain, 1024 * PiB, ofIO, "1 EiB"},
        {rPlain, int64_t(1) << 62, ofIO, "4 EiB"},
        {rPlain, Int64Max - 1, ofIO, "8 EiB"},
        {rPlain, Int64Min, ofIO, "-8 EiB"},
        {rPlain, -1536, ofIO, "-1.5 KiB"},
        {rCzech, 1536, ofDisplay, "1,5 KiB"},
        {rCzech, 1023, ofDisplay, "1" + Nbsp + "023 bytes"},
        {rCzech, -1536, ofDisplay, "-1,5 KiB"},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(testing::Message() << Case.Bytes << ", " << FormatNames[Case.Format] << ", region "
                                        << Case.Region);
        TScopedNumberFormat Region(SettingsOf(Case.Region));
        EXPECT_EQ(SizeToText(Case.Bytes, Case.Format), Case.Expected);
    }
}

// ---- Masks ----

TEST(MaskedNumberToText, Table)
{
    struct TCase {
        // A 0 forces a digit and a # leaves a blank where there is none, so columns keep their
        // width: 500 in ##0.## turns even the point into a blank. A + shows either sign, a - shows
        // a blank for positive values, and the letters x are left out.
        QString Mask;
        // The value counts units of the mask's last place, so 512 in ##0.00 is 5.12. Digits that
        // find no place are cut off at the left: 123 in 00 gives 23.
        int64_t Value;
        QString Expected;
    } const Cases[] = {
        {"00", 5, "05"},
        {"00", 123, "23"},
        {"0000", 2011, "2011"},
        {"000", 7, "007"},
        {"000", 0, "000"},
        {"##0.00", 512, "  5.12"},
        {"##0.##", 510, "  5.1 "},
        {"##0.##", 500, "  5   "},
        {"#,##0", 1234, "1,234"},
        {"#,##0", 12, "   12"},
        {"+000", -5, "-005"},
        {"+000", 5, "+005"},
        {"-000", 5, " 005"},
        {"x0x", 5, "5"},
        {"00", Int64Max, "Out of 64-bit range"},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(testing::Message() << Case.Mask.toStdString() << " with " << Case.Value);
        EXPECT_EQ(MaskedNumberToText(Case.Mask, Case.Value), Case.Expected);
    }
}

// ---- Durations ----

TEST(SplitMilliseconds, SaturatesAtTheThirtyTwoBitSecondCount)
{
    // The first factor is widened so that the product is computed in 64 bits. The cap is
    // 4294967295 seconds, the largest 32-bit count.
    const int64_t Cap = int64_t(1000) * 0xFFFFFFFFu;
    const TSplitMilliseconds AtCap = SplitMilliseconds(Cap);
    EXPECT_EQ(AtCap.Hours, 999u);
    EXPECT_EQ(AtCap.Minutes, 59u);
    EXPECT_EQ(AtCap.Seconds, 59u);
    EXPECT_EQ(AtCap.Milliseconds, 999u);
    const TSplitMilliseconds Below = SplitMilliseconds(Cap - 1);
    // One millisecond less is still split exactly: 4294967294 s = 1193046 * 3600 + 1694, and 1694
    // s is 28 min 14 s. The hours therefore drop to 999 on reaching the cap.
    EXPECT_EQ(Below.Hours, 1193046u);
    EXPECT_EQ(Below.Minutes, 28u);
    EXPECT_EQ(Below.Seconds, 14u);
    EXPECT_EQ(Below.Milliseconds, 999u);
    // The parts hold the magnitude only. The sign has to be written separately, as DurationToText
    // does for -65000, which gives -1:05.
    const TSplitMilliseconds Negative = SplitMilliseconds(-3723004);
    EXPECT_EQ(Negative.Hours, 1u);
    EXPECT_EQ(Negative.Minutes, 2u);
    EXPECT_EQ(Negative.Seconds, 3u);
    EXPECT_EQ(Negative.Milliseconds, 4u);
}

TEST(DurationToText, Table)
{
    constexpr int64_t Day = 86400000;
    struct TCase {
        TRegion Region;
        int64_t Value;
        // The layout sets the least that is shown, not the most: 65123 ms in dlSeconds still
        // becomes 1:05.123. dlDays splits further into years of 365 days and weeks and leaves out
        // zero parts: 400 days is 1 year and 35 days, hence 5 weeks and no days.
        TDurationLayout Layout;
        // Digits beyond the count are cut, not rounded: 5150 ms with 1 decimal is 5.1. Negative
        // counts drop trailing zeros here too, and a count of 4, finer than a millisecond, gives
        // no fraction at all.
        int32_t Decimals;
        // Padding fills the minute and hour layouts with blanks to the eight characters of
        // 00:00:00. It also keeps zeros that a negative count would drop: 5100 ms with -2 gives
        // 5.10 instead of 5.1.
        bool Pad;
        TOutputFormat Format;
        QString Expected;
    } const Cases[] = {
        {rPlain, 5123, dlSeconds, 3, false, ofIO, "5.123"},
        {rPlain, 5000, dlSeconds, -3, false, ofIO, "5"},
        {rPlain, 5000, dlSeconds, 3, false, ofIO, "5.000"},
        {rPlain, 65123, dlSeconds, -3, false, ofIO, "1:05.123"},
        {rPlain, 3723004, dlMinutes, -3, false, ofIO, "1:02:03.004"},
        {rPlain, 3723004, dlFullHours, -3, false, ofIO, "01:02:03.004"},
        {rPlain, 3723004, dlHours, -3, true, ofIO, " 1:02:03.004"},
        {rPlain, 90061500, dlDays, 0, false, ofIO, "1 day; 1:01:01"},
        {rPlain, 694800000, dlDays, 0, false, ofIO, "1 week; 1 day; 1:00:00"},
        {rPlain, 400 * Day, dlDays, 0, false, ofIO, "1 year; 5 weeks; 0:00:00"},
        {rPlain, 733 * Day + 3600000, dlDays, 0, false, ofGrouped, "2 years; 3 days; 1:00:00"},
        {rPlain, 3600000000, dlFullHours, 0, false, ofIO, "1000:00:00"},
        {rPlain, 360000000, dlMinutes, 0, false, ofIO, "100:00:00"},
        {rPlain, 36000000, dlHours, 0, true, ofIO, "10:00:00"},
        {rPlain, -65000, dlMinutes, 0, false, ofIO, "-1:05"},
        {rPlain, 65000, dlMinutes, 0, true, ofIO, "    1:05"},
        {rPlain, 605000, dlMinutes, 0, true, ofIO, "   10:05"},
        {rPlain, 65000, dlHours, 0, true, ofIO, " 0:01:05"},
        {rPlain, 65000, dlFullHours, 0, true, ofIO, "00:01:05"},
        {rPlain, 65000, dlDays, 0, false, ofIO, "0:01:05"},
        {rPlain, 0, dlSeconds, 0, false, ofIO, "0"},
        {rPlain, 5120, dlSeconds, 2, false, ofIO, "5.12"},
        {rPlain, 5100, dlSeconds, -2, false, ofIO, "5.1"},
        {rPlain, 5100, dlSeconds, -2, true, ofIO, "5.10"},
        {rPlain, 5005, dlSeconds, -2, false, ofIO, "5"},
        {rPlain, 5005, dlSeconds, -3, false, ofIO, "5.005"},
        {rPlain, 5150, dlSeconds, 1, false, ofIO, "5.1"},
        {rPlain, 5000, dlSeconds, 1, false, ofIO, "5.0"},
        {rPlain, 5050, dlSeconds, -1, false, ofIO, "5"},
        {rPlain, 5123, dlSeconds, 4, false, ofIO, "5"},
        {rPlain, int64_t(1000) * 0xFFFFFFFFu, dlFullHours, -3, false, ofIO, "999:59:59.999"},
        {rPlain, 90061500, dlDays, -3, false, ofDisplay, "1 day;1:01:01.5"},
        {rCzech, 90061500, dlDays, -3, false, ofDisplay, "1 day;1:01:01,5"},
        {rCzech, 65123, dlMinutes, 3, false, ofDisplay, "1:05,123"},
        {rCzech, 65123, dlMinutes, 3, false, ofIO, "1:05.123"},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(testing::Message() << Case.Value << ", layout " << int(Case.Layout) << ", " << Case.Decimals
                                        << (Case.Pad ? ", pad, " : ", ") << FormatNames[Case.Format] << ", region "
                                        << Case.Region);
        TScopedNumberFormat Region(SettingsOf(Case.Region));
        EXPECT_EQ(DurationToText(Case.Value, Case.Layout, Case.Decimals, Case.Pad, Case.Format), Case.Expected);
    }
}

TEST(DurationToText, RegionalTimeSeparator)
{
    // Finnish separates time parts with a point and decimals with a comma, so the display text
    // differs from the machine form at each separator.
    TScopedNumberFormat Region(QLocale(QLocale::Finnish, QLocale::Finland));
    EXPECT_EQ(DurationToText(3723004, dlHours, -3, false, ofDisplay), "1.02.03,004");
    EXPECT_EQ(DurationToText(3723004, dlHours, -3, false, ofIO), "1:02:03.004");
}

// ---- Dates and times ----

TEST(DateTimeText, MachineForms)
{
    struct TCase {
        double Value;
        int32_t Decimals;
        // A value of 0 counts as no date and gives an empty text, while 0.5 has a time but no day:
        // its date is left out and the blank before the time remains. In -1.25 the whole part
        // counts days back and the fraction counts forward, giving 06:00 on 1899-12-29.
        QString Date, Time, DateTime;
    } const Cases[] = {
        {DateTime(2011, 5, 1), 0, "2011-05-01", "00:00:00", "2011-05-01 00:00:00"},
        {DateTime(2011, 5, 1, 12, 34, 56, 789), 3, "2011-05-01", "12:34:56.789", "2011-05-01 12:34:56.789"},
        {DateTime(2011, 1, 17, 22, 1, 27, 123), 3, "2011-01-17", "22:01:27.123", "2011-01-17 22:01:27.123"},
        {DateTime(2011, 1, 17, 8, 30, 15, 250), -3, "2011-01-17", "08:30:15.25", "2011-01-17 08:30:15.25"},
        {DateTime(2011, 1, 17, 8, 30, 15), -3, "2011-01-17", "08:30:15", "2011-01-17 08:30:15"},
        {DateTime(9999, 12, 31, 23, 59, 59, 999), 3, "9999-12-31", "23:59:59.999", "9999-12-31 23:59:59.999"},
        {DateTime(1, 1, 1), 0, "0001-01-01", "00:00:00", "0001-01-01 00:00:00"},
        {0.5, 0, "1899-12-30", "12:00:00", " 12:00:00"}, // a time without a date
        {0.5, 3, "1899-12-30", "12:00:00.000", " 12:00:00.000"},
        {-1.25, 0, "1899-12-29", "-06:00:00", "1899-12-29 06:00:00"},
        {0, 0, "", "00:00:00", ""},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(testing::Message() << Case.DateTime.toStdString());
        EXPECT_EQ(DateToText(Case.Value, ofIO), Case.Date);
        EXPECT_EQ(DateToText(Case.Value, ofGrouped), Case.Date);
        // trunc keeps the sign of the fraction, so -1.25 passes -0.25; floor would pass 0.75 and
        // give another time. The day must be removed because the machine time would count it as 24
        // hours.
        EXPECT_EQ(TimeToText(Case.Value - std::trunc(Case.Value), Case.Decimals, ofIO), Case.Time);
        EXPECT_EQ(DateTimeToText(Case.Value, Case.Decimals, ofIO), Case.DateTime);
    }
}

TEST(DateTimeText, TimeRoundingUpToMidnightMovesToTheNextDay)
{
    // This is 23:59:59.9996. With three decimals it rounds to 24:00:00.000, which has to become
    // midnight of the following day instead of an hour 24 or the old date at 00:00.
    const double AlmostMidnight = DateTime(2011, 5, 1) + 86399999.6 / 86400000.0;
    EXPECT_EQ(DateTimeToText(AlmostMidnight, 3, ofIO), "2011-05-02 00:00:00.000");
    // The carry must pass through the calendar: here it changes the day, the month and the year.
    EXPECT_EQ(DateTimeToText(DateTime(2011, 12, 31) + 86399999.6 / 86400000.0, 0, ofIO), "2012-01-01 00:00:00");
}

TEST(DateTimeText, MachineTimeCountsPastADay)
{
    EXPECT_EQ(TimeToText(1.5, 0, ofIO), "36:00:00");
    EXPECT_EQ(TimeToText(-0.25, 0, ofIO), "-06:00:00");
}

TEST(DateTimeText, RegionalForms)
{
    const double Afternoon = DateTime(2011, 5, 1, 13, 4, 5);
    const double Midnight = DateTime(2011, 5, 1);
    struct TCase {
        TRegion Region;
        QString Date, Time, DateTime, MidnightDateTime;
    } const Cases[] = {
        {rCzech, "01.05.2011", "13:04:05", "01.05.2011 13:04:05", "01.05.2011"},
        {rGerman, "01.05.2011", "13:04:05", "01.05.2011 13:04:05", "01.05.2011"},
        {rAmerican, "5/1/2011", "1:04:05 PM", "5/1/2011 1:04:05 PM", "5/1/2011"},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(testing::Message() << "region " << Case.Region);
        TScopedNumberFormat Region(SettingsOf(Case.Region));
        EXPECT_EQ(DateToText(Afternoon, ofDisplay), Case.Date);
        // The whole date value may be passed here: the regional time is a time of day and ignores
        // the day number, unlike the machine form, which turns 1.5 into 36:00:00.
        EXPECT_EQ(TimeToText(Afternoon, 0, ofDisplay), Case.Time);
        EXPECT_EQ(DateTimeToText(Afternoon, 0, ofDisplay), Case.DateTime);
        // For a whole day the regional form drops the time, whereas the machine form writes
        // 00:00:00.
        EXPECT_EQ(DateTimeToText(Midnight, 0, ofDisplay), Case.MidnightDateTime);
        EXPECT_EQ(DateTimeToText(Afternoon, 0, ofIO), "2011-05-01 13:04:05");
    }
}

TEST(DateTimeText, UnrepresentableValuesGiveUnknown)
{
    // The last two values lie one day outside the accepted range, 0001-01-01 to 9999-12-31, whose
    // end days both appear in the MachineForms table.
    const double Values[] = {std::nan(""), HUGE_VAL, 1e9, DateTime(9999, 12, 31) + 1, DateTime(1, 1, 1) - 1};
    for (const double Value : Values)
        for (const TOutputFormat Format : {ofIO, ofDisplay}) {
            SCOPED_TRACE(testing::Message() << Value << ", " << FormatNames[Format]);
            EXPECT_EQ(DateToText(Value, Format), "unknown");
            EXPECT_EQ(DateTimeToText(Value, 3, Format), "unknown");
        }
    EXPECT_EQ(TimeToText(std::nan(""), 3, ofIO), "unknown");
    // A time has no calendar limits, but 1e300 days is far too large to be counted in
    // milliseconds.
    EXPECT_EQ(TimeToText(1e300, 3, ofIO), "unknown");
}

} // namespace
