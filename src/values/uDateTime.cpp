/*
 * Turns dates, times of day and nanosecond counts since 1970 into day counts held in a double. Now
 * passes the system clock to FileTimeToLocal, which adds the local offset in seconds before
 * scaling to days.
 */
#include "values/uDateTime.h"

#include "platform/uLocalTime.h"

#include <chrono>

namespace {
constexpr int64_t NSecsPerSec = 1'000'000'000;
constexpr int64_t SecsPerDay = MSecsPerDay / 1000;
// 1970-01-01 as a date-time.
constexpr TDateTime UnixEpoch = 25569;
} // namespace

QDate DateTimeEpoch() { return QDate(1899, 12, 30); }

TDateTime DateToDateTime(const QDate& Date)
{
    static const QDate Epoch = DateTimeEpoch();
    return TDateTime(Epoch.daysTo(Date));
}

TDateTime TimeToDateTime(const QTime& Time) { return Time.msecsSinceStartOfDay() / double(MSecsPerDay); }

TDateTime FileTimeToLocal(int64_t FileTime)
{
    const int64_t Seconds = FileTime / NSecsPerSec;
    int64_t Offset;
    if (!LocalTimeOffset(Seconds, Offset))
        return 0;
    // Quotient and remainder both truncate towards zero, so instants before 1970 still add up:
    // -1.5 s is -1 plus -0.5.
    const double LocalSeconds = double(Seconds + Offset) + double(FileTime % NSecsPerSec) / NSecsPerSec;
    return UnixEpoch + LocalSeconds / SecsPerDay;
}

TDateTime Now()
{
    const auto SinceEpoch = std::chrono::system_clock::now().time_since_epoch();
    return FileTimeToLocal(std::chrono::duration_cast<std::chrono::nanoseconds>(SinceEpoch).count());
}
