// Two figures of the sound code, printed:
// - ConvertChannels of a 10-minute 44.1 kHz 16-bit stereo wave against a
//   memcpy of its bytes into a fresh buffer (both pay for touching new
//   memory); the goal is at most 2 ×.
// - FillBuffer mixing 16 voices: the share of one core that a second of
//   mixed sound costs; the goal is under 1 %.
//
// The machine is shared, so each figure is the best of several rounds and
// the two sides of the first take turns.

#include "sound/uWave.h"
#include "sound/uWavePlayer.h"

#include <QByteArray>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

namespace {
using TClock = std::chrono::steady_clock;
constexpr int Rounds = 7;

double Seconds(TClock::time_point Start) { return std::chrono::duration<double>(TClock::now() - Start).count(); }

TWave Noise(uint16_t Channels, uint32_t SampleRate, uint32_t Frames, uint32_t Seed)
{
    TWave Wave(Channels, 16, SampleRate);
    Wave.SetSampleCount(Frames);
    int16_t* Samples = reinterpret_cast<int16_t*>(Wave.Data());
    for (uint64_t i = 0; i < uint64_t(Frames) * Channels; ++i) {
        Seed = Seed * 1103515245u + 12345u;
        Samples[i] = int16_t(Seed >> 16);
    }
    return Wave;
}

void ConvertChannelsFigure()
{
    const TWave Wave = Noise(2, 44100, 10 * 60 * 44100, 1);
    const size_t Bytes = size_t(Wave.DataBytes());
    double BestConvert = 1e9, BestCopy = 1e9, BestWarmCopy = 1e9;
    std::vector<char> Warm(Bytes);
    for (int Round = 0; Round < Rounds; ++Round) {
        auto Start = TClock::now();
        const TWave Converted = Wave.ConvertChannels(2, 32768, 49152);
        BestConvert = std::min(BestConvert, Seconds(Start));

        Start = TClock::now();
        {
            std::unique_ptr<char[]> Fresh(new char[Bytes]);
            std::memcpy(Fresh.get(), Wave.Data(), Bytes);
            asm volatile("" : : "r"(Fresh.get()) : "memory");
        }
        BestCopy = std::min(BestCopy, Seconds(Start));

        Start = TClock::now();
        std::memcpy(Warm.data(), Wave.Data(), Bytes);
        asm volatile("" : : "r"(Warm.data()) : "memory");
        BestWarmCopy = std::min(BestWarmCopy, Seconds(Start));
    }
    std::printf("ConvertChannels 10 min 44.1 kHz 16-bit stereo (%.1f MB): %.1f ms\n", double(Bytes) / 1e6,
                BestConvert * 1e3);
    std::printf("memcpy into a fresh buffer:  %.1f ms  ratio %.2f (goal <= 2)\n", BestCopy * 1e3,
                BestConvert / BestCopy);
    std::printf("memcpy into a touched buffer: %.1f ms  ratio %.2f\n", BestWarmCopy * 1e3,
                BestConvert / BestWarmCopy);
}

void FillBufferFigure()
{
    constexpr int Voices = 16;
    constexpr int SoundSeconds = 20;
    std::vector<TWave> Waves;
    for (int v = 0; v < Voices; ++v)
        Waves.push_back(Noise(uint16_t(1 + v % 2), 22050, 22050 * (SoundSeconds + 1), uint32_t(v)));
    double Best = 1e9;
    for (int Round = 0; Round < Rounds; ++Round) {
        TWaveOut Out;
        for (int v = 0; v < Voices; ++v)
            Out.AddToMix(&Waves[size_t(v)], 256 + 48 * v, 1024 - 48 * v, 700);
        std::vector<uint8_t> Buffer(Out.BufferBytes());
        const uint32_t Buffers = Out.SampleRate * SoundSeconds / Out.BufferFrames();
        const auto Start = TClock::now();
        for (uint32_t b = 0; b < Buffers; ++b)
            Out.FillBuffer(Buffer.data());
        const double Sound = double(Buffers) * Out.BufferFrames() / Out.SampleRate;
        Best = std::min(Best, Seconds(Start) / Sound);
    }
    std::printf("FillBuffer, %d voices into 22050 Hz 16-bit stereo: %.3f ms per second of sound, %.3f %% of "
                "one core (goal < 1 %%)\n",
                Voices, Best * 1e3, Best * 100);
}
} // namespace

int main()
{
    ConvertChannelsFigure();
    FillBufferFigure();
    return 0;
}
