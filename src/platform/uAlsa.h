#pragma once
// ALSA PCM playback and capture. The library is loaded when the first device
// opens, not at start-up: most runs play no sound at all.

#include <QString>

#include <cstdint>

struct _snd_pcm;

// The library is loaded; false (with the reason in AlsaLoadError) when it
// cannot be.
bool AlsaLoaded();
QString AlsaLoadError();

// The library's text for a negative error code.
QString AlsaErrorText(int Error);

// The sample rates ALSA's rate converter takes, so every default device.
constexpr uint32_t PcmMinSampleRate = 4000;
constexpr uint32_t PcmMaxSampleRate = 768000;

struct TPcmFormat {
    uint16_t Channels = 2;
    uint32_t SampleRate = 22050;
    uint16_t BitsPerSample = 16; // 8 (unsigned), 16, 24 (packed) or 32 (signed)
    uint32_t PeriodFrames = 0;   // 0: the library's choice
    uint32_t Periods = 0;
};

// One PCM device, used from one thread at a time. Each call returns 0 or the
// number of frames done, or a negative error code for AlsaErrorText.
class TAlsaPcm {
public:
    TAlsaPcm() = default;
    TAlsaPcm(const TAlsaPcm&) = delete;
    TAlsaPcm& operator=(const TAlsaPcm&) = delete;
    virtual ~TAlsaPcm();

    // The device "default" in the given format.
    int Open(bool Capture, const TPcmFormat& Format);
    bool Opened() const { return FHandle != nullptr; }
    // Blocks until the frames are in the device's buffer.
    virtual long WriteFrames(const void* Data, unsigned long Frames);
    virtual long ReadFrames(void* Data, unsigned long Frames);
    // After an underrun, an overrun or a suspend; other errors come back.
    int Recover(int Error);
    int Start();
    // Plays what is queued, then closes.
    int Drain();
    // Stops at once, dropping what is queued.
    int Drop();
    int Close();

private:
    _snd_pcm* FHandle = nullptr;
};
