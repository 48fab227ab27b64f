#pragma once
// Timing shared by the benchmark programs.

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
