#include "messages/uNewThread.h"

#include "messages/uMsg.h"

TNewThread::TNewThread() { connect(this, &QThread::finished, this, &QObject::deleteLater); }

void TNewThread::run()
{
    // An exception leaving a thread would end the program; the framework's
    // own are logged like those of any handler.
    try {
        if (ExecuteProcedure)
            ExecuteProcedure(this);
    } catch (const Exception& E) {
        LogException(E, this);
    }
}

void RunInNewThread(TExecuteProcedure Proc)
{
    auto* Thread = new TNewThread;
    Thread->ExecuteProcedure = std::move(Proc);
    Thread->start();
}
