#include "sound/uWavePlayer.h"

#include "messages/uMsg.h"

#include <QCoreApplication>
#include <QThread>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace {
// The feeding thread never waits for the GUI thread: that may be waiting in
// CloseDevice for the thread to end.
void ShowDeviceError(const QString& Text)
{
    QCoreApplication* Application = QCoreApplication::instance();
    // Without an application object there is no thread to queue to, so the message is shown
    // directly.
    if (!Application || QThread::currentThread() == Application->thread())
        ErrorMsg(Text);
    else
        QMetaObject::invokeMethod(Application, [Text] { ErrorMsg(Text); }, Qt::QueuedConnection);
}

// A sample of the wave as a signed 16-bit value.
int32_t WaveSample(const uint8_t* Data, uint16_t BitsPerSample, uint64_t Element)
{
    // Widens 8-bit samples to the 16-bit scale, so that waves of both widths mix at equal
    // loudness: 128 gives 0 and 255 gives 32512. Element counts samples, not bytes.
    if (BitsPerSample == 8)
        return (int32_t(Data[Element]) - 128) * 256;
    int16_t Value;
    std::memcpy(&Value, Data + 2 * Element, sizeof(Value));
    return Value;
}
} // namespace

// A null Pcm is replaced by a new TAlsaPcm, so the other methods use FPcm without testing it.
TWaveDevice::TWaveDevice(bool Input, std::unique_ptr<TAlsaPcm> Pcm)
    : FInput(Input), FPcm(Pcm ? std::move(Pcm) : std::make_unique<TAlsaPcm>())
{
}

TWaveDevice::~TWaveDevice() { CloseDevice(); }

QString TWaveDevice::DeviceErrorText(int Error)
{
    return AlsaLoaded() ? AlsaErrorText(Error) : AlsaLoadError();
}

bool TWaveDevice::Check(int Result, const char* Operation)
{
    // Keeps 0 for any success, including positive counts, and the negative code for a failure.
    FLastResult = std::min(Result, 0);
    if (Result >= 0)
        return true;
    ShowDeviceError((FInput ? QStringLiteral("WaveIn: ") : QStringLiteral("WaveOut: ")) +
                    QLatin1String(Operation) + QStringLiteral(" (") + DeviceErrorText(Result) + u')');
    return false;
}

bool TWaveDevice::OpenDevice()
{
    // A thread that is still joinable must be joined before FThread is assigned again; otherwise
    // the program terminates.
    CloseDevice();
    // Refusing zero frames here also protects the divisions by BufferFrames in WriteBuffer and
    // ReadBuffer.
    if (BufferFrames() == 0 || (BitsPerSample != 8 && BitsPerSample != 16) || (Channels != 1 && Channels != 2))
        return Check(-EINVAL, "WaveOpen");
    if (!Check(FPcm->Open(FInput, {Channels, SampleRate, BitsPerSample, BufferFrames(), BufferCount}), "WaveOpen"))
        return false;
    if (FInput && !Check(FPcm->Start(), "Start")) {
        FPcm->Close();
        return false;
    }
    // Both flags are set before the thread starts, as Run leaves at once when it finds FClosing
    // set.
    FClosing = false;
    FOpen = true;
    FThread = std::thread([this] { Run(); });
    return true;
}

// Repeated calls do nothing, and a thread that ended by itself after an error is still joined
// here. The flag is looked at between buffers, so the call waits for the current one. It must not
// come from the device thread, which cannot join itself.
void TWaveDevice::CloseDevice()
{
    if (!FThread.joinable())
        return;
    FClosing = true;
    FThread.join();
    FOpen = false;
    FClosing = false;
}

// The device's buffer holds BufferCount buffers: the thread fills them all
// at once and then one more whenever the device has played one.
void TWaveDevice::Run()
{
    std::vector<uint8_t> Buffer(BufferBytes());
    while (!FClosing) {
        if (FInput ? !ReadBuffer(Buffer.data()) : !WriteBuffer(Buffer.data()))
            break;
    }
    // Drain lets the frames already queued play to their end, while recorded frames that nobody
    // will read are dropped.
    Check(FInput ? FPcm->Drop() : FPcm->Drain(), "Close");
}

bool TWaveDevice::WriteBuffer(uint8_t* Buffer)
{
    ProcessBuffer(Buffer);
    const uint32_t Frames = BufferFrames();
    const uint32_t FrameBytes = BufferBytes() / Frames;
    unsigned long Done = 0;
    while (Done < Frames) {
        // The device may take part of a buffer: if it accepts 600 of 1024 frames, the next call
        // passes the remaining 424. After a recovery the same remainder is tried again.
        const long Written = FPcm->WriteFrames(Buffer + Done * FrameBytes, Frames - Done);
        if (Written < 0) {
            // An underrun: the device starts again where it stopped.
            if (!Check(FPcm->Recover(int(Written)), "Prepare"))
                return false;
            continue;
        }
        Done += (unsigned long)Written;
    }
    return true;
}

