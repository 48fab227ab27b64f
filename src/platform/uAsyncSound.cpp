/*
 * Plays one sound at a time on a thread that the first request starts. Play leaves the request in
 * FPending and wakes the thread, which takes it, opens the device and writes the samples in small
 * steps. Each new request, stop or shutdown raises FGeneration, and the playing loop gives up once
 * its own number is no longer the current one.
 */
#include "platform/uAsyncSound.h"

#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

namespace {
struct TRequest {
    QByteArray Image;
    qsizetype Offset = 0;
    qsizetype Bytes = 0;
    TPcmFormat Format;
    uint64_t Generation = 0;
};

class TAsyncPlayer {
public:
    ~TAsyncPlayer() { Shutdown(); }

    void Play(TRequest Request)
    {
        std::lock_guard Lock(FLock);
        Request.Generation = ++FGeneration;
        FPending = std::move(Request);
        // True at the first sound and after a shutdown. The new thread waits for FLock until this
        // call returns, then finds the request.
        if (!FThread.joinable())
            FThread = std::thread([this] { Run(); });
        FChanged.notify_all();
    }

    void Stop()
    {
        std::lock_guard Lock(FLock);
        ++FGeneration;
        FPending.reset();
    }

    void Shutdown()
    {
        {
            std::lock_guard Lock(FLock);
            ++FGeneration;
            FPending.reset();
            FQuit = true;
            FChanged.notify_all();
        }
        // Joined without the lock, because the thread needs FLock to see FQuit and leave.
        if (FThread.joinable())
            FThread.join();
        std::lock_guard Lock(FLock);
        FThread = std::thread();
        // Cleared so that a thread started by a later Play does not quit at once.
        FQuit = false;
    }

    void WaitIdle()
    {
        std::unique_lock Lock(FLock);
        FChanged.wait(Lock, [this] { return !FBusy && !FPending; });
    }

    void SetReport(TAsyncSoundReport Report)
    {
        std::lock_guard Lock(FLock);
        FReport = std::move(Report);
    }

private:
    void Run()
    {
        std::unique_lock Lock(FLock);
        for (;;) {
            FChanged.wait(Lock, [this] { return FQuit || FPending; });
            if (FQuit)
                return;
            // Moving the value out leaves the optional engaged; without the reset the next wait
            // would take the same request again.
            const TRequest Request = std::move(*FPending);
            FPending.reset();
            // Set under the same lock that empties FPending, so WaitIdle cannot find both clear in
            // between.
            FBusy = true;
            Lock.unlock();
            const QString Failure = PlayRequest(Request);
            Lock.lock();
            // A copy is called with the lock released, so the report may itself call Play or Stop
            // without a deadlock.
            const TAsyncSoundReport Report = FReport;
            Lock.unlock();
            if (Report)
                Report(Failure);
            Lock.lock();
            // Cleared only after the report has returned, so WaitIdle waits for that too.
            FBusy = false;
            FChanged.notify_all();
        }
    }

    bool Stopped(const TRequest& Request)
    {
        std::lock_guard Lock(FLock);
        return Request.Generation != FGeneration;
    }

    // The failure, or nothing when the device opened.
    QString PlayRequest(const TRequest& Request)
    {
        if (!AlsaLoaded())
            return AlsaLoadError();
        TAlsaPcm Pcm;
        const int Error = Pcm.Open(false, Request.Format);
        if (Error < 0)
            return AlsaErrorText(Error);
        // Two channels of 16 bits make 4 bytes a frame; 10 bytes then hold 2 frames, and the odd 2
        // bytes are not played.
        const qsizetype FrameBytes = qsizetype(Request.Format.Channels) * (Request.Format.BitsPerSample / 8);
        // Small steps, so that a new sound cuts this one off at once.
        const qsizetype StepFrames = std::max<qsizetype>(1, Request.Format.SampleRate / 50);
        const char* Data = Request.Image.constData() + Request.Offset;
        qsizetype FramesLeft = Request.Bytes / FrameBytes;
        while (FramesLeft > 0) {
            if (Stopped(Request)) {
                Pcm.Drop();
                return {};
            }
            long Done = Pcm.WriteFrames(Data, (unsigned long)std::min(StepFrames, FramesLeft));
            if (Done < 0) {
                const int Recovered = Pcm.Recover(int(Done));
                if (Recovered < 0) {
                    Pcm.Drop();
                    return AlsaErrorText(Recovered);
                }
                // Data and FramesLeft have not moved, so the same frames are written again.
                continue;
            }
            Data += Done * FrameBytes;
            FramesLeft -= Done;
        }
        Pcm.Drain();
        return {};
    }

    std::mutex FLock;
    std::condition_variable FChanged;
    std::thread FThread;
    std::optional<TRequest> FPending;
    uint64_t FGeneration = 0;
    bool FBusy = false;
    bool FQuit = false;
    TAsyncSoundReport FReport;
};

TAsyncPlayer& Player()
{
    static TAsyncPlayer Instance;
    return Instance;
}
} // namespace

void PlayAsync(const QByteArray& Image, qsizetype Offset, qsizetype Bytes, const TPcmFormat& Format)
{
    // Comparing with the size less Offset avoids a sum that could overflow: 100 bytes from offset
    // 60 leave at most 40. A bad range still silences the current sound.
    if (Offset < 0 || Bytes < 0 || Offset > Image.size() || Bytes > Image.size() - Offset) {
        StopAsync();
        return;
    }
    Player().Play({Image, Offset, Bytes, Format, 0});
}

void StopAsync() { Player().Stop(); }

void ShutdownAsync() { Player().Shutdown(); }

void WaitAsyncIdle() { Player().WaitIdle(); }

void SetAsyncSoundReport(TAsyncSoundReport Report) { Player().SetReport(std::move(Report)); }
