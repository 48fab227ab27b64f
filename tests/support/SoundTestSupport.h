#pragma once
// Waves built in memory for the sound tests.

#include "sound/uWave.h"

#include <cstdint>
#include <vector>

// A 16-bit PCM wave with the given interleaved samples.
inline TWave Wave16(uint16_t Channels, const std::vector<int16_t>& Samples, uint32_t SampleRate = 22050)
{
    TWave Wave(Channels, 16, SampleRate);
    Wave.SetSampleCount(uint32_t(Samples.size() / Channels));
    uint32_t Position = 0;
    for (int16_t Sample : Samples)
        Wave.AddSample(Position, Sample);
    return Wave;
}
