#pragma once
// Timing shared by the benchmark programs.

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <functional>

using TBenchClock = std::chrono::steady_clock;

inline double MillisecondsSince(TBenchClock::time_point Start)
{
    return std::chrono::duration<double, std::milli>(TBenchClock::now() - Start).count();
}

// The best of Runs timed runs, in milliseconds, after one untimed run that
// warms the caches and whatever is made on first use: the machine may be
// shared, and the best run is the one it disturbed least.
inline double Best(int Runs, const std::function<void()>& Operation)
{
    Operation();
    double Result = 1e9;
    for (int Run = 0; Run < Runs; ++Run) {
        const auto Start = TBenchClock::now();
        Operation();
        Result = std::min(Result, MillisecondsSince(Start));
    }
    return Result;
}

// User and system time of a resource usage record, in milliseconds.
inline double CpuMilliseconds(const rusage& Usage)
{
    const auto Ms = [](const timeval& Time) { return double(Time.tv_sec) * 1000.0 + double(Time.tv_usec) / 1000.0; };
    return Ms(Usage.ru_utime) + Ms(Usage.ru_stime);
}

inline double ProcessCpuMilliseconds()
{
    rusage Usage{};
    getrusage(RUSAGE_SELF, &Usage);
    return CpuMilliseconds(Usage);
}
