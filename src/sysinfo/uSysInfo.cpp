/*
 * Fills a TSysInfo record and turns its figures into display text. InitSysInfo comes first: it
 * stores the operating system, the counter's rate and the processor identification, and takes the
 * starting point for the load. GatherSysInfo then renews memory, load and clock on each call, with
 * the load and clock state kept here between calls. The clock is measured just when the processor
 * could be identified, with the buffer index set last. OSToText and CPUToText work from the record
 * handed to them.
 */
#include "sysinfo/uSysInfo.h"

#include "controls/uDTimer.h"
#include "files/uLog.h"
#include "lang/uDictionary.h"
#include "platform/uOSRelease.h"
#include "platform/uThreadPriority.h"
#include "values/uOutputFormat.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <new>

TSysInfo SysInfo;

namespace {

// Whether the processor answered the identification query; without it
// there is no time-stamp counter to measure with.
bool Identified = false;
// Keeps the previous counter and idle readings, so the usage from GatherSysInfo covers the time
// since the last call, whichever record that call filled.
TCPULoad Load;
TClockMeasurement Clock;
// An exponent, not a size: 14 means 2^14 cells of 4 bytes, which is 64 KB.
int32_t BufferIndex = DefaultBufferIndex;

// Writes into the measurement's buffer; 2^22 - 1 of them.
constexpr uint32_t LoopCount = 4194303;
// Divided by the loop's time in seconds this gives CPUPower: a loop of half a second yields
// 33554432.
constexpr int64_t LoopCellSpeed = 16777216;

// The tests run in rising order of the model. Family 6 has no unknown case: model 3 and those from
// 6 up end as "Duron". In family 5 the models without a test, such as 4, give Unknown.
QString AMDName(uint32_t Family, uint32_t Model, const QString& Unknown)
{
    if (Family == 5) {
        if (Model < 4)
            return QStringLiteral("K5");
        if (Model == 6 || Model == 7)
            return QStringLiteral("K6");
        if (Model == 8)
            return QStringLiteral("K6-II");
        if (Model == 9)
            return QStringLiteral("K6-III");
    } else if (Family == 6) {
        if (Model < 3)
            return QStringLiteral("Athlon");
        if (Model == 4 || Model == 5)
            return QStringLiteral("Thunderbird");
        return QStringLiteral("Duron");
    }
    return Unknown;
}

// Families 0 to 3 give an empty text, not Unknown, so CPUName then yields just the maker's name.
// In family 6 the last return takes what the tests leave over: models 2, 4 and 15.
QString IntelName(uint32_t Family, uint32_t Model, const QString& Unknown)
{
    switch (Family) {
    case 0:
    case 1:
    case 2:
    case 3:
        return QString();
    case 4:
        if (Model == 0)
            return QStringLiteral("i486DX");
        if (Model == 3)
            return QStringLiteral("i486DX2");
        if (Model == 8)
            return QStringLiteral("i486DX4");
        break;
    case 5:
        if (Model <= 2 || Model == 7)
            return QStringLiteral("Pentium");
        if (Model == 4 || Model == 8)
            return QStringLiteral("Pentium MMX");
        break;
    case 6:
        if (Model <= 1)
            return QStringLiteral("Pentium Pro");
        if (Model == 3 || Model == 5)
            return QStringLiteral("Pentium II");
        if (Model == 6)
            return QStringLiteral("Celeron");
        if (Model == 7)
            return QStringLiteral("Pentium III");
        if (Model == 8)
            return QStringLiteral("Pentium III E");
        if (Model >= 9 && Model <= 14)
            return QStringLiteral("Pentium 4");
        return QStringLiteral("Dual Core");
    case 15:
        return Model > 5 ? QStringLiteral("Pentium(R) D CPU") : QStringLiteral("Pentium 4");
    }
    return Unknown;
}

QString CPUName(const QByteArray& Vendor, uint32_t Family, uint32_t Model)
{
    const QString Unknown = TranslateText(QStringLiteral("Unknown"));
    if (Vendor == "AuthenticAMD")
        return QStringLiteral("AMD ") + AMDName(Family, Model, Unknown);
    if (Vendor == "GenuineIntel")
        return QStringLiteral("Intel ") + IntelName(Family, Model, Unknown);
    // The keys are compared in full with the twelve-byte vendor text, so the blank at the end of
    // "UMC UMC UMC " belongs to the key. A record that was never identified holds twelve blanks
    // and matches none.
    static const struct {
        const char* Vendor;
        const char* Name;
    } Others[] = {{"CyrixInstead", "Cyrix "}, {"NexGenDriven", "NexGen "}, {"CentaurHauls", "Centaur "},
                  {"RiseRiseRise", "Rise "},  {"UMC UMC UMC ", "UMC "}};
    for (const auto& Other : Others)
        if (Vendor == Other.Vendor)
            return QString::fromLatin1(Other.Name);
    return Unknown;
}

QString Field(const char* Caption, uint32_t Value)
{
    return TranslateText(QString::fromLatin1(Caption)) + u' ' + NumberToText(int64_t(Value), 0, ofDisplay);
}

} // namespace

