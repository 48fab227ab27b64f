/*
 * Reads numbers, durations, dates and times from text in the machine format (ifIO) and in the
 * regional one (ifDisplay). The first tests compare fixed texts with their values and count the
 * messages; the RegionalRoundTrip tests write values with the output functions under one locale
 * after another and read them back. Problems go to a message list or logger if one is given, and
 * otherwise mostly surface as EConvertError or a shown message. The regional separators are
 * global, so they are changed through objects whose lifetime covers the reads.
 */
#include "values/ParserTestSupport.h"

#include "files/uLogger.h"
#include "support/OutputFormatSettings.h"
#include "support/TestSupport.h"
#include "values/uInputFormat.h"
#include "values/uOutputFormat.h"

#include <QDate>
#include <QLocale>
#include <QRandomGenerator>
#include <QTime>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {
// Just below the largest 80-bit long double, about 1.19e4932, so as a bound it practically
// switches the range check off.
constexpr long double Huge = 1.1e4932L;

// Sets the regional separators for one test.
class TRegionalSeparators {
public:
    // The copy is taken in the initializer list, before the body overwrites the global settings.
    TRegionalSeparators(const QString& Decimal, const QString& Thousand) : FSaved(NumberFormatSettings)
    {
        NumberFormatSettings.DecimalSeparator = Decimal;
        NumberFormatSettings.ThousandSeparator = Thousand;
    }
    // Runs as well when an ASSERT returns early or an exception leaves the test, so later tests
    // see the old separators.
    ~TRegionalSeparators() { NumberFormatSettings = FSaved; }

private:
    TNumberFormatSettings FSaved;
};

class TCollectingLogger : public TLogger {
public:
    void Add(const QString& Line, TMessageLevel MessageLevel) override { Entries.push_back({Line, MessageLevel}); }
    // Drops the number and stores the entry like the other overload. Both are declared here
    // because overriding one alone would hide the other name.
    void Add(double, const QString& Line, TMessageLevel MessageLevel) override { Add(Line, MessageLevel); }
    std::vector<std::pair<QString, TMessageLevel>> Entries;
};

struct TIntegerCase {
    const char* Text;
    int32_t Expected;
    int32_t MessageCount;
};

TEST(InputFormat, TextToIntegerCountsUnitsOfTheDenominator)
{
    // The bounds and the default are already in hundredths, so "max" gives 10000 and an empty text
    // 700 without scaling, while 12.5 becomes 1250. 0.125 is 12.5 hundredths and goes to the even
    // 12. Out of range gives the nearer bound, unreadable text the default, each with a message.
    const TIntegerCase Cases[] = {
        {"12.5", 1250, 0}, {"max", 10000, 0}, {"MIN", 0, 0}, {"", 700, 0}, {"0.125", 12, 0}, // ties to even
        {"-5", 0, 1}, {"1e9", 10000, 1}, {"abc", 700, 1}, {"2*(3+4)", 1400, 0},
    };
    for (const TIntegerCase& Case : Cases) {
        // A new list for each case, since messages add up.
        TParserMessages Messages;
        EXPECT_EQ(TextToInteger(QString::fromLatin1(Case.Text), ifIO, 0, 700, 10000, 100, &Messages), Case.Expected)
            << Case.Text;
        EXPECT_EQ(Messages.Count(), Case.MessageCount) << Case.Text << ": " << Messages.ToString().toStdString();
    }
}

TEST(InputFormat, RangeMessageNamesValueAndBounds)
{
    TParserMessages Messages;
    // The result is the bound 10, not the default 1.
    EXPECT_EQ(TextToReal(QStringLiteral("12"), ifIO, &Messages, 0, 1, 10), 10);
    EXPECT_EQ(Messages.ToString(), QStringLiteral("[Error] (1, 3..3): Value 12 out of range 0..10"));
}

