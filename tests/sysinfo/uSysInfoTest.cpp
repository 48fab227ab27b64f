/*
 * Feeds fixed records, processor signatures and /proc texts to the system information functions,
 * so that most expected texts and figures do not depend on the machine. Record and Processor build
 * those inputs; tests whose texts contain formatted numbers hold a TScopedNumberFormat while they
 * run. TCPULoad and TClockMeasurement keep state from call to call, so the order of the calls in
 * their tests is part of what is checked. The last two tests measure the machine they run on and
 * therefore check mostly signs and bounds.
 */
#include "platform/uOSRelease.h"
#include "platform/uSystemStatus.h"
#include "sysinfo/uSysInfo.h"

#include "support/OutputFormatSettings.h"

#include <gtest/gtest.h>

namespace {

// Leaves Name and Release at their defaults: the texts of these records come from the numbers and
// the service pack alone.
TOSVersion Record(uint32_t PlatformId, uint32_t Major, uint32_t Minor, uint32_t Build, const char* ServicePack)
{
    TOSVersion OS;
    OS.PlatformId = PlatformId;
    OS.MajorVersion = Major;
    OS.MinorVersion = Minor;
    OS.BuildNumber = Build;
    OS.CSDVersion = QString::fromLatin1(ServicePack);
    return OS;
}

TEST(SysInfo, OSToTextNamesEachRecord)
{
    // This record sets no version numbers, because a Linux text is put together from Name and
    // Release.
    TOSVersion Linux;
    Linux.PlatformId = VER_PLATFORM_LINUX;
    Linux.Name = QStringLiteral("Debian GNU/Linux 12 (bookworm)");
    Linux.Release = QStringLiteral("6.1.0-18-amd64");
    struct TCase {
        TOSVersion OS;
        const char* Expected;
    };
    // With platform 2 the name follows from major and minor: 5.1 gives XP, 5.0 gives 2000. An
    // empty service pack still leaves its separating space, hence "3.10.0 )". The last record has
    // the Linux form, with the release in place of the three numbers.
    const TCase Cases[] = {
        {Record(2, 5, 1, 2600, "Service Pack 3"), "Windows XP (Build 5.1.2600 Service Pack 3)"},
        {Record(2, 5, 0, 2195, "Service Pack 4"), "Windows 2000 (Build 5.0.2195 Service Pack 4)"},
        {Record(2, 6, 0, 6002, "Service Pack 2"), "Windows Vista (Build 6.0.6002 Service Pack 2)"},
        {Record(2, 6, 1, 7601, "Service Pack 1"), "Windows 7 (Build 6.1.7601 Service Pack 1)"},
        {Record(2, 4, 0, 1381, "Service Pack 6"), "Windows NT (Build 4.0.1381 Service Pack 6)"},
        {Record(1, 4, 0, 950, "B"), "Windows 95 (Build 4.0.950 B)"},
        {Record(1, 4, 10, 2222, "A"), "Windows 98 (Build 4.10.2222 A)"},
        {Record(0, 3, 10, 0, ""), "Win32 (Build 3.10.0 )"},
        {Record(3, 4, 2, 0, ""), "Windows CE (Build 4.2.0 )"},
        {Record(7, 1, 2, 3, "x"), "Unknown System 5 (Build 1.2.3 x)"},
        {Linux, "Debian GNU/Linux 12 (bookworm) (Build 6.1.0-18-amd64)"},
    };
    for (const TCase& Case : Cases)
        EXPECT_EQ(OSToText(Case.OS), QString::fromUtf8(Case.Expected));
}

TEST(SysInfo, PrettyNameLosesItsShellQuoting)
{
    // The NAME line before it also ends in "NAME=" but must not be taken for the wanted key.
    EXPECT_EQ(ParsePrettyName("NAME=\"Debian\"\nPRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\nID=debian\n"),
              "Debian GNU/Linux 12 (bookworm)");
    // As in a shell, two single quotes in a row close one quoted piece and open the next, so It''s
    // becomes Its. Double quotes inside single ones are ordinary characters and stay.
    EXPECT_EQ(ParsePrettyName("PRETTY_NAME='It''s \"x\"'"), "Its \"x\"");
    EXPECT_EQ(ParsePrettyName("PRETTY_NAME=\"A \\\"B\\\" \\\\ C\""), "A \"B\" \\ C");
    EXPECT_EQ(ParsePrettyName("PRETTY_NAME=Plain"), "Plain");
    // A text without the key gives an empty name, not the value of NAME.
    EXPECT_EQ(ParsePrettyName("NAME=Debian\n"), "");
}

// Goes through SetCPUIdentification, so the derived fields such as CPUStr and
// LogicalProcessorCount are filled as well. Features of 0 carry no processor count.
TSysInfo Processor(const char* Vendor, uint32_t Signature, uint32_t Features = 0)
{
    TSysInfo Info;
    SetCPUIdentification(Info, {Vendor, Signature, Features});
    return Info;
}

TEST(SysInfo, ProcessorTextOfAFixedRecord)
{
    // Holds the number format fixed while the test runs, so that the expected texts do not follow
    // other settings.
    const TScopedNumberFormat Format{PlainSettings()};
    // Family 6, model 15, stepping 11; two logical processors.
    const TSysInfo Info = Processor("GenuineIntel", 0x6FB, 0x00020800);
    EXPECT_EQ(Info.CPUStr, "GenuineIntel");
    EXPECT_EQ(Info.CPU2, 0x00020800u);
    // The count sits in bits 16 to 23 of the feature word: 0x00020800 shifted right by 16 is 2.
    // CPU2 keeps the whole word.
    EXPECT_EQ(Info.LogicalProcessorCount, 2);
    EXPECT_EQ(CPUToText(Info), "Intel Dual Core;Family: 6;Model: 15;Stepping: 11;Cores: 2");

    // A short vendor text is padded to twelve characters; no count means one.
    const TSysInfo Odd = Processor("Odd", 0x52C);
    EXPECT_EQ(Odd.CPUStr, "Odd         ");
    EXPECT_EQ(Odd.LogicalProcessorCount, 1);
    // An unknown vendor loses only the name; 0x52C is still split by its hex digits into family 5,
    // model 2 and stepping 12.
    EXPECT_EQ(CPUToText(Odd), "Unknown;Family: 5;Model: 2;Stepping: 12;Cores: 1");
}

TEST(SysInfo, ProcessorNamesBySignature)
{
    const TScopedNumberFormat Format{PlainSettings()};
    struct TCase {
        const char* Vendor;
        uint32_t Family;
        uint32_t Model;
        const char* Name;
    };
    // The models lie on both sides of each change of name: AMD family 5 has K5 at 3, nothing known
    // at 4 and K6 at 6. Intel family 3 and the vendors at the end have no model names, so their
    // texts stop after the vendor and a space.
    const TCase Cases[] = {
        {"AuthenticAMD", 5, 0, "AMD K5"},
        {"AuthenticAMD", 5, 3, "AMD K5"},
        {"AuthenticAMD", 5, 4, "AMD Unknown"},
        {"AuthenticAMD", 5, 6, "AMD K6"},
        {"AuthenticAMD", 5, 7, "AMD K6"},
        {"AuthenticAMD", 5, 8, "AMD K6-II"},
        {"AuthenticAMD", 5, 9, "AMD K6-III"},
        {"AuthenticAMD", 5, 10, "AMD Unknown"},
        {"AuthenticAMD", 6, 2, "AMD Athlon"},
        {"AuthenticAMD", 6, 3, "AMD Duron"},
        {"AuthenticAMD", 6, 4, "AMD Thunderbird"},
        {"AuthenticAMD", 6, 5, "AMD Thunderbird"},
        {"AuthenticAMD", 6, 15, "AMD Duron"},
        {"AuthenticAMD", 15, 1, "AMD Unknown"},
        {"GenuineIntel", 3, 0, "Intel "},
        {"GenuineIntel", 4, 0, "Intel i486DX"},
        {"GenuineIntel", 4, 3, "Intel i486DX2"},
        {"GenuineIntel", 4, 8, "Intel i486DX4"},
        {"GenuineIntel", 4, 1, "Intel Unknown"},
        {"GenuineIntel", 5, 2, "Intel Pentium"},
        {"GenuineIntel", 5, 7, "Intel Pentium"},
        {"GenuineIntel", 5, 8, "Intel Pentium MMX"},
        {"GenuineIntel", 5, 3, "Intel Unknown"},
        {"GenuineIntel", 6, 1, "Intel Pentium Pro"},
        {"GenuineIntel", 6, 5, "Intel Pentium II"},
        {"GenuineIntel", 6, 6, "Intel Celeron"},
        {"GenuineIntel", 6, 7, "Intel Pentium III"},
        {"GenuineIntel", 6, 8, "Intel Pentium III E"},
        {"GenuineIntel", 6, 9, "Intel Pentium 4"},
        {"GenuineIntel", 6, 14, "Intel Pentium 4"},
        {"GenuineIntel", 15, 5, "Intel Pentium 4"},
        {"GenuineIntel", 15, 6, "Intel Pentium(R) D CPU"},
        {"GenuineIntel", 7, 0, "Intel Unknown"},
        {"CyrixInstead", 5, 2, "Cyrix "},
        {"NexGenDriven", 5, 0, "NexGen "},
        {"CentaurHauls", 6, 9, "Centaur "},
        {"RiseRiseRise", 5, 0, "Rise "},
        {"UMC UMC UMC ", 4, 1, "UMC "},
    };
    for (const TCase& Case : Cases) {
        // Puts the signature together with stepping 0: family 5, model 8 gives 0x580. Each part
        // has four bits, so a family or model above 15 in the table would spill into its
        // neighbour.
        const QString Text = CPUToText(Processor(Case.Vendor, (Case.Family << 8) | (Case.Model << 4)));
        // Compares only the part before the first ";", which is the name; the numbers after it are
        // covered by the test above.
        EXPECT_EQ(Text.section(u';', 0, 0), QString::fromLatin1(Case.Name)) << Case.Vendor << ' ' << Case.Family
                                                                             << '/' << Case.Model;
    }
}

// Two CPUs; times in ticks of 1/100 s: user nice system idle iowait ...
const QByteArray StatAt0 = "cpu  5000 0 3000 80000 2000 0 100 0 0 0\n"
                           "cpu0 2500 0 1500 40000 1000 0 50 0 0 0\n"
                           "cpu1 2500 0 1500 40000 1000 0 50 0 0 0\n"
                           "intr 123 0 0\nctxt 4567\nbtime 1700000000\n";
// One second later: together 150 ticks more idle or waiting, 0.75 s per CPU.
const QByteArray StatAt1 = "cpu  5040 0 3010 80120 2030 0 100 0 0 0\n"
                           "cpu0 2520 0 1505 40060 1015 0 50 0 0 0\n"
                           "cpu1 2520 0 1505 40060 1015 0 50 0 0 0\n"
                           "intr 130 0 0\nctxt 4600\nbtime 1700000000\n";

// The "cpu" line sums all processors, so its idle and waiting ticks are divided by the number of
// "cpuN" lines. At 100 ticks a second one tick is 10 ms, or 100,000 units of 100 ns.
TEST(SysInfo, IdleTimeOfTheAverageProcessor)
{
    // (80000 + 2000) ticks over two CPUs, in 100-ns units.
    EXPECT_EQ(ParseProcessorIdleTime(StatAt0, 100), int64_t(41000) * 100'000);
    // Old kernels have no iowait column; a single CPU counts once.
    EXPECT_EQ(ParseProcessorIdleTime("cpu 1 2 3 400\ncpu0 1 2 3 400\n", 100), int64_t(400) * 100'000);
    // The line of a single processor does not stand in for the missing sum. The next text stops
    // after three columns, before the idle time in the fourth. Both give no value rather than 0,
    // which would read as a real idle time.
    EXPECT_EQ(ParseProcessorIdleTime("intr 1\ncpu0 1 2 3 4 5\n", 100), std::nullopt);
    EXPECT_EQ(ParseProcessorIdleTime("cpu 1 2 3\n", 100), std::nullopt);
    EXPECT_EQ(ParseProcessorIdleTime("", 100), std::nullopt);
}

TEST(SysInfo, LoadFromTwoReadingsOfProcStat)
{
    // Counter ticks per second, so 5 * F is the instant at five seconds.
    constexpr int64_t F = 1'000'000'000;
    TCPULoad Load;
    // The first reading is the baseline.
    EXPECT_EQ(Load.Update(5 * F, ParseProcessorIdleTime(StatAt0, 100), F), 0);
    // The average idle time grows from 41000 to 41075 ticks, 0.75 s within one second. The
    // remaining quarter is load, given in hundredths of a percent: 2500.
    EXPECT_EQ(Load.Update(6 * F, ParseProcessorIdleTime(StatAt1, 100), F), 2500);
}

TEST(SysInfo, LoadKeepsTheLastValueWhenNothingNewCanBeComputed)
{
    constexpr int64_t F = 1'000'000'000;
    constexpr int64_t Second = 10'000'000; // of idle time
    struct TStep {
        const char* Why;
        int64_t Now;
        std::optional<int64_t> Idle;
        int32_t Expected;
    };
    // One TCPULoad runs through all steps, so each depends on those before it. Half a second idle
    // in two gives 7500. A reading that went back keeps the old load but becomes the new baseline:
    // from 40 s at 104 to 42 s at 105 is two idle seconds in one, clamped to 0. The last step
    // spans 3600 s; multiplying its counter ticks by the idle units of a second would give 3.6e19,
    // more than 64 bits hold.
    const TStep Steps[] = {
        {"baseline", 100 * F, 50 * Second, 0},
        {"a quarter idle", 102 * F, 50 * Second + Second / 2, 7500},
        {"no reading", 103 * F, std::nullopt, 7500},
        {"idle time went back", 104 * F, 40 * Second, 7500},
        {"more idle than elapsed clamps to no load", 105 * F, 42 * Second, 0},
        {"fully busy", 106 * F, 42 * Second, 10000},
        {"the same instant", 106 * F, 42 * Second, 10000},
        {"the counter went back", 50 * F, 43 * Second, 10000},
        {"measured from there", 52 * F, 44 * Second, 5000},
        {"an hour later, half idle", 3652 * F, 44 * Second + 1800 * Second, 5000},
    };
    TCPULoad Load;
    for (const TStep& Step : Steps)
        EXPECT_EQ(Load.Update(Step.Now, Step.Idle, F), Step.Expected) << Step.Why;
}

TEST(SysInfo, MemoryFromProcMeminfo)
{
    TMemoryStatus Status;
    ASSERT_TRUE(ParseMemInfo("MemTotal:        2048000 kB\nMemFree:          100000 kB\n"
                             "MemAvailable:     1024000 kB\nSwapTotal:        512000 kB\n"
                             "SwapFree:          12000 kB\nCommitLimit:     1536000 kB\n"
                             "Committed_AS:    1000000 kB\n",
                             Status));
    // The kB of /proc/meminfo are 1024 bytes; the LL keeps the products in 64 bits.
    EXPECT_EQ(Status.TotalPhys, 2048000 * 1024LL);
    // Comes from MemAvailable, not from the much smaller MemFree.
    EXPECT_EQ(Status.AvailPhys, 1024000 * 1024LL);
    // The commit charge against its limit, not the swap space.
    EXPECT_EQ(Status.TotalPageFile, 1536000 * 1024LL);
    // 1536000 kB limit less 1000000 kB committed.
    EXPECT_EQ(Status.AvailPageFile, 536000 * 1024LL);

    // Without swap, and with more committed than the limit (overcommit).
    ASSERT_TRUE(ParseMemInfo("MemTotal:       24678060 kB\nMemAvailable:   20000000 kB\n"
                             "SwapTotal:             0 kB\nSwapFree:              0 kB\n"
                             "CommitLimit:    12339028 kB\nCommitted_AS:   13677832 kB\n",
                             Status));
    EXPECT_EQ(Status.TotalPageFile, 12339028 * 1024LL);
    // Here the free part is negative, 12339028 - 13677832 = -1338804 kB. It is kept that way, so
    // that total less free still gives the true commitment.
    EXPECT_EQ(Status.TotalPageFile - Status.AvailPageFile, 13677832 * 1024LL);

    // Without the available memory the status stays as it was.
    TMemoryStatus Kept;
    // A marker value that shows whether the failed call wrote to the status.
    Kept.TotalPhys = 7;
    EXPECT_FALSE(ParseMemInfo("MemTotal:        2048000 kB\nMemFree:          100000 kB\n", Kept));
    EXPECT_EQ(Kept.TotalPhys, 7);
}

TEST(SysInfo, BufferSizesUpToHalfTheAvailableMemory)
{
    const TScopedNumberFormat Format{PlainSettings()};
    const QStringList Sizes = BufferSizeTexts(int64_t(1) << 30);
    // The sizes double from 4 bytes (2^2) to 256 MiB (2^28), which makes 27. Half of 1 GiB is 512
    // MiB, and a size has to stay below the half, so 512 MiB itself is missing.
    ASSERT_EQ(Sizes.size(), 27);
    EXPECT_EQ(Sizes.first(), "4 bytes");
    // Entry i is 2^(i+2) bytes, so DefaultBufferIndex has to be 14; a change at the start of the
    // list would shift the default.
    EXPECT_EQ(Sizes[DefaultBufferIndex], "64 KiB");
    EXPECT_EQ(Sizes.last(), "256 MiB");
    // One byte over an exact half still admits the size below it.
    EXPECT_EQ(BufferSizeTexts((int64_t(1) << 29) + 1).last(), "256 MiB");
    // Never above 512 MiB, however much memory is free.
    EXPECT_EQ(BufferSizeTexts(int64_t(1) << 40).last(), "512 MiB");
    // Half of 8 is 4, and the smallest size is not below it, so the list can be empty.
    EXPECT_TRUE(BufferSizeTexts(8).isEmpty());
}

TEST(SysInfo, ClockFromTheCounts)
{
    constexpr int64_t F = 1'000'000'000;
    // 10 ms for 30 million cycles: 3 GHz; the loop runs 100 times a second.
    const TClockResult Result = ClockFromCounts(30'000'000, 10'000'000, F);
    // 10,000,000 counter ticks at F per second are 0.01 s, and 30,000,000 cycles in that time make
    // 3,000,000,000 a second.
    EXPECT_EQ(Result.Frequency, 3'000'000'000);
    // The 100 runs a second times 2^24 (16,777,216).
    EXPECT_EQ(Result.Power, 1'677'721'600);
    // No elapsed time, or a counter that went back, gives zeros instead of a division by zero or a
    // negative clock.
    for (const int64_t Ticks : {int64_t(0), int64_t(-5)}) {
        const TClockResult None = ClockFromCounts(30'000'000, Ticks, F);
        EXPECT_EQ(None.Frequency, 0);
        EXPECT_EQ(None.Power, 0);
    }
}

TEST(SysInfo, ClockMeasurementStopsForGoodAfterAFailure)
{
    TSysInfo Info;
    // Set by hand, because this test does not call InitSysInfo.
    Info.PerformanceFrequency = 1'000'000'000;
    TClockMeasurement Clock;
#if defined(__x86_64__) || defined(__i386__)
    // Measured before the failure, so that the zeros checked further down are known to replace
    // real figures.
    Clock.Measure(Info, 10);
    EXPECT_GT(Info.CPUFrequency, 0);
    EXPECT_GT(Info.CPUPower, 0);
#endif
    // A buffer that no address space holds.
    Clock.Measure(Info, 62);
    EXPECT_TRUE(Clock.Failed());
    // The failure clears the figures of the earlier measurement, so no stale clock is left in
    // Info.
    EXPECT_EQ(Info.CPUFrequency, 0);
    EXPECT_EQ(Info.CPUPower, 0);
    // The size that worked before now yields nothing: the failure stays with the Clock object, not
    // with the buffer size.
    Clock.Measure(Info, 10);
    EXPECT_EQ(Info.CPUFrequency, 0);
}

TEST(SysInfo, GathersThisMachinesFigures)
{
    InitSysInfo();
    // Gathers into a copy that starts from what InitSysInfo left in the shared record.
    TSysInfo Info = SysInfo;
    GatherSysInfo(Info);
    EXPECT_EQ(Info.OS.PlatformId, VER_PLATFORM_LINUX);
    EXPECT_FALSE(Info.OS.Name.isEmpty());
    EXPECT_FALSE(Info.OS.Release.isEmpty());
    EXPECT_EQ(Info.PerformanceFrequency, 1'000'000'000u);
    EXPECT_GT(Info.MS.TotalPhys, 0);
    EXPECT_GT(Info.MS.AvailPhys, 0);
    EXPECT_LE(Info.MS.AvailPhys, Info.MS.TotalPhys);
    // The load is in hundredths of a percent, so 10000 is the top of its range.
    EXPECT_GE(Info.CPUUsage, 0);
    EXPECT_LE(Info.CPUUsage, 10000);
#if defined(__x86_64__) || defined(__i386__)
    // Twelve blanks are what an empty vendor text would be padded to, so they would mean that the
    // processor was not identified.
    EXPECT_NE(Info.CPUStr, QByteArray(12, ' '));
    EXPECT_GE(Info.LogicalProcessorCount, 1);
    EXPECT_GT(Info.CPUFrequency, 0);
#endif
}

} // namespace
