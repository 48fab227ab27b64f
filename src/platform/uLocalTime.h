#pragma once
// The system's real-time clock and the local time zone.

#include <cstdint>

// Nanoseconds since 1970-01-01 UTC.
int64_t RealTimeNow();

// The local zone's offset from UTC in seconds at a moment given in seconds
// since 1970-01-01 UTC (daylight saving included); false when the system
// cannot tell.
bool LocalZoneOffset(int64_t Seconds, int64_t& Offset);
