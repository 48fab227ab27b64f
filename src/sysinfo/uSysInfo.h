#pragma once
// A small picture of the machine: operating system, processor, processor
// load, a measured processor clock, the counter's rate and the memory status.

#include "platform/uProcessor.h"
#include "platform/uSystemStatus.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

// The operating system's version record. A Linux record carries only the
// distribution's name and the kernel release.
struct TOSVersion {
    uint32_t PlatformId = 0;
    uint32_t MajorVersion = 0;
    uint32_t MinorVersion = 0;
    uint32_t BuildNumber = 0;
    QString CSDVersion; // the service pack text
    QString Name;
    QString Release;
};

// The platform id of a Linux record, which no older record uses.
constexpr uint32_t VER_PLATFORM_LINUX = 0x100;

struct TSysInfo {
    uint32_t CPU = 0;  // stepping in bits 0 to 3, model 4 to 7, family 8 to 11
    uint32_t CPU2 = 0; // brand, logical processor count, local interrupt controller
    QByteArray CPUStr = QByteArray(12, ' ');
    int32_t LogicalProcessorCount = 1;
    int64_t CPUFrequency = 0; // measured clock in Hz; 0 when not measured
    int64_t CPUPower = 0;     // speed of the fixed memory loop; 0 when not measured
    uint32_t PerformanceFrequency = 0;
    int32_t CPUUsage = 0; // hundredths of a percent, 0 to 10000
    TMemoryStatus MS;
    TOSVersion OS;
};

// The program's record.
extern TSysInfo SysInfo;

// Reads the operating system, the counter's rate, the processor
// identification and a first load reading as the baseline.
void InitSysInfo();

// Refreshes the memory status, the processor load and the clock measurement.
void GatherSysInfo(TSysInfo& Info);

// The buffer of the clock measurement has 2^Index 32-bit cells; the window
// sets it from its size list.
constexpr int32_t DefaultBufferIndex = 14;
void SetClockBufferIndex(int32_t Index);

// The sizes offered for that buffer: 2^i bytes for i = 2, 3, ... while i < 30
// and 2^i is below half of Available.
QStringList BufferSizeTexts(int64_t Available);

void SetCPUIdentification(TSysInfo& Info, const TCPUIdentification& Id);

QString OSToText(const TOSVersion& OS);
// The processor's name, family, model, stepping and logical processors.
QString CPUToText(const TSysInfo& Info);

// The processor load from successive idle-time readings.
class TCPULoad {
public:
    // Now: the high-resolution counter, which runs at Frequency; IdleTime:
    // the idle time in 100-ns units, none when it could not be read. Gives
    // the load in hundredths of a percent, the last one when nothing new can
    // be computed.
    int32_t Update(int64_t Now, std::optional<int64_t> IdleTime, int64_t Frequency);

private:
    bool FHavePrevious = false;
    int64_t FPreviousTime = 0;
    int64_t FPreviousIdle = 0;
    int32_t FLoad = 0;
};

struct TClockResult {
    int64_t Frequency = 0;
    int64_t Power = 0;
};
// The results of a measurement whose loop took Cycles of the time-stamp
// counter and Ticks of the high-resolution counter (which runs at
// Frequency); zeros when the counter did not advance.
TClockResult ClockFromCounts(int64_t Cycles, int64_t Ticks, int64_t Frequency);

// Times a fixed memory loop against the time-stamp counter, until it fails
// once.
class TClockMeasurement {
public:
    // Sets Info's CPUFrequency and CPUPower, with a buffer of 2^CellsLog2
    // cells; a failure sets both to 0 and ends measuring for this object.
    void Measure(TSysInfo& Info, int32_t CellsLog2);
    bool Failed() const { return FFailed; }

private:
    bool FFailed = false;
};
