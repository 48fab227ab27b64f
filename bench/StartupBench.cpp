// Starts "Tarvin -Exit", a bare Qt program that shows one window and quits,
// and one that shows the main window's widgets in plain Qt, taking turns, on
// the offscreen platform. Tarvin runs as on any day after the first: its
// configuration folder exists, the version check is not due and the splash
// window is off. Prints for each the best wall-clock time of the runs, the
// worst, the best processor time (user and system, less disturbed by a busy
// machine) and the smallest peak resident memory, the ratios of Tarvin's bests
// to either yardstick, and those of the plain Qt widgets to the bare window.
// The bare window loads fontconfig too, only at its end (Qt's font database
// reads the font configuration when it is destroyed), so the plain widgets
// are the yardstick of the program's own cost.
//
// Usage: StartupBench [runs], 5 by default.

#include "BenchSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <fcntl.h>
#include <spawn.h>
#include <unistd.h>
#include <sys/wait.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {
struct TProgram {
    const char* Name;
    std::string Path;
    std::vector<std::string> Arguments;
    double Best = 1e9;
    double Worst = 0;
    double BestCpu = 1e9;
    long PeakKiB = LONG_MAX;
};

std::vector<char*> PointersTo(std::vector<std::string>& Texts)
{
    std::vector<char*> Pointers;
    for (std::string& Text : Texts)
        Pointers.push_back(Text.data());
    Pointers.push_back(nullptr);
    return Pointers;
}

// One run, timed from the spawn to the reaped end; the child's own resource
// record gives its processor time and peak memory.
bool Run(TProgram& Program, std::vector<std::string>& Environment)
{
    std::vector<std::string> Arguments{Program.Path};
    Arguments.insert(Arguments.end(), Program.Arguments.begin(), Program.Arguments.end());
    std::vector<char*> Argv = PointersTo(Arguments);
    std::vector<char*> Envp = PointersTo(Environment);
    // Qt's warnings on the console would mix with the figures.
    posix_spawn_file_actions_t Quiet;
    posix_spawn_file_actions_init(&Quiet);
    posix_spawn_file_actions_addopen(&Quiet, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    const auto Start = TBenchClock::now();
    pid_t Child = 0;
    const int Spawned = posix_spawn(&Child, Program.Path.c_str(), &Quiet, nullptr, Argv.data(), Envp.data());
    posix_spawn_file_actions_destroy(&Quiet);
    if (Spawned != 0) {
        std::fprintf(stderr, "%s can't be started.\n", Program.Name);
        return false;
    }
    int Status = 0;
    rusage Usage{};
    if (wait4(Child, &Status, 0, &Usage) != Child || !WIFEXITED(Status) || WEXITSTATUS(Status) != 0) {
        std::fprintf(stderr, "%s did not end normally.\n", Program.Name);
        return false;
    }
    const double Time = MillisecondsSince(Start);
    Program.Best = std::min(Program.Best, Time);
    Program.Worst = std::max(Program.Worst, Time);
    Program.BestCpu = std::min(Program.BestCpu, CpuMilliseconds(Usage));
    Program.PeakKiB = std::min(Program.PeakKiB, Usage.ru_maxrss);
    return true;
}

void PrintRatios(const char* Label, const TProgram& Measured, const TProgram& Yardstick, const char* TimeGoal,
                 const char* MemoryGoal)
{
    std::printf("  %stime ratio %.2f%s, processor ratio %.2f, peak memory ratio %.2f%s\n", Label,
                Measured.Best / Yardstick.Best, TimeGoal, Measured.BestCpu / Yardstick.BestCpu,
                double(Measured.PeakKiB) / double(Yardstick.PeakKiB), MemoryGoal);
}

// A home of its own, with the configuration of an earlier run.
std::vector<std::string> PrepareHome(const QString& Home)
{
    QProcessEnvironment Environment = QProcessEnvironment::systemEnvironment();
    Environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    Environment.insert(QStringLiteral("HOME"), Home);
    Environment.insert(QStringLiteral("XDG_CONFIG_HOME"), Home + QStringLiteral("/config"));
    Environment.insert(QStringLiteral("XDG_DATA_HOME"), Home + QStringLiteral("/data"));
    Environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), Home + QStringLiteral("/runtime"));
    Environment.insert(QStringLiteral("TMPDIR"), Home + QStringLiteral("/tmp"));
    const QString Config = Home + QStringLiteral("/config/Velkor/Tarvin");
    QDir().mkpath(Config);
    QDir().mkpath(Home + QStringLiteral("/tmp"));
    QDir().mkpath(Home + QStringLiteral("/runtime"));
    QFile::setPermissions(Home + QStringLiteral("/runtime"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QFile Ini(Config + QStringLiteral("/Tarvin.ini"));
    if (Ini.open(QIODevice::WriteOnly))
        Ini.write("[Global Options]\nAutomaticallyCheckForUpdate=0\nShowSplashScreenWhenApplicationStarts=0\n");
    std::vector<std::string> Result;
    for (const QString& Entry : Environment.toStringList())
        Result.push_back(Entry.toStdString());
    return Result;
}
} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication Application(argc, argv);
    const int Runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    QTemporaryDir Home;
    std::vector<std::string> Environment = PrepareHome(Home.path());
    TProgram Programs[] = {
        {"Tarvin -Exit", TARVIN_PROGRAM, {"-Exit"}},
        {"bare Qt window", TARVIN_BARE_PROGRAM, {}},
        {"same widgets", TARVIN_WIDGETS_PROGRAM, {}},
    };
    // Once each untimed: the files they read come into the page cache, and
    // Tarvin's first run leaves what later runs find.
    for (TProgram& Program : Programs)
        if (!Run(Program, Environment))
            return 1;
    for (TProgram& Program : Programs)
        Program = TProgram{Program.Name, Program.Path, Program.Arguments};
    for (int Round = 0; Round < Runs; ++Round)
        for (TProgram& Program : Programs)
            if (!Run(Program, Environment))
                return 1;
    std::printf("Start and end, best of %d alternating runs\n", Runs);
    for (const TProgram& Program : Programs)
        std::printf("  %-15s %6.1f ms (worst %6.1f ms, spread %3.0f%%); processor %6.1f ms; peak memory %6.1f MiB\n",
                    Program.Name, Program.Best, Program.Worst, (Program.Worst / Program.Best - 1) * 100,
                    Program.BestCpu, double(Program.PeakKiB) / 1024);
    PrintRatios("", Programs[0], Programs[1], " (goal 1.15)", " (goal 1.2)");
    PrintRatios("against the same widgets in plain Qt: ", Programs[0], Programs[2], " (goal 1.05)", "");
    // What the window's text costs beyond the fontconfig set-up that the
    // bare window pays at its end: the fonts of the font database and the
    // first font.
    PrintRatios("the same widgets against the bare window: ", Programs[2], Programs[1], "", "");
    return 0;
}
