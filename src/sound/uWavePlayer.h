#pragma once
// The wave device: sound streamed to (or recorded from) the sound card with
// a fixed number of buffers in circulation, fed by a thread of its own. The
// output variant mixes several waves, each with its own volumes.

#include "platform/uAlsa.h"
#include "sound/uWave.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

struct TMixEntry {
    bool Active = false;
    uint32_t FramesLeft = 0;
    uint32_t Position = 0;
    int32_t VolumeScale = 1024; // 1024 is full
    int32_t Left = 1024;        // in parts of 1024
    int32_t Right = 1024;
    const TWave* Wave = nullptr;      // not owned
    std::atomic<bool>* Used = nullptr; // the sound event's mark, cleared at the end
};

class TWaveDevice {
public:
    static constexpr int BufferCount = 8;

    TWaveDevice(const TWaveDevice&) = delete;
    TWaveDevice& operator=(const TWaveDevice&) = delete;
    virtual ~TWaveDevice();

    uint16_t BitsPerSample = 16; // 8 or 16
    uint32_t SampleRate = 22050;
    uint16_t Channels = 2;
    // Frames per buffer = SampleRate × BufferTime / 8000.
    uint32_t BufferTime = 200;

    // Closes a running device first; false (reported) when the device does
    // not take the format or does not open.
    bool OpenDevice();
    // Plays (or records) what is queued, then closes.
    void CloseDevice();
    bool Opened() const { return FOpen; }
    // Of the last device call: 0 or a negative error code.
    int LastResult() const { return FLastResult; }
    // Of the format above, which changes only while the device is closed.
    uint32_t BufferFrames() const { return uint32_t((uint64_t(SampleRate) * BufferTime + 4000) / 8000); }
    uint32_t BufferBytes() const { return ((BitsPerSample * Channels + 7) / 8) * BufferFrames(); }

    // The device's text for an error code.
    static QString DeviceErrorText(int Error);

protected:
    TWaveDevice(bool Input, std::unique_ptr<TAlsaPcm> Pcm);
    // Output: fills one buffer; input: takes one recorded buffer. Both run
    // on the feeding thread.
    virtual void ProcessBuffer(uint8_t* Buffer) = 0;

private:
    void Run();
    bool WriteBuffer(uint8_t* Buffer);
    bool ReadBuffer(uint8_t* Buffer);
    bool Check(int Result, const char* Operation);

    const bool FInput;
    std::unique_ptr<TAlsaPcm> FPcm;
    std::thread FThread;
    std::atomic<bool> FOpen = false;
    std::atomic<bool> FClosing = false;
    std::atomic<int> FLastResult = 0;
};

class TWaveOut : public TWaveDevice {
public:
    // The device is ALSA's default one unless a test hands in its own.
    explicit TWaveOut(std::unique_ptr<TAlsaPcm> Pcm = nullptr);
    ~TWaveOut() override;

    // Nothing when the wave is already in the mixing list. The wave must
    // live until its entry ends.
    void AddToMix(const TWave* Wave, int32_t Left, int32_t Right, int32_t VolumeScale,
                  std::atomic<bool>* Used = nullptr);
    bool Mixing() const;
    // Mixes the next BufferFrames frames of the active entries into Buffer
    // (BufferBytes bytes); ended entries leave the list.
    void FillBuffer(uint8_t* Buffer);

protected:
    void ProcessBuffer(uint8_t* Buffer) override { FillBuffer(Buffer); }

private:
    mutable std::mutex FMixLock;
    std::vector<TMixEntry> FMix;
    std::vector<int64_t> FSum;
};

class TWaveIn : public TWaveDevice {
public:
    explicit TWaveIn(std::unique_ptr<TAlsaPcm> Pcm = nullptr);
    ~TWaveIn() override;

    // Receives each recorded buffer on the feeding thread.
    std::function<void(const uint8_t* Data, uint32_t Bytes)> DataHandler;

protected:
    void ProcessBuffer(uint8_t* Buffer) override;
};
