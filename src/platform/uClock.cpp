/*
 * Reads the steady clock, or ClockSource when one is set; the coarse clock bypasses it.
 */
#include "platform/uClock.h"

#include <chrono>

#include <time.h>

namespace {
std::function<int64_t()> ClockSource;
} // namespace

int64_t PerformanceCounter()
{
    if (ClockSource)
        return ClockSource();
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Dividing by 1,000,000 gives milliseconds, and the cast keeps the low 32 bits: 4,294,967,301
// becomes 5.
uint32_t GetTickCount32() { return uint32_t(PerformanceCounter() / (PerformanceFrequency / 1000)); }

int64_t CoarseSteadyNanoseconds()
{
    timespec Now;
    clock_gettime(CLOCK_MONOTONIC_COARSE, &Now);
    return int64_t(Now.tv_sec) * PerformanceFrequency + Now.tv_nsec;
}

void SetClockSource(std::function<int64_t()> Source) { ClockSource = std::move(Source); }
