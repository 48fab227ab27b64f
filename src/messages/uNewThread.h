#pragma once
// A thread that runs one procedure in the background and frees itself.

#include <QThread>

#include <functional>

using TExecuteProcedure = std::function<void(QThread* ANewThread)>;

class TNewThread : public QThread {
    Q_OBJECT
public:
    // Frees itself when the thread has ended; nobody joins it.
    TNewThread();

    TExecuteProcedure ExecuteProcedure;

protected:
    void run() override;
};

// Runs Proc on a new thread of its own.
void RunInNewThread(TExecuteProcedure Proc);
