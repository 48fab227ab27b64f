#pragma once
// The system calls through which files are written, in one table that tests
// can swap to make a call fail (a full disk on the Nth write, a folder where
// no new file can be made or none deleted). The program never changes it.

#include <sys/types.h>

struct TFileCalls {
    int (*Open)(const char* Name, int Flags, mode_t Mode);
    ssize_t (*PRead)(int Handle, void* Buffer, size_t Count, off_t Offset);
    ssize_t (*PWrite)(int Handle, const void* Buffer, size_t Count, off_t Offset);
    int (*FTruncate)(int Handle, off_t Size);
    int (*FSync)(int Handle);
    int (*Rename)(const char* Source, const char* Target);
    int (*MkOsTemp)(char* Template, int Flags);
    int (*Unlink)(const char* Name);
};

// The calls every file operation uses.
extern TFileCalls FileCalls;
// The system's own calls.
extern const TFileCalls SystemFileCalls;