TEST(InputFormat, WidthsClampIntoTheirRanges)
{
    TParserMessages Messages;
    EXPECT_EQ(TextToCardinal(QStringLiteral("-1"), ifIO, 0, 5, 4294967295u, 1, &Messages), 0u);
    EXPECT_EQ(TextToCardinal(QStringLiteral("MAX"), ifIO, 0, 5, 4294967295u, 1, &Messages), 4294967295u);
    EXPECT_EQ(TextToCardinal(QStringLiteral("22050"), ifDisplay, 100, 22050, 100000, 1, &Messages), 22050u);
    // 2^62+1 needs 63 bits. A double has 53 and would lose the 1, so this must not pass through
    // one on the way.
    EXPECT_EQ(TextToInt64(QStringLiteral("2^62+1"), ifIO, 0, 0, std::numeric_limits<int64_t>::max(), 1, &Messages),
              int64_t(4611686018427387905));
    EXPECT_EQ(TextToInt64(QStringLiteral("max"), ifIO, std::numeric_limits<int64_t>::min(), 0,
                          std::numeric_limits<int64_t>::max(), 1, &Messages),
              std::numeric_limits<int64_t>::max());
    EXPECT_EQ(TextToInt64(QStringLiteral("1e30"), ifIO, std::numeric_limits<int64_t>::min(), 0,
                          std::numeric_limits<int64_t>::max(), 1, &Messages),
              std::numeric_limits<int64_t>::max());
    // NaN fails every ordered comparison, so a plain test for below or above the bounds would let
    // it through. It ends at the upper bound, not at the default 1.
    EXPECT_EQ(TextToInteger(QStringLiteral("sqrt(-1)"), ifIO, -5, 1, 5, 1, &Messages), 5); // NaN is out of range
    EXPECT_EQ(TextToByte(QStringLiteral("300"), ifIO, 7, &Messages), 255);
    EXPECT_EQ(TextToByte(QString(), ifIO, 7, &Messages), 7);
    // The list is shared by the calls above; -1, 1e30, sqrt(-1) and 300 add one message each,
    // while the empty text and the "max" forms add none.
    EXPECT_EQ(Messages.Count(), 4);
}

TEST(InputFormat, RegionalSeparatorsOnlyInDisplayFormat)
{
    const TRegionalSeparators Regional(QStringLiteral(","), QStringLiteral("."));
    EXPECT_EQ(TextToReal(QStringLiteral("1,5"), ifDisplay, nullptr, -Huge, 0, Huge), 1.5L);
    EXPECT_EQ(TextToReal(QStringLiteral("1.234,5"), ifDisplay, nullptr, -Huge, 0, Huge), 1234.5L);
    // The regional settings have no effect here: the comma is the group separator of the machine
    // format and is passed over, which leaves 15.
    EXPECT_EQ(TextToReal(QStringLiteral("1,5"), ifIO, nullptr, -Huge, 0, Huge), 15);
    EXPECT_EQ(TextToReal(QStringLiteral("1.5"), ifIO, nullptr, -Huge, 0, Huge), 1.5L);
    EXPECT_EQ(TextToInteger(QStringLiteral("2,5"), ifDisplay, 0, 0, 1000, 10, nullptr), 25);
}

TEST(InputFormat, NoBreakSpaceGroupsInDisplayFormat)
{
    for (QChar Space : {QChar(0x00A0), QChar(0x202F)}) {
        const TRegionalSeparators Regional(QStringLiteral(","), QString(Space));
        // An ordinary blank is accepted where the locale groups with a no-break space, as that is
        // what a keyboard gives. The next check uses the separator itself.
        EXPECT_EQ(TextToReal(QStringLiteral("1 234,5"), ifDisplay, nullptr, -Huge, 0, Huge), 1234.5L);
        EXPECT_EQ(TextToReal(QStringLiteral("1") + Space + QStringLiteral("234"), ifDisplay, nullptr, -Huge, 0, Huge),
                  1234);
    }
}