void InitSysInfo()
{
    const TOSRelease Release = ReadOSRelease();
    SysInfo.OS = TOSVersion();
    SysInfo.OS.PlatformId = VER_PLATFORM_LINUX;
    SysInfo.OS.Name = Release.Name;
    SysInfo.OS.Release = Release.Release;
    SysInfo.PerformanceFrequency = uint32_t(PerformanceFrequency);
    TCPUIdentification Id;
    Identified = ReadCPUIdentification(Id);
    if (Identified)
        SetCPUIdentification(SysInfo, Id);
    SysInfo.CPUUsage = 0;
    Load = TCPULoad();
    // With no earlier reading to compare with, this call computes no load; it stores the readings
    // from which the first GatherSysInfo measures.
    Load.Update(PerformanceCounter(), ProcessorIdleTime(), PerformanceFrequency);
}

// Load and clock are both scaled by Info.PerformanceFrequency, so Info must be a record in which
// that field is filled. The calling thread is held up while the clock loop runs.
void GatherSysInfo(TSysInfo& Info)
{
    ReadMemoryStatus(Info.MS);
    Info.CPUUsage = Load.Update(PerformanceCounter(), ProcessorIdleTime(), Info.PerformanceFrequency);
    if (Identified)
        Clock.Measure(Info, BufferIndex);
}

// A list without a selection reports -1, which becomes a buffer of one cell. The upper limit is
// applied later, in Measure.
void SetClockBufferIndex(int32_t Index) { BufferIndex = std::max(Index, 0); }

// The list starts at 4 bytes, the size of one cell, so a position in it is also the exponent for
// SetClockBufferIndex: position 14 is 2^16 bytes, or 2^14 cells. Changing the first size would
// break that match. Available = 1000 gives seven entries, 4 to 256 bytes.
QStringList BufferSizeTexts(int64_t Available)
{
    QStringList Result;
    // 2^i below half of Available, without losing the odd byte of the half.
    for (int i = 2; i < 30 && (int64_t(2) << i) < Available; ++i)
        Result.append(SizeToText(int64_t(1) << i, ofDisplay));
    return Result;
}

void SetCPUIdentification(TSysInfo& Info, const TCPUIdentification& Id)
{
    Info.CPUStr = Id.Vendor.leftJustified(12, ' ', true);
    Info.CPU = Id.Signature;
    Info.CPU2 = Id.Features;
    // Bits 16 to 23 hold the count: Features of 0x00040800 give 4. A count of 0 is stored as 1.
    const int32_t Logical = int32_t((Id.Features >> 16) & 0xFF);
    Info.LogicalProcessorCount = Logical == 0 ? 1 : Logical;
}

QString OSToText(const TOSVersion& OS)
{
    if (OS.PlatformId == VER_PLATFORM_LINUX)
        return OS.Name + QStringLiteral(" (Build ") + OS.Release + u')';
    QString Name;
    switch (OS.PlatformId) {
    case 0:
        Name = QStringLiteral("Win32");
        break;
    case 1:
        // Version 4.0 is named "95" and 4.10 is named "98".
        Name = QStringLiteral("Windows ") +
            (OS.MajorVersion < 4 || (OS.MajorVersion == 4 && OS.MinorVersion < 10) ? QStringLiteral("95")
                                                                                    : QStringLiteral("98"));
        break;
    case 2:
        if (OS.MajorVersion <= 4)
            Name = QStringLiteral("Windows NT");
        else if (OS.MajorVersion == 5)
            Name = OS.MinorVersion == 0 ? QStringLiteral("Windows 2000") : QStringLiteral("Windows XP");
        else
            Name = OS.MinorVersion == 0 ? QStringLiteral("Windows Vista") : QStringLiteral("Windows 7");
        break;
    case 3:
        Name = QStringLiteral("Windows CE");
        break;
    default:
        // Ids below 4 have their own cases, so the unsigned subtraction cannot wrap; id 4 reads
        // "Unknown System 2".
        Name = QStringLiteral("Unknown System ") + QString::number(OS.PlatformId - 2);
    }
    return Name + QStringLiteral(" (Build ") + QString::number(OS.MajorVersion) + u'.' +
        QString::number(OS.MinorVersion) + u'.' + QString::number(OS.BuildNumber) + u' ' + OS.CSDVersion + u')';
}

