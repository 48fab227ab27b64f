#pragma once
// An exclusive lock on a file, held until released or until the process ends
// (the kernel drops it with the process, so a crash leaves nothing held).

#include <QString>

class TInstanceLock {
public:
    enum TResult { lrAcquired, lrHeldElsewhere, lrFailed };

    TInstanceLock() = default;
    ~TInstanceLock() { Release(); }
    TInstanceLock(const TInstanceLock&) = delete;
    TInstanceLock& operator=(const TInstanceLock&) = delete;

    // Does not wait. On lrFailed, ErrorCode() gives the system's error.
    TResult TryAcquire(const QString& FileName);
    void Release();
    bool Held() const { return FHandle >= 0; }
    int ErrorCode() const { return FErrorCode; }

private:
    int FHandle = -1;
    int FErrorCode = 0;
};