TEST(InputFormat, WithoutAListProblemsRaiseAConversionError)
{
    try {
        TextToReal(QStringLiteral("abc"), ifIO, nullptr, -Huge, 0, Huge);
        // Reached only if nothing was thrown. FAIL records the failure and returns; it throws
        // nothing that the handler below could catch.
        FAIL() << "no conversion error";
    } catch (const EConvertError& E) {
        EXPECT_TRUE(E.Message().contains(QStringLiteral("Undeclared identifier 'abc'"))) << E.what();
    }
    // Text after the expression is reported to a given list only.
    EXPECT_EQ(TextToReal(QStringLiteral("5 6"), ifIO, nullptr, -Huge, 0, Huge), 5);
    TParserMessages Messages;
    EXPECT_EQ(TextToReal(QStringLiteral("5 6"), ifIO, &Messages, -Huge, 0, Huge), 5);
    ASSERT_EQ(Messages.Count(), 1);
    EXPECT_EQ(Messages.Messages()[0].Text, QStringLiteral("Line too long, unused chars"));
}

TEST(InputFormat, TextToMilliseconds)
{
    // The limit is 200000000 ms, so 999999 seconds are cut to it with a message. Parts count from
    // the right as seconds, minutes, hours and days: "2 : 1 : 0 : 0" is two days and one hour.
    // "1:" is one minute with empty seconds, but in "1 :" the number ends at the blank, so it is
    // one second with unused text behind it.
    const struct {
        const char* Text;
        uint32_t Expected;
        int32_t MessageCount;
    } Cases[] = {
        {"1:30", 90000, 0}, {"2.5", 2500, 0}, {"1:02:03", 3723000, 0}, {"1 : 30", 90000, 0},
        {"2 : 1 : 0 : 0", 2 * 86400000u + 3600000u, 0}, {"", 1234, 0}, {"abc", 1234, 2}, {"1:30 x", 90000, 1},
        {"999999", 200000000, 1}, {"1:", 60000, 0}, {"1 :", 1000, 1},
    };
    for (const auto& Case : Cases) {
        TParserMessages Messages;
        EXPECT_EQ(TextToMilliseconds(QString::fromLatin1(Case.Text), 0, 1234, 200000000, ifIO, &Messages), Case.Expected)
            << Case.Text;
        EXPECT_EQ(Messages.Count(), Case.MessageCount) << Case.Text << ": " << Messages.ToString().toStdString();
    }
    EXPECT_EQ(TextToMilliseconds(QStringLiteral("1:30"), 0, 0, 4294967295u, ifIO, nullptr), 90000u);
}

TEST(InputFormat, MachineDates)
{
    // Day 0 is 1899-12-30. Points put the day first and slashes the month. Six digits are year,
    // month and day with a two-digit year: 11 is 2011 and 99 is 1999. In "855215" the month 52
    // stands for 2, which gives 1985-02-15. Texts that hold no date give 0, the same number as day
    // 0 itself.
    const struct {
        const char* Text;
        double Expected;
    } Cases[] = {
        {"2011-05-01", 40664}, {"1.5.2011", 40664}, {"5/1/2011", 40664}, {"20110501", 40664},
        {"110501", 40664}, {"990501", 36281}, {"855215", 31093}, {"2011:05:01", 40664}, {" +2011-5-1", 40664},
        {"", 0}, {"12345", 0}, {"1899-12-30", 0}, {"1899-12-29", -1},
    };
    for (const auto& Case : Cases)
        EXPECT_EQ(TextToDate(QString::fromLatin1(Case.Text), ifIO), Case.Expected) << Case.Text;
}

