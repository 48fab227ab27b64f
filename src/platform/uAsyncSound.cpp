/*
 * Plays one sound at a time on a background thread that the first request starts. Callers leave a
 * request in a shared state under its lock and wake the thread, which takes it, writes it to the
 * device in short steps and reports the outcome. Each play or stop raises a generation number, and
 * the thread drops a sound whose number is no longer the newest.
 */
#include "platform/uAsyncSound.h"

#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

namespace {
struct TRequest {
    // Holds a reference to the bytes, so they stay valid while the player thread reads them
    // through a bare pointer.
    QByteArray Image;
    qsizetype Offset = 0;
    qsizetype Bytes = 0;
    TPcmFormat Format;
    uint64_t Generation = 0;
};

// What the player thread shares with its callers. The thread holds a
// reference of its own: a thread that does not end in time (a device call
// that never returns) is left behind with it.
struct TPlayerState {
    std::mutex Lock;
    std::condition_variable Changed;
    std::optional<TRequest> Pending;
    uint64_t Generation = 0;
    // True from taking a request until its report has returned, so WaitIdle also waits for the
    // report.
    bool Busy = false;
    bool Quit = false;
    bool Ended = false;
    TAsyncSoundReport Report;
};

bool Stopped(TPlayerState& State, const TRequest& Request)
{
    std::lock_guard Lock(State.Lock);
    return Request.Generation != State.Generation;
}

// The failure, or nothing when the device opened.
QString PlayRequest(TPlayerState& State, const TRequest& Request)
{
    if (!AlsaLoaded())
        return AlsaLoadError();
    TAlsaPcm Pcm;
    const int Error = Pcm.Open(false, Request.Format);
    if (Error < 0)
        return AlsaErrorText(Error);
    // Stereo at 16 bits and 22050 Hz gives 4 bytes a frame and steps of 441 frames, 20 ms each.
    const qsizetype FrameBytes = qsizetype(Request.Format.Channels) * (Request.Format.BitsPerSample / 8);
    // Small steps, so that a new sound cuts this one off at once.
    const qsizetype StepFrames = std::max<qsizetype>(1, Request.Format.SampleRate / 50);
    const char* Data = Request.Image.constData() + Request.Offset;
    // Rounds down: bytes after the last whole frame are not played.
    qsizetype FramesLeft = Request.Bytes / FrameBytes;
    while (FramesLeft > 0) {
        if (Stopped(State, Request)) {
            Pcm.Drop();
            return {};
        }
        long Done = Pcm.WriteFrames(Data, (unsigned long)std::min(StepFrames, FramesLeft));
        if (Done < 0) {
            // After a recovery the same frames are written again, as Data and FramesLeft have not
            // moved.
            const int Recovered = Pcm.Recover(int(Done));
            if (Recovered < 0) {
                Pcm.Drop();
                return AlsaErrorText(Recovered);
            }
            continue;
        }
        Data += Done * FrameBytes;
        FramesLeft -= Done;
    }
    Pcm.Drain();
    return {};
}

void Run(const std::shared_ptr<TPlayerState> State)
{
    std::unique_lock Lock(State->Lock);
    for (;;) {
        State->Changed.wait(Lock, [&] { return State->Quit || State->Pending; });
        if (State->Quit) {
            State->Ended = true;
            State->Changed.notify_all();
            return;
        }
        const TRequest Request = std::move(*State->Pending);
        State->Pending.reset();
        State->Busy = true;
        Lock.unlock();
        const QString Failure = PlayRequest(*State, Request);
        Lock.lock();
        // Copied under the lock but called without it, so that the report may itself start or stop
        // a sound without a deadlock.
        const TAsyncSoundReport Report = State->Report;
        Lock.unlock();
        if (Report)
            Report(Failure);
        Lock.lock();
        State->Busy = false;
        State->Changed.notify_all();
    }
}

class TAsyncPlayer {
public:
    ~TAsyncPlayer() { Shutdown(AsyncShutdownPatience); }

    void Play(TRequest Request)
    {
        std::lock_guard Lock(FState->Lock);
        Request.Generation = ++FState->Generation;
        // Replaces a request the thread has not taken yet: of several quick calls only the last is
        // heard.
        FState->Pending = std::move(Request);
        if (!FThread.joinable())
            FThread = std::thread(Run, FState);
        FState->Changed.notify_all();
    }

    void Stop()
    {
        std::lock_guard Lock(FState->Lock);
        ++FState->Generation;
        FState->Pending.reset();
    }

    bool Shutdown(std::chrono::milliseconds Patience)
    {
        if (!FThread.joinable())
            return true;
        bool Ended;
        TAsyncSoundReport Report;
        {
            std::unique_lock Lock(FState->Lock);
            ++FState->Generation;
            FState->Pending.reset();
            FState->Quit = true;
            FState->Changed.notify_all();
            // A thread cannot be joined with a time limit, so the wait is for Ended, which Run
            // sets just before it returns.
            Ended = FState->Changed.wait_for(Lock, Patience, [this] { return FState->Ended; });
            Report = FState->Report;
        }
        if (Ended)
            FThread.join();
        else
            FThread.detach();
        // A later sound starts a thread of its own.
        FState = std::make_shared<TPlayerState>();
        // The old state keeps Quit set and may still belong to a detached thread, so only the
        // report moves on to the new one.
        FState->Report = std::move(Report);
        return Ended;
    }

    void WaitIdle()
    {
        std::unique_lock Lock(FState->Lock);
        FState->Changed.wait(Lock, [this] { return !FState->Busy && !FState->Pending; });
    }

    bool Playing()
    {
        std::lock_guard Lock(FState->Lock);
        return FState->Busy;
    }

    void SetReport(TAsyncSoundReport Report)
    {
        std::lock_guard Lock(FState->Lock);
        FState->Report = std::move(Report);
    }

private:
    std::shared_ptr<TPlayerState> FState = std::make_shared<TPlayerState>();
    std::thread FThread;
};

TAsyncPlayer& Player()
{
    static TAsyncPlayer Instance;
    return Instance;
}
} // namespace

void PlayAsync(const QByteArray& Image, qsizetype Offset, qsizetype Bytes, const TPcmFormat& Format)
{
    // Comparing with the bytes left after Offset avoids a sum that could overflow: of 100 bytes,
    // 50 from offset 60 are refused, as 40 remain. A refused range still silences the current
    // sound.
    if (Offset < 0 || Bytes < 0 || Offset > Image.size() || Bytes > Image.size() - Offset) {
        StopAsync();
        return;
    }
    Player().Play({Image, Offset, Bytes, Format, 0});
}

void StopAsync() { Player().Stop(); }

bool ShutdownAsync(std::chrono::milliseconds Patience) { return Player().Shutdown(Patience); }

void WaitAsyncIdle() { Player().WaitIdle(); }

bool AsyncPlaying() { return Player().Playing(); }

void SetAsyncSoundReport(TAsyncSoundReport Report) { Player().SetReport(std::move(Report)); }