// Takes the signature apart into four-bit fields: 0x673 is family 6, model 7, stepping 3, which
// with "GenuineIntel" is named a Pentium III.
QString CPUToText(const TSysInfo& Info)
{
    const uint32_t Family = (Info.CPU >> 8) & 0xF;
    const uint32_t Model = (Info.CPU >> 4) & 0xF;
    const uint32_t Stepping = Info.CPU & 0xF;
    const QString& Separator = NumberFormatSettings.ListSeparator;
    const QString Name = CPUName(Info.CPUStr, Family, Model);
    return Name + (Name.isEmpty() ? QString() : Separator) + Field("Family:", Family) + Separator +
        Field("Model:", Model) + Separator + Field("Stepping:", Stepping) + Separator +
        Field("Cores:", uint32_t(Info.LogicalProcessorCount));
}

// Load is what remains of 10000 after the idle share. With Frequency 1000000, an elapsed 1000000
// ticks (one second) and 2500000 idle units (a quarter of a second), Idle is 2500 and the load
// 7500, or 75%.
int32_t TCPULoad::Update(int64_t Now, std::optional<int64_t> IdleTime, int64_t Frequency)
{
    // A counter that ran backwards restarts the interval: the elapsed time becomes 0, the old load
    // is returned and the new readings are stored.
    if (Now < FPreviousTime)
        FPreviousTime = Now;
    // The stored idle reading stays, so the next successful call measures over the longer
    // interval.
    if (!IdleTime)
        return FLoad;
    // Needs an earlier reading, a counter that advanced (it is the divisor) and an idle time that
    // did not shrink.
    if (FHavePrevious && FPreviousTime < Now && *IdleTime >= FPreviousIdle) {
        // Ten-thousandths of the elapsed time spent idle; long double, since
        // the product overflows 64 bits after a quarter of an hour between
        // readings.
        const long double Idle = std::round(static_cast<long double>(*IdleTime - FPreviousIdle) *
                                            static_cast<long double>(Frequency) /
                                            (1000.0L * static_cast<long double>(Now - FPreviousTime)));
        FLoad = int32_t(std::clamp(10000.0L - Idle, 0.0L, 10000.0L));
    }
    FHavePrevious = true;
    FPreviousTime = Now;
    FPreviousIdle = *IdleTime;
    return FLoad;
}

// Ticks / Frequency is the loop's time in seconds. 3000000 cycles in 1000 ticks at 1000000 per
// second are 3 GHz. The products are formed in long double, as they could overflow 64 bits.
TClockResult ClockFromCounts(int64_t Cycles, int64_t Ticks, int64_t Frequency)
{
    if (Ticks <= 0)
        return {};
    const long double Rate = static_cast<long double>(Frequency);
    const long double Elapsed = static_cast<long double>(Ticks);
    return {std::llround(static_cast<long double>(Cycles) * Rate / Elapsed),
            std::llround(static_cast<long double>(LoopCellSpeed) * Rate / Elapsed)};
}

void TClockMeasurement::Measure(TSysInfo& Info, int32_t CellsLog2)
{
    if (FFailed)
        return;
    try {
        // A power of two lets Mask wrap the index without a division: 2^14 cells give the mask
        // 16383. The clamp keeps the shift defined; a buffer too large to allocate ends in the
        // handler below.
        const size_t Count = size_t(1) << std::clamp(CellsLog2, 0, 62);
        const size_t Mask = Count - 1;
        const std::unique_ptr<uint32_t[]> Cells(new uint32_t[Count]);
        // Volatile, so that the compiler keeps every write of the loop.
        volatile uint32_t* const Cell = Cells.get();
        // Constructed before the first reading and destroyed after the last, so its lifetime
        // covers the whole measurement.
        TRealTimePriority Priority;
        const int64_t StartTicks = PerformanceCounter();
        // The cycle readings lie inside the tick readings, at the start as at the end; keep this
        // nesting, since ClockFromCounts treats both spans as the same time.
        const uint64_t StartCycles = TimeStampCounter();
        for (uint32_t n = LoopCount; n > 0; --n)
            Cell[n & Mask] = n;
        const uint64_t EndCycles = TimeStampCounter();
        const int64_t EndTicks = PerformanceCounter();
        const TClockResult Result =
            ClockFromCounts(int64_t(EndCycles - StartCycles), EndTicks - StartTicks, Info.PerformanceFrequency);
        Info.CPUFrequency = Result.Frequency;
        Info.CPUPower = Result.Power;
    } catch (const std::bad_alloc&) {
        // Zeros mean "not measured" and replace an earlier result; FFailed then stops later calls
        // from trying the allocation again.
        Info.CPUFrequency = 0;
        Info.CPUPower = 0;
        FFailed = true;
        MainLogAdd(QStringLiteral("Clock measurement stopped: no memory for its buffer"), mlWarning);
    }
}
