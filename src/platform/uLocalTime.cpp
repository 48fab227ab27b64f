#include "platform/uLocalTime.h"

#include <time.h>

int64_t RealTimeNow()
{
    timespec Time;
    clock_gettime(CLOCK_REALTIME, &Time);
    return int64_t(Time.tv_sec) * 1000000000 + Time.tv_nsec;
}

bool LocalZoneOffset(int64_t Seconds, int64_t& Offset)
{
    const time_t Moment = time_t(Seconds);
    struct tm Local;
    if (!localtime_r(&Moment, &Local))
        return false;
    Offset = Local.tm_gmtoff;
    return true;
}