TEST(InputFormat, InvalidMachineDateIsReported)
{
    TCollectingLogger Logger;
    // With a logger the problem becomes a warning there, with the text already filled in.
    EXPECT_EQ(TextToDate(QStringLiteral("2011-13-01"), ifIO, &Logger), 0);
    ASSERT_EQ(Logger.Entries.size(), 1u);
    EXPECT_EQ(Logger.Entries[0].first, QStringLiteral("Invalid date '2011-13-01'."));
    EXPECT_EQ(Logger.Entries[0].second, mlWarning);

    // Has to exist before the call, since without a logger the problem is shown as a message. That
    // message keeps its pattern and the parameter apart.
    TMessageAnswers Answers(QStringLiteral("OK"));
    EXPECT_EQ(TextToDate(QStringLiteral("2011-02-30"), ifIO), 0);
    ASSERT_EQ(Answers.Shown().size(), 1u);
    EXPECT_EQ(Answers.Shown()[0].Text, QStringLiteral("Invalid date %1."));
    EXPECT_EQ(Answers.Shown()[0].Params, QStringList{QStringLiteral("2011-02-30")});
    EXPECT_EQ(Answers.Shown()[0].Level, mlError);
}

TEST(InputFormat, MachineTimes)
{
    // A single number is seconds and digits after the milliseconds are dropped. "1:2:3:4" adds 1
    // and 2 hours to 3 minutes and 4 seconds, 10984 seconds. In the long row of nines 99999
    // seconds are still below 100000000 ms, so a sixth digit is read and reading ends at 999999
    // seconds.
    const struct {
        const char* Text;
        int32_t Expected;
    } Cases[] = {
        {"1:30", 90000}, {"1:02:03.5", 3723500}, {"123", 123000}, {"0.25", 250}, {"45", 45000},
        {"1:00:00", 3600000}, {"12:34:56.789", 45296789}, {"12:34:56,7891", 45296789}, {"", 0}, {"5.", 5000},
        {"1:2:3:4", 10984000}, // a third ":" counts hours again
        {"99999999999999", 999999000}, // reading stops once past 100000000
    };
    for (const auto& Case : Cases)
        EXPECT_EQ(TextToTimeMs(QString::fromLatin1(Case.Text), ifIO), Case.Expected) << Case.Text;
    // TextToTime returns a fraction of a day, so noon is 0.5.
    EXPECT_DOUBLE_EQ(TextToTime(QStringLiteral("12:00:00"), ifIO), 0.5);
}

TEST(InputFormat, MachineDateTimesReadBackWhatIsWritten)
{
    EXPECT_DOUBLE_EQ(TextToDateTime(QStringLiteral("2011-05-01 12:34:56.789"), ifIO), 40664 + 45296789 / 86400000.0);
    // Reading ends at the line break; what follows it is neither used nor reported as a problem.
    EXPECT_DOUBLE_EQ(TextToDateTime(QStringLiteral("2011-05-01 06:00:00\r\nrest"), ifIO), 40664.25);
    EXPECT_DOUBLE_EQ(TextToDateTime(QStringLiteral("2011-05-01"), ifIO), 40664);
    EXPECT_EQ(TextToReal(QStringLiteral("1234.5"), ifIO, nullptr, -Huge, 0, Huge), 1234.5L);
}

// What the configuration stores reads back as the same value, in the type
// it was written from.
TEST(InputFormat, StoredRealsReadBackExactly)
{
    // Its shortest text, read in extended precision and rounded to a double,
    // gives the neighbour.
    const double DoubleRounded = 149.7444431315608;
    EXPECT_EQ(double(TextToReal(RealToText(DoubleRounded, ofIO), ifIO, nullptr, -Huge, 0, Huge)), DoubleRounded);
    // The fixed seed repeats the same 20000 values in each run, so a failure can be reproduced.
    QRandomGenerator Random(7);
    for (int i = 0; i < 20000; ++i) {
        const int Exponent = int(Random.bounded(120)) - 60;
        const double Double = std::ldexp(Random.generateDouble(), Exponent) * (i % 2 ? -1 : 1);
        const QString DoubleText = RealToText(Double, ofIO);
        ASSERT_EQ(double(TextToReal(DoubleText, ifIO, nullptr, -Huge, 0, Huge)), Double) << DoubleText.toStdString();
        // Adds bits below the 53 of a double, so the text has to carry enough digits for the full
        // long double and the comparison is made without narrowing.
        const long double Extended = Double * (1 + Random.generateDouble() * 0x1p-40L);
        const QString ExtendedText = RealToText(Extended, ofIO);
        ASSERT_EQ(TextToReal(ExtendedText, ifIO, nullptr, -Huge, 0, Huge), Extended) << ExtendedText.toStdString();
    }
}

