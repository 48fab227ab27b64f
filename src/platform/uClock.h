#pragma once
// The program-wide time sources: a steady counter in nanoseconds and the
// 32-bit millisecond tick count derived from it. Tests put a clock of their
// own behind both, so timing rules are checked without waiting.

#include <cstdint>
#include <functional>

constexpr int64_t PerformanceFrequency = 1'000'000'000;

// Nanoseconds of the steady clock (or of the installed source).
int64_t PerformanceCounter();
// Milliseconds of the same clock, wrapping at 2^32 like the classic tick count.
uint32_t GetTickCount32();

// Nanoseconds of a steady clock that moves in steps of a few milliseconds,
// for looking now and then at a fraction of the cost of the fine one; the
// installed source does not replace it.
int64_t CoarseSteadyNanoseconds();

// Replaces the steady clock by Source (nanoseconds); an empty function restores it.
void SetClockSource(std::function<int64_t()> Source);