bool TWaveDevice::ReadBuffer(uint8_t* Buffer)
{
    const uint32_t Frames = BufferFrames();
    const uint32_t FrameBytes = BufferBytes() / Frames;
    unsigned long Done = 0;
    while (Done < Frames) {
        const long Read = FPcm->ReadFrames(Buffer + Done * FrameBytes, Frames - Done);
        if (Read < 0) {
            if (!Check(FPcm->Recover(int(Read)), "Prepare"))
                return false;
            continue;
        }
        Done += (unsigned long)Read;
    }
    // Runs after the loop, so the receiver gets complete buffers; one cut short by an error is
    // discarded.
    ProcessBuffer(Buffer);
    return true;
}

TWaveOut::TWaveOut(std::unique_ptr<TAlsaPcm> Pcm) : TWaveDevice(false, std::move(Pcm)) {}

// Ends the thread while the members of TWaveOut still exist; by the time the base destructor runs,
// they are gone. Its own call then finds nothing to join.
TWaveOut::~TWaveOut() { CloseDevice(); }

// A wave is in the mix at most once, and a second request is ignored together with its volumes.
// The entry keeps the pointers Wave and Used, so both must stay valid until it leaves the mix.
void TWaveOut::AddToMix(const TWave* Wave, int32_t Left, int32_t Right, int32_t VolumeScale, std::atomic<bool>* Used)
{
    std::lock_guard Lock(FMixLock);
    if (std::any_of(FMix.begin(), FMix.end(), [Wave](const TMixEntry& Entry) { return Entry.Wave == Wave; }))
        return;
    FMix.push_back({true, Wave->SampleCount(), 0, VolumeScale, Left, Right, Wave, Used});
}

bool TWaveOut::Mixing() const
{
    std::lock_guard Lock(FMixLock);
    return !FMix.empty();
}

void TWaveOut::FillBuffer(uint8_t* Buffer)
{
    const uint32_t Frames = BufferFrames();
    const uint16_t OutChannels = Channels;
    FSum.assign(size_t(Frames) * OutChannels, 0);
    {
        std::lock_guard Lock(FMixLock);
        for (TMixEntry& Entry : FMix) {
            const TWaveFormatChunk& Format = Entry.Wave->Format();
            const uint8_t* Data = Entry.Wave->Data();
            const uint16_t InChannels = Format.Channels;
            const uint32_t Count = std::min(Frames, Entry.FramesLeft);
            const bool Playable = Data && Entry.Wave->Playable();
            // Gains in parts of 65536: volume × scale / 16.
            const int64_t LeftGain = int64_t(Entry.Left) * Entry.VolumeScale / 16;
            const int64_t RightGain = int64_t(Entry.Right) * Entry.VolumeScale / 16;
            for (uint32_t i = 0; Playable && i < Count; ++i) {
                const uint64_t Frame = uint64_t(Entry.Position + i) * InChannels;
                const int32_t SourceLeft = WaveSample(Data, Format.BitsPerSample, Frame);
                const int32_t SourceRight =
                    InChannels == 2 ? WaveSample(Data, Format.BitsPerSample, Frame + 1) : SourceLeft;
                const int64_t Left = (SourceLeft * LeftGain) >> 16;
                const int64_t Right = (SourceRight * RightGain) >> 16;
                if (OutChannels == 2) {
                    FSum[2 * i] += Left;
                    FSum[2 * i + 1] += Right;
                } else {
                    FSum[i] += (Left + Right) / 2;
                }
            }
            Entry.Position += Count;
            Entry.FramesLeft -= Count;
            if (Entry.FramesLeft == 0) {
                Entry.Active = false;
                if (Entry.Used)
                    *Entry.Used = false;
            }
        }
        std::erase_if(FMix, [](const TMixEntry& Entry) { return !Entry.Active; });
    }
    for (size_t i = 0; i < FSum.size(); ++i) {
        const int32_t Value = int32_t(std::clamp<int64_t>(FSum[i], INT16_MIN, INT16_MAX));
        if (BitsPerSample == 8) {
            Buffer[i] = uint8_t((Value >> 8) + 128);
        } else {
            const int16_t Sample = int16_t(Value);
            std::memcpy(Buffer + 2 * i, &Sample, sizeof(Sample));
        }
    }
}

TWaveIn::TWaveIn(std::unique_ptr<TAlsaPcm> Pcm) : TWaveDevice(true, std::move(Pcm)) {}

TWaveIn::~TWaveIn() { CloseDevice(); }

void TWaveIn::ProcessBuffer(uint8_t* Buffer)
{
    // The handler runs on the device thread and must not close the device. The next read reuses
    // Buffer, so the handler has to copy what it wants to keep.
    if (DataHandler)
        DataHandler(Buffer, BufferBytes());
}