TEST(InputFormat, RegionalDatesAndTimesReadBack)
{
    const QLocale Locale = QLocale::system();
    const QDate Date(2011, 5, 1);
    const QTime Time(12, 34, 56);
    const QString DateText = Locale.toString(Date, QLocale::ShortFormat);
    const QString TimeText = Locale.toString(Time, QLocale::ShortFormat);
    // The expected value of the later checks is taken from this reading, because the short format
    // of the system locale may have dropped the 56 seconds.
    const double TimeValue = TextToTime(TimeText, ifDisplay);
    // A short time format may drop the seconds.
    EXPECT_NEAR(TimeValue, 45296 / 86400.0, 60 / 86400.0) << TimeText.toStdString();
    EXPECT_EQ(TextToTimeMs(TimeText, ifDisplay), int32_t(std::nearbyint(TimeValue * 86400000)));
    EXPECT_EQ(TextToDate(DateText, ifDisplay), 40664) << DateText.toStdString();
    EXPECT_DOUBLE_EQ(TextToDateTime(DateText + u' ' + TimeText, ifDisplay), 40664 + TimeValue);
    EXPECT_EQ(TextToDateTime(QString(), ifDisplay), 0);
    // Unlike the machine format, which reports a bad date and returns 0, the display format raises
    // an error here.
    EXPECT_THROW(TextToDate(QStringLiteral("no date"), ifDisplay), EConvertError);
    EXPECT_THROW(TextToTime(QStringLiteral("25:99"), ifDisplay), EConvertError);
    EXPECT_THROW(TextToDateTime(QStringLiteral("x"), ifDisplay), EConvertError);
}

// ---- What the program shows reads back in every locale ----

// The problems of one locale, as "written text -> what was read".
class TRoundTrip {
public:
    // Collects a mismatch, a message or a conversion error as text instead of failing at once, so
    // one run can list the problems of all locales. Values are compared exactly; a reader whose
    // result carries rounding noise has to remove it before returning.
    template <typename TValue, typename TRead>
    void Check(const QString& Text, TValue Expected, const TRead& Read)
    {
        try {
            TParserMessages Messages;
            const TValue Value = Read(Text, &Messages);
            if (Value != Expected || Messages.Count() > 0)
                Problems += Text + QStringLiteral(" -> ") + QString::number(double(Value)) + u' '
                            + Messages.ToString();
        } catch (const EConvertError& E) {
            Problems += Text + QStringLiteral(" -> ") + E.Message();
        }
    }

    QStringList Problems;
};

// Its negative serves as the lower bound below, one above the smallest int64_t, so the range is
// symmetric.
constexpr int64_t Int64Max = std::numeric_limits<int64_t>::max();

