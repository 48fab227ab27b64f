/*
 * Checks the conversion of dates, times and file timestamps to day numbers, whose whole part
 * counts days and whose fraction is the time of day. The file time test first fixes the process
 * time zone through a guard object, as its local results would otherwise depend on the machine.
 * The current time is checked by enclosing it between two readings of Qt's clock.
 */
#include "values/uDateTime.h"

#include <QDateTime>

#include <gtest/gtest.h>

#include <ctime>

namespace {

// Puts the process in a fixed time zone with summer time; restores the old one.
class FixedZone {
public:
    // qgetenv gives an empty array for an unset variable too, so FHadOld is what lets the
    // destructor tell unset from empty.
    explicit FixedZone(const char* Zone) : FOld(qgetenv("TZ")), FHadOld(qEnvironmentVariableIsSet("TZ"))
    {
        qputenv("TZ", Zone);
        tzset();
    }
    ~FixedZone()
    {
        if (FHadOld)
            qputenv("TZ", FOld);
        else
            qunsetenv("TZ");
        tzset();
    }

private:
    QByteArray FOld;
    bool FHadOld;
};

} // namespace

TEST(DateTime, DaysCountFromTheEpochAndTimesAreFractions)
{
    const struct {
        QDate Date;
        TDateTime Days;
    } Dates[] = {{{1899, 12, 30}, 0}, {{1899, 12, 29}, -1}, {{1970, 1, 1}, 25569}, {{2011, 1, 17}, 40560}};
    for (const auto& Case : Dates)
        EXPECT_EQ(DateToDateTime(Case.Date), Case.Days) << Case.Date.toString(Qt::ISODate).toStdString();
    EXPECT_EQ(TimeToDateTime(QTime(12, 0)), 0.5);
    EXPECT_DOUBLE_EQ(TimeToDateTime(QTime(22, 1, 27, 123)), (22 * 3600 + 60 + 27.123) / 86400);
}

TEST(DateTime, FileTimesTakeTheZoneOffsetOfTheirOwnInstant)
{
    const FixedZone Zone("CET-1CEST,M3.5.0,M10.5.0/3");
    constexpr int64_t NSecsPerSec = 1'000'000'000;
    const auto FileTime = [](const QDate& Date) {
        // Noon UTC plus 500'000 ns, the half millisecond in HalfMs. The zone turns noon into 13:00
        // in January and 14:00 in July.
        return QDateTime(Date, QTime(12, 0), Qt::UTC).toSecsSinceEpoch() * NSecsPerSec + 500'000;
    };
    const double HalfMs = 0.5 / MSecsPerDay;
    EXPECT_NEAR(FileTimeToLocal(FileTime({2024, 1, 15})), DateToDateTime({2024, 1, 15}) + 13 / 24.0 + HalfMs, 1e-9);
    EXPECT_NEAR(FileTimeToLocal(FileTime({2024, 7, 15})), DateToDateTime({2024, 7, 15}) + 14 / 24.0 + HalfMs, 1e-9);

    const QDateTime Before = QDateTime::currentDateTime();
    const TDateTime Current = Now();
    const QDateTime After = QDateTime::currentDateTime();
    const auto Local = [](const QDateTime& Time) { return DateToDateTime(Time.date()) + TimeToDateTime(Time.time()); };
    // Qt's clock drops what is below the millisecond.
    EXPECT_GE(Current, Local(Before));
    EXPECT_LE(Current, Local(After) + 1.0 / MSecsPerDay);
}
