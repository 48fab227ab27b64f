/*
 * Takes the offset from tm_gmtoff, which includes daylight saving: 7200 for UTC+2.
 */
#include "platform/uLocalTime.h"

#include <time.h>

bool LocalTimeOffset(int64_t UnixSeconds, int64_t& Offset)
{
    const time_t Seconds = time_t(UnixSeconds);
    struct tm Local;
    if (!localtime_r(&Seconds, &Local))
        return false;
    Offset = Local.tm_gmtoff;
    return true;
}
