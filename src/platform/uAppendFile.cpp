#include "platform/uAppendFile.h"

#include "platform/uFileCalls.h"
#include "platform/uPosixFile.h"

#include <QFile>

#include <cerrno>
#include <utility>
#include <cstdio>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

int TAppendFile::Open(const QString& Name)
{
    Close();
    int Handle;
    do
        Handle = open(QFile::encodeName(Name).constData(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
    while (Handle < 0 && errno == EINTR);
    if (Handle < 0)
        return LastError();
    // Asking the descriptor, not the name, ties both numbers to the opened file even if it is
    // renamed meanwhile.
    struct stat Status;
    if (fstat(Handle, &Status) != 0) {
        const int Error = LastError();
        close(Handle);
        return Error;
    }
    FHandle = Handle;
    FDevice = Status.st_dev;
    FInode = Status.st_ino;
    return 0;
}

int TAppendFile::Reopen(const QString& Name)
{
    TAppendFile Current;
    if (const int Error = Current.Open(Name))
        return Error;
    Close();
    // Close has set FHandle to -1, so the swap leaves Current nothing to close in its destructor.
    std::swap(FHandle, Current.FHandle);
    FDevice = Current.FDevice;
    FInode = Current.FInode;
    return 0;
}

void TAppendFile::Close()
{
    if (FHandle < 0)
        return;
    close(FHandle);
    FHandle = -1;
    FLockedExclusive = false;
}

int TAppendFile::Status(int64_t& Size, int64_t& WriteTime) const
{
    struct stat Status;
    if (fstat(FHandle, &Status) != 0)
        return LastError();
    Size = Status.st_size;
    WriteTime = int64_t(Status.st_mtim.tv_sec) * 1000000000 + Status.st_mtim.tv_nsec;
    return 0;
}

int TAppendFile::Append(const void* Data, size_t Count, bool& Torn)
{
    size_t Done;
    const int Error = WriteAll(Count, Done, [&](size_t From) {
        return int64_t(write(FHandle, static_cast<const char*>(Data) + From, Count - From));
    });
    Torn = false;
    if (Error != 0 && Done > 0) {
        // Under the lock that a starting process holds while it looks at
        // the size. Appends take no lock (it would cost more than the
        // write): one landing between the look at the size and the cut
        // would need the full disk to have room again in that moment.
        const int64_t End = lseek(FHandle, 0, SEEK_CUR);
        const bool Locked = !FLockedExclusive && Flock(LOCK_EX) == 0;
        Torn = StaysTorn(End, Done);
        if (Locked)
            Flock(LOCK_UN);
    }
    return Error;
}

// Cuts off the Count bytes before End, which ended the file; true when they
// still end it. After another process's entry they stay, inside a line
// that its entry ends.
bool TAppendFile::StaysTorn(int64_t End, size_t Count)
{
    struct stat Status;
    if (End < 0 || fstat(FHandle, &Status) != 0)
        return true;
    if (Status.st_size != End)
        return false;
    return FileCalls.FTruncate(FHandle, off_t(End - int64_t(Count))) != 0;
}

int TAppendFile::Sync() { return fsync(FHandle) == 0 ? 0 : LastError(); }

int TAppendFile::Flock(int Operation)
{
    int Result;
    do
        Result = flock(FHandle, Operation);
    while (Result != 0 && errno == EINTR);
    return Result == 0 ? 0 : LastError();
}

int TAppendFile::LockExclusive()
{
    const int Error = Flock(LOCK_EX);
    FLockedExclusive = Error == 0;
    return Error;
}

void TAppendFile::Unlock()
{
    FLockedExclusive = false;
    if (FHandle >= 0)
        flock(FHandle, LOCK_UN);
}

bool TAppendFile::MovedAway(const QString& Name) const
{
    struct stat Status;
    // Any failure of stat counts as moved, not only a missing name.
    if (stat(QFile::encodeName(Name).constData(), &Status) != 0)
        return true;
    return Status.st_dev != FDevice || Status.st_ino != FInode;
}

int RenameNoReplace(const QString& Source, const QString& Target)
{
    const QByteArray From = QFile::encodeName(Source);
    const QByteArray To = QFile::encodeName(Target);
    if (renameat2(AT_FDCWD, From.constData(), AT_FDCWD, To.constData(), RENAME_NOREPLACE) == 0)
        return 0;
    // Other errors, EEXIST among them, go straight back without trying the link.
    if (errno != EINVAL && errno != ENOSYS)
        return LastError();
    // A file system without the flag: a new link fails when Target exists.
    if (link(From.constData(), To.constData()) != 0)
        return LastError();
    // Target already names the file here, so a failing unlink leaves both names.
    return unlink(From.constData()) == 0 ? 0 : LastError();
}
