#pragma once
// The processor's idle time and the memory status, from the kernel's /proc
// files.

#include <QByteArrayView>

#include <cstdint>
#include <optional>

// The idle time (idle and waiting for input or output) of the average
// processor since boot, in 100-ns units; none when /proc/stat has no "cpu"
// line.
std::optional<int64_t> ProcessorIdleTime();
// The same from the text of /proc/stat, whose times count TicksPerSecond.
std::optional<int64_t> ParseProcessorIdleTime(QByteArrayView ProcStat, int64_t TicksPerSecond);

// Byte counts.
struct TMemoryStatus {
    int64_t TotalPhys = 0;
    int64_t AvailPhys = 0;
    // The commit limit and what is left of it, below 0 when more is
    // committed than the limit (the kernel overcommits).
    int64_t TotalPageFile = 0;
    int64_t AvailPageFile = 0;
    // The process's address-space limit; INT64_MAX when there is none.
    int64_t AddressSpaceLimit = INT64_MAX;
};

// False (and Status unchanged) when /proc/meminfo cannot be read.
bool ReadMemoryStatus(TMemoryStatus& Status);
// Fills the memory fields from the text of /proc/meminfo; false when the
// physical memory lines are missing.
bool ParseMemInfo(QByteArrayView MemInfo, TMemoryStatus& Status);
