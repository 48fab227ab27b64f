// Starts "Tarvin -Exit" and a bare Qt program that shows one window and
// quits, taking turns, on the offscreen platform. Tarvin runs as on any day
// after the first: its configuration folder exists, and the version check is
// not due. Prints for each the best wall-clock time of the runs, the worst,
// the best processor time (user and system, less disturbed by a busy
// machine), and the ratios of the bests.
//
// Usage: StartupBench [runs], 5 by default.

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {
struct TProgram {
    const char* Name;
    QString Path;
    QStringList Arguments;
    double Best = 1e9;
    double Worst = 0;
    double BestCpu = 1e9;
};

double ChildrenCpuSeconds()
{
    rusage Usage{};
    getrusage(RUSAGE_CHILDREN, &Usage);
    const auto Seconds = [](const timeval& Time) { return double(Time.tv_sec) + Time.tv_usec / 1e6; };
    return Seconds(Usage.ru_utime) + Seconds(Usage.ru_stime);
}

bool Run(TProgram& Program, const QProcessEnvironment& Environment)
{
    QProcess Process;
    Process.setProcessEnvironment(Environment);
    Process.setProcessChannelMode(QProcess::ForwardedChannels);
    const double CpuBefore = ChildrenCpuSeconds();
    QElapsedTimer Timer;
    Timer.start();
    Process.start(Program.Path, Program.Arguments);
    if (!Process.waitForFinished(60000) || Process.exitStatus() != QProcess::NormalExit || Process.exitCode() != 0) {
        std::fprintf(stderr, "%s did not end normally.\n", Program.Name);
        return false;
    }
    const double Time = Timer.nsecsElapsed() / 1e9;
    Program.Best = std::min(Program.Best, Time);
    Program.Worst = std::max(Program.Worst, Time);
    Program.BestCpu = std::min(Program.BestCpu, ChildrenCpuSeconds() - CpuBefore);
    return true;
}

// A home of its own, with the configuration of an earlier run.
QProcessEnvironment PrepareHome(const QString& Home)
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
        Ini.write("[Global Options]\nAutomaticallyCheckForUpdate=0\n");
    return Environment;
}
} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication Application(argc, argv);
    const int Runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    QTemporaryDir Home;
    const QProcessEnvironment Environment = PrepareHome(Home.path());
    TProgram Programs[] = {
        {"Tarvin -Exit", QStringLiteral(TARVIN_PROGRAM), {QStringLiteral("-Exit")}},
        {"bare Qt window", QStringLiteral(TARVIN_BARE_PROGRAM), {}},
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
        std::printf("  %-15s %6.1f ms (worst %6.1f ms, spread %3.0f%%); processor %6.1f ms\n", Program.Name,
                    Program.Best * 1e3, Program.Worst * 1e3, (Program.Worst / Program.Best - 1) * 100,
                    Program.BestCpu * 1e3);
    std::printf("  ratio %.2f, processor ratio %.2f (goal 1.15)\n", Programs[0].Best / Programs[1].Best,
                Programs[0].BestCpu / Programs[1].BestCpu);
    return 0;
}
