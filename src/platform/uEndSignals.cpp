/*
 * Carries a signal from its handler to the event loop through a pipe: OnSignal writes a byte, the
 * notifier wakes, and its slot empties the pipe before calling EndHandler. Signals that arrive
 * before the pipe is emptied share one call. The signal actions are set last, once pipe and
 * notifier exist.
 */
#include "platform/uEndSignals.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace {
int SignalPipe[2] = {-1, -1};
std::function<void()> EndHandler;

void OnSignal(int)
{
    // The interrupted code may be about to read errno, which write can change.
    const int SavedErrno = errno;
    const char Byte = 1;
    // A full pipe already holds a request; nothing is lost by dropping this one.
    [[maybe_unused]] const ssize_t Written = write(SignalPipe[1], &Byte, 1);
    errno = SavedErrno;
}

void Drain()
{
    char Buffer[64];
    // The pipe does not block, so reading it empty ends the loop.
    while (read(SignalPipe[0], Buffer, sizeof Buffer) > 0) {
    }
}

bool OpenPipe()
{
    return SignalPipe[0] >= 0 || pipe2(SignalPipe, O_CLOEXEC | O_NONBLOCK) == 0;
}
} // namespace

void HandleEndSignals(std::function<void()> Handler)
{
    EndHandler = std::move(Handler);
    static QSocketNotifier* Notifier = nullptr;
    if (Notifier || !OpenPipe())
        return;
    // Lives as long as the application object, which delivers its events.
    Notifier = new QSocketNotifier(SignalPipe[0], QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(Notifier, &QSocketNotifier::activated, [] {
        Drain();
        if (EndHandler)
            EndHandler();
    });
    QObject::connect(Notifier, &QObject::destroyed, [] { Notifier = nullptr; });
    struct sigaction Action = {};
    Action.sa_handler = OnSignal;
    sigemptyset(&Action.sa_mask);
    Action.sa_flags = SA_RESTART;
    for (const int Signal : {SIGTERM, SIGINT, SIGHUP})
        sigaction(Signal, &Action, nullptr);
}
