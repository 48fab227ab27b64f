/*
 * Takes a non-waiting flock on a file it creates if needed, and keeps the descriptor open for as
 * long as the lock is held.
 */
#include "platform/uInstanceLock.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

TInstanceLock::TResult TInstanceLock::TryAcquire(const QString& FileName)
{
    // A repeated call gives up a lock already held before it tries again.
    Release();
    const int Handle = open(QFile::encodeName(FileName).constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (Handle < 0) {
        FErrorCode = errno;
        return lrFailed;
    }
    int Result;
    do
        Result = flock(Handle, LOCK_EX | LOCK_NB);
    while (Result != 0 && errno == EINTR);
    if (Result == 0) {
        FHandle = Handle;
        return lrAcquired;
    }
    // Saved before close(), which may change errno.
    FErrorCode = errno;
    close(Handle);
    return FErrorCode == EWOULDBLOCK ? lrHeldElsewhere : lrFailed;
}

void TInstanceLock::Release()
{
    if (FHandle >= 0) {
        close(FHandle);
        FHandle = -1;
    }
}