void CheckNumbers(TRoundTrip& RoundTrip)
{
    for (const int64_t Value : {int64_t(-1234567), int64_t(-5), int64_t(0), int64_t(987654321), -Int64Max + 1})
        for (const int32_t Decimals : {0, 2}) {
            // The value counts units of the last decimal: -1234567 with two decimals is written as
            // -12345.67 and comes back when read in hundredths.
            const int64_t Denominator = Decimals == 0 ? 1 : 100;
            RoundTrip.Check(NumberToText(Value, Decimals, ofDisplay), Value, [&](const QString& Text, auto Messages) {
                return TextToInt64(Text, ifDisplay, -Int64Max, 0, Int64Max, Denominator, Messages);
            });
        }
    for (const double Value : {-12345.678, 0.7, -1e-7, 2.5e20})
        RoundTrip.Check(RealToText(Value, ofDisplay), Value, [](const QString& Text, auto Messages) {
            return double(TextToReal(Text, ifDisplay, Messages, -Huge, 0, Huge));
        });
    // The count of a size, before its unit, in hundredths.
    const struct {
        // Larger counts are shown with fewer decimals: 1234567 bytes are 1.18 units of 1024*1024
        // and give 118 hundredths, but 123456789 bytes are shown as 118 and give 11800. The
        // expected value is what the text can still hold, not the exact quotient.
        int64_t Bytes;
        int64_t Hundredths;
    } Sizes[] = {{-1536, -150}, {1023, 102300}, {1234567, 118}, {123456789, 11800}};
    for (const auto& Size : Sizes) {
        const QString Text = SizeToText(Size.Bytes, ofDisplay);
        // Cuts the unit off at the last blank, as the number reader would report it as unused
        // text.
        RoundTrip.Check(Text.left(Text.lastIndexOf(u' ')), Size.Hundredths, [](const QString& Number, auto Messages) {
            return TextToInt64(Number, ifDisplay, -Int64Max, 0, Int64Max, 100, Messages);
        });
    }
}

void CheckDurations(TRoundTrip& RoundTrip)
{
    // In milliseconds the values are 5.123 seconds, 1:02:03.004 and 100 hours. Each must come back
    // whole from every layout, including those whose leading part grows past 59 or 23.
    for (const TDurationLayout Layout : {dlSeconds, dlMinutes, dlHours, dlFullHours})
        for (const uint32_t Value : {5123u, 3723004u, 360000000u})
            for (const bool Pad : {false, true})
                RoundTrip.Check(DurationToText(Value, Layout, -3, Pad, ofDisplay), Value,
                                [](const QString& Text, auto Messages) {
                                    return TextToMilliseconds(Text, 0, 0, 4294967295u, ifDisplay, Messages);
                                });
}

void CheckDates(TRoundTrip& RoundTrip)
{
    // Adapts a date or time reader to the call that Check makes. Both sides are rounded to whole
    // seconds, since a fraction of a day is rarely exact in binary. The message list is ignored,
    // so problems arrive as EConvertError.
    const auto Read = [](double (*Reader)(const QString&, TInputFormat)) {
        return [Reader](const QString& Text, TParserMessages*) {
            return std::round(Reader(Text, ifDisplay) * 86400) / 86400;
        };
    };
    // Wraps TextToDate, whose optional logger parameter keeps its address from matching the
    // two-parameter pointer; a lambda without captures converts to that pointer.
    const auto Date = [](const QString& Text, TInputFormat Format) { return TextToDate(Text, Format); };
    for (const double Day : {2.0, 40664.0, 73050.0}) // 1900-01-01, 2011-05-01, 2099-12-31
        RoundTrip.Check(DateToText(Day, ofDisplay), Day, Read(Date));
    const double Time = 45296 / 86400.0; // 12:34:56
    RoundTrip.Check(TimeToText(Time, 0, ofDisplay), std::round(Time * 86400) / 86400, Read(TextToTime));
    for (const double Value : {40664.0, 40664.0 + Time, 40664.0 + 3723 / 86400.0})
        RoundTrip.Check(DateTimeToText(Value, 0, ofDisplay), std::round(Value * 86400) / 86400, Read(TextToDateTime));
}

