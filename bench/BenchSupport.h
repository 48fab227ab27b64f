#pragma once
// Timing shared by the benchmark programs.

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

using TBenchClock = std::chrono::steady_clock;

inline double MillisecondsSince(TBenchClock::time_point Start)
{
    return std::chrono::duration<double, std::milli>(TBenchClock::now() - Start).count();
}

// The best of Runs timed runs, in milliseconds, after one untimed run that
// warms the caches and whatever is made on first use: the machine may be
// shared, and the best run is the one it disturbed least.
inline double Best(int Runs, const std::function<void()>& Operation)
{
    Operation();
    double Result = 1e9;
    for (int Run = 0; Run < Runs; ++Run) {
        const auto Start = TBenchClock::now();
        Operation();
        Result = std::min(Result, MillisecondsSince(Start));
    }
    return Result;
}

// An operation to time, and what prepares each run of it, untimed.
struct TTimed {
    const char* Name;
    std::function<void()> Run;
    std::function<void()> Before = {};
};

inline double TimeOnce(const TTimed& Timed)
{
    if (Timed.Before)
        Timed.Before();
    const auto Start = TBenchClock::now();
    Timed.Run();
    return MillisecondsSince(Start);
}

// The best and the worst of a series of runs, in milliseconds.
struct TRunTimes {
    double Best = 1e12;
    double Worst = 0;
    void Add(double Ms)
    {
        Best = std::min(Best, Ms);
        Worst = std::max(Worst, Ms);
    }
    double SpreadPercent() const { return 100.0 * (Worst - Best) / Best; }
};

// Runs the two in turns, so that both meet the same load of a shared
// machine, after one untimed run of each; prints the best of each with the
// spread of its runs and the ratio of the bests, and returns that ratio.
inline double Compare(int Runs, const TTimed& Ours, const TTimed& Other)
{
    TimeOnce(Ours);
    TimeOnce(Other);
    TRunTimes OursTimes, OtherTimes;
    for (int Run = 0; Run < Runs; ++Run) {
        OursTimes.Add(TimeOnce(Ours));
        OtherTimes.Add(TimeOnce(Other));
    }
    const double Ratio = OursTimes.Best / OtherTimes.Best;
    std::printf("%-36s %9.2f ms (+%3.0f%%)   %-36s %9.2f ms (+%3.0f%%)   ratio %5.2f\n", Ours.Name, OursTimes.Best,
                OursTimes.SpreadPercent(), Other.Name, OtherTimes.Best, OtherTimes.SpreadPercent(), Ratio);
    std::fflush(stdout);
    return Ratio;
}

// User and system time of a resource usage record, in milliseconds.
inline double CpuMilliseconds(const rusage& Usage)
{
    const auto Ms = [](const timeval& Time) { return double(Time.tv_sec) * 1000.0 + double(Time.tv_usec) / 1000.0; };
    return Ms(Usage.ru_utime) + Ms(Usage.ru_stime);
}

inline double ProcessCpuMilliseconds()
{
    rusage Usage{};
    getrusage(RUSAGE_SELF, &Usage);
    return CpuMilliseconds(Usage);
}

// The drawing benchmarks print their figures once more on a screen of two
// device pixels per logical one, as large in logical pixels as the usual
// offscreen screen: the program starts itself again on such a screen, which
// prints its own lines, and waits for it. Nothing happens in that second run.
inline void RunAgainAtRatio2(char* argv[])
{
    if (std::getenv("TARVIN_BENCH_RATIO2"))
        return;
    char Folder[] = "/tmp/TarvinBenchXXXXXX";
    if (!mkdtemp(Folder))
        return;
    const std::string Config = std::string(Folder) + "/ratio2.json";
    if (std::FILE* File = std::fopen(Config.c_str(), "w")) {
        std::fputs(R"({"screens": [{"name": "Ratio2", "x": 0, "y": 0, "width": 1600, "height": 1200,)"
                   R"( "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 2}]})",
                   File);
        std::fclose(File);
    }
    setenv("TARVIN_BENCH_RATIO2", "1", 1);
    setenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + Config).c_str(), 1);
    std::printf("\n--- the same at device pixel ratio 2 ---\n");
    std::fflush(stdout);
    pid_t Child = 0;
    if (posix_spawn(&Child, "/proc/self/exe", nullptr, nullptr, argv, environ) == 0)
        waitpid(Child, nullptr, 0);
    std::remove(Config.c_str());
    rmdir(Folder);
}
