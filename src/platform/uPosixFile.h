#pragma once
// Open files on Linux: thin wrappers over the POSIX calls that report the
// errno value of a failing call (0 on success) instead of setting errno.

#include <QString>

#include <cerrno>
#include <cstddef>
#include <cstdint>

using THandle = int;
constexpr THandle InvalidHandle = -1;

// The block in which files are read, written, copied and compared: large
// enough that the cost of each call vanishes.
constexpr int64_t FileBlockSize = 131072;

// The errno value of the call that just failed; EIO where it set none.
int LastError();

// Calls Put until Count bytes are written: Put(Done) writes from byte Done on
// and returns what write() returns. An interrupted call is repeated; one that
// writes nothing means a full disk. Done tells how far it got. (A template:
// it runs for every log entry, where a std::function would allocate.)
template <class TPut>
int WriteAll(size_t Count, size_t& Done, TPut&& Put)
{
    Done = 0;
    while (Done < Count) {
        const int64_t Written = Put(Done);
        if (Written < 0) {
            if (errno == EINTR)
                continue;
            return LastError();
        }
        if (Written == 0)
            return ENOSPC;
        Done += size_t(Written);
    }
    return 0;
}

enum class TAccess : uint8_t { Read, Write, ReadWrite };

// Opens Name; creates it (mode 0666 less the umask) when Create is true.
int HandleOpen(const QString& Name, TAccess Access, bool Create, THandle& Handle);
int HandleClose(THandle Handle);
// Transfer at an absolute offset, repeated until Count bytes moved, the end of
// the file was reached (reading) or the call failed; Done tells how far it got.
int HandleRead(THandle Handle, void* Buffer, size_t Count, int64_t Offset, size_t& Done);
int HandleWrite(THandle Handle, const void* Buffer, size_t Count, int64_t Offset, size_t& Done);
int HandleSeek(THandle Handle, int64_t Offset);
int HandleSize(THandle Handle, int64_t& Size);
int HandleTruncate(THandle Handle, int64_t Size);
int HandleSync(THandle Handle);
// Sets the last-write time to now.
int HandleTouch(THandle Handle);
int HandleLock(THandle Handle, int64_t From, int64_t Count, bool Exclusive);
int HandleUnLock(THandle Handle, int64_t From, int64_t Count);
void HandleSequentialHint(THandle Handle);