TEST(RegionalRoundTrip, EveryLocaleReadsBackWhatItShows)
{
    QStringList Problems;
    for (const QLocale& Locale : QLocale::matchingLocales(QLocale::AnyLanguage, QLocale::AnyScript,
                                                          QLocale::AnyTerritory)) {
        // Has to live through the three checks, because both writing and reading use the regional
        // settings.
        const TScopedNumberFormat Region(Locale);
        TRoundTrip RoundTrip;
        CheckNumbers(RoundTrip);
        CheckDurations(RoundTrip);
        CheckDates(RoundTrip);
        for (const QString& Problem : RoundTrip.Problems)
            Problems += Locale.name() + QStringLiteral(": ") + Problem;
    }
    EXPECT_TRUE(Problems.isEmpty()) << Problems.size() << " problems\n" << Problems.join(u'\n').toStdString();
}

// Texts as these locales show them, which were read as the default before.
TEST(RegionalRoundTrip, LocaleFormsAreRead)
{
    // Kind picks the reader and with it the unit of Expected. The texts are UTF-16 since some
    // digits, such as the Adlam ones, take two code units. Direction marks before the sign are
    // skipped, U+2212 works as a minus, and words around a time do not stop the reading: "E
    // PASDITES" leaves 12:34:56 in the afternoon.
    const struct {
        const char* Locale;
        const char16_t* Text;
        const char* Kind;
        double Expected; // hundredths, milliseconds or a date-time
    } Cases[] = {
        {"fi_FI", u"\u221212\u00A0345,67", "number", -1234567},
        {"sv_SE", u"\u22125\u00A0000", "number", -500000},
        {"nb_NO", u"\u22120,5", "number", -50},
        {"sl_SI", u"\u221212.345,67", "number", -1234567},
        {"lt_LT", u"\u22121\u00A0234", "number", -123400},
        {"et_EE", u"3 \u2212 1", "number", 200}, // the sign subtracts as well
        {"hr_HR", u"\u22121.000,5", "number", -100050},
        {"fa_IR", u"\u200E\u221212\u066C345\u066B67", "number", -1234567},
        {"ar_EG", u"\u061C-12\u066C345\u066B67", "number", -1234567},
        {"he_IL", u"\u200E-12,345.67", "number", -1234567},
        {"fi_FI", u"1.02.03,004", "duration", 3723004},
        {"da_DK", u"1.02.03,5", "duration", 3723500},
        {"eo_001", u"1-02-03,5", "duration", 3723500},
        {"si_LK", u"1:02:03.5", "duration", 3723500},
        {"ff_Adlm_GN", u"\U0001E951-\U0001E955-\U0001E952\U0001E950\U0001E951\U0001E951", "date", 40664},
        {"sq_AL", u"1.5.2011 12:34:56 E PASDITES,", "date", 40664 + 45296 / 86400.0},
        {"ee_GH", u"5/1/2011 \u014ADI ga 1:02:03", "date", 40664 + 3723 / 86400.0},
    };
    for (const auto& Case : Cases) {
        const QString Text = QString::fromUtf16(Case.Text);
        // Adds the locale and text to a failure message, which would otherwise show just the
        // numbers.
        SCOPED_TRACE(std::string(Case.Locale) + ": " + Text.toStdString());
        const TScopedNumberFormat Region{QLocale(QString::fromLatin1(Case.Locale))};
        TParserMessages Messages;
        const QLatin1String Kind(Case.Kind);
        if (Kind == QLatin1String("number"))
            EXPECT_EQ(TextToInt64(Text, ifDisplay, -Int64Max, 0, Int64Max, 100, &Messages), Case.Expected);
        else if (Kind == QLatin1String("duration"))
            EXPECT_EQ(TextToMilliseconds(Text, 0, 0, 4294967295u, ifDisplay, &Messages), Case.Expected);
        else
            EXPECT_DOUBLE_EQ(TextToDateTime(Text, ifDisplay), Case.Expected);
        // The date reader is not given this list, so for dates the count stays 0 and a problem
        // shows up as an exception or a wrong value.
        EXPECT_EQ(Messages.Count(), 0) << Messages.ToString().toStdString();
    }
}
} // namespace
