#pragma once
// The local time zone as the C library sees it (TZ, else /etc/localtime).

#include <cstdint>

// How many seconds local wall-clock time is ahead of UTC at the instant
// UnixSeconds; false when the instant cannot be converted.
bool LocalTimeOffset(int64_t UnixSeconds, int64_t& Offset);
