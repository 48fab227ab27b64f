// Processor time of an idle second of the event loop: without a running timer
// the GUI thread blocks; with a 40 ms timer it wakes only around the events.

#include "BenchSupport.h"
#include "controls/uDTimer.h"

#include <QApplication>
#include <QTimer>

#include <cstdio>

namespace {
struct TUsage {
    double CpuMs;
    long Wakeups;
};

TUsage Usage()
{
    rusage Now{};
    getrusage(RUSAGE_SELF, &Now);
    return {CpuMilliseconds(Now), Now.ru_nvcsw + Now.ru_nivcsw};
}

void MeasureIdleSecond(const char* Case)
{
    const TUsage Before = Usage();
    QTimer::singleShot(1000, qApp, &QCoreApplication::quit);
    QApplication::exec();
    const TUsage After = Usage();
    std::printf("%-24s %7.2f ms CPU, %5ld context switches\n", Case, After.CpuMs - Before.CpuMs,
                After.Wakeups - Before.Wakeups);
}
} // namespace

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication Application(argc, argv);
    // Settle start-up work before measuring.
    MeasureIdleSecond("warm-up");
    MeasureIdleSecond("no timer");
    {
        TDTimer Timer;
        Timer.SetInterval(40);
        int Events = 0;
        Timer.SetOnTimer([&](TDTimer*) { ++Events; });
        Timer.Loaded();
        MeasureIdleSecond("40 ms timer");
        std::printf("%-24s %7d events\n", "", Events);
    }
    MeasureIdleSecond("no timer again");
    return 0;
}
