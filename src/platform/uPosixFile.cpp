/*
 * Wraps descriptor calls so that each failure comes back as an errno value. The calls that tests
 * may need to fail go through the FileCalls table, the others straight to the system. Reads and
 * writes carry their own offset and leave the descriptor's file position alone; only HandleSeek
 * moves it.
 */
#include "platform/uPosixFile.h"

#include "platform/uFileCalls.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// Never returns 0, so a failed call cannot be mistaken for success. Call it before anything else
// can change errno.
int LastError() { return errno != 0 ? errno : EIO; }

namespace {
int AccessFlags(TAccess Access)
{
    switch (Access) {
    case TAccess::Read: return O_RDONLY;
    case TAccess::Write: return O_WRONLY;
    case TAccess::ReadWrite: break;
    }
    return O_RDWR;
}

// F_SETLK does not wait: a conflicting lock held by another process fails at once. A Count of 0
// reaches to the end of the file, however far it grows. These locks belong to the process, so
// closing any of its descriptors for the file drops them.
int SetLock(THandle Handle, short Type, int64_t From, int64_t Count)
{
    struct flock Lock = {};
    Lock.l_type = Type;
    Lock.l_whence = SEEK_SET;
    Lock.l_start = off_t(From);
    Lock.l_len = off_t(Count);
    return fcntl(Handle, F_SETLK, &Lock) == 0 ? 0 : LastError();
}
} // namespace

int HandleOpen(const QString& Name, TAccess Access, bool Create, THandle& Handle)
{
    int Flags = AccessFlags(Access) | O_CLOEXEC;
    if (Create)
        Flags |= O_CREAT;
    // A signal can interrupt the open before it yields a descriptor, so it is repeated.
    do
        Handle = FileCalls.Open(QFile::encodeName(Name).constData(), Flags, 0666);
    while (Handle < 0 && errno == EINTR);
    return Handle >= 0 ? 0 : LastError();
}

// close() must not be repeated after EINTR: the descriptor is gone either way.
int HandleClose(THandle Handle) { return close(Handle) == 0 || errno == EINTR ? 0 : LastError(); }

int HandleRead(THandle Handle, void* Buffer, size_t Count, int64_t Offset, size_t& Done)
{
    Done = 0;
    while (Done < Count) {
        // A short read continues where it stopped: after 3000 of 8192 bytes at offset 100, the
        // next asks for 5192 at 3100.
        const ssize_t Got = FileCalls.PRead(Handle, static_cast<char*>(Buffer) + Done, Count - Done, off_t(Offset + int64_t(Done)));
        if (Got < 0) {
            if (errno == EINTR)
                continue;
            return LastError();
        }
        // The end of the file is no error; the caller sees it as Done < Count.
        if (Got == 0)
            break;
        Done += size_t(Got);
    }
    return 0;
}

int HandleWrite(THandle Handle, const void* Buffer, size_t Count, int64_t Offset, size_t& Done)
{
    return WriteAll(Count, Done, [&](size_t From) {
        return int64_t(FileCalls.PWrite(Handle, static_cast<const char*>(Buffer) + From, Count - From,
                                        off_t(Offset + int64_t(From))));
    });
}

int HandleSeek(THandle Handle, int64_t Offset)
{
    return lseek(Handle, off_t(Offset), SEEK_SET) >= 0 ? 0 : LastError();
}

int HandleSize(THandle Handle, int64_t& Size)
{
    struct stat Status;
    if (fstat(Handle, &Status) != 0) {
        Size = -1;
        return LastError();
    }
    Size = Status.st_size;
    return 0;
}

int HandleTruncate(THandle Handle, int64_t Size)
{
    int Result;
    do
        Result = FileCalls.FTruncate(Handle, off_t(Size));
    while (Result != 0 && errno == EINTR);
    return Result == 0 ? 0 : LastError();
}

int HandleSync(THandle Handle) { return FileCalls.FSync(Handle) == 0 ? 0 : LastError(); }

int HandleTouch(THandle Handle)
{
    // The first entry is the access time, left as it is; the second is the write time.
    const struct timespec Times[2] = {{0, UTIME_OMIT}, {0, UTIME_NOW}};
    return futimens(Handle, Times) == 0 ? 0 : LastError();
}

int HandleLock(THandle Handle, int64_t From, int64_t Count, bool Exclusive)
{
    return SetLock(Handle, Exclusive ? F_WRLCK : F_RDLCK, From, Count);
}

int HandleUnLock(THandle Handle, int64_t From, int64_t Count) { return SetLock(Handle, F_UNLCK, From, Count); }

void HandleSequentialHint(THandle Handle) { posix_fadvise(Handle, 0, 0, POSIX_FADV_SEQUENTIAL); }
