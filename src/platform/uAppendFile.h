#pragma once
// A file that several processes append to at once (a log): every append is
// one write() at the file's end, so that the kernel keeps each piece whole.
// Operations that can fail return the errno value, 0 on success.

#include <QString>

#include <cstddef>
#include <cstdint>

class TAppendFile {
public:
    TAppendFile() = default;
    TAppendFile(const TAppendFile&) = delete;
    TAppendFile& operator=(const TAppendFile&) = delete;
    ~TAppendFile() { Close(); }

    // Opens or creates Name (mode 0666 less the umask) for appending.
    int Open(const QString& Name);
    void Close();
    // Opens Name in place of the open file; on failure the open file stays.
    int Reopen(const QString& Name);
    bool Opened() const { return FHandle >= 0; }

    // Size and last-write time (ns since the epoch) of the open file.
    int Status(int64_t& Size, int64_t& WriteTime) const;
    // One write() of all Count bytes at the end of the file. A short write
    // (a signal) has its rest written after it. When the rest fails (a full
    // disk), the part written is cut off again unless another process wrote
    // after it; Torn tells that it stays and the file ends inside it.
    int Append(const void* Data, size_t Count, bool& Torn);
    int Sync();

    // Held by a process while it looks at a new file or moves a large one
    // aside, so that two starting processes do not both do it. Blocks.
    int LockExclusive();
    void Unlock();

    // True when Name no longer names the open file: another process moved it
    // aside (or deleted it) since it was opened.
    bool MovedAway(const QString& Name) const;

private:
    int Flock(int Operation);
    bool StaysTorn(int64_t End, size_t Count);

    int FHandle = -1;
    bool FLockedExclusive = false;
    uint64_t FDevice = 0;
    uint64_t FInode = 0;
};

// Renames Source to Target unless Target exists (then EEXIST); never
// replaces a file, also when another process makes Target at the same time.
int RenameNoReplace(const QString& Source, const QString& Target);
