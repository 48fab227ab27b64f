/*
 * Runs the handler from the dispatcher's aboutToBlock signal and turns its answer into a one-shot
 * timer that bounds the coming wait.
 */
#include "platform/uIdleLoop.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QThread>

TIdleLoop::TIdleLoop(THandler Handler) : FHandler(std::move(Handler))
{
    Q_ASSERT(QCoreApplication::instance() && QThread::currentThread() == QCoreApplication::instance()->thread());
    FWake.setSingleShot(true);
    FWake.setTimerType(Qt::PreciseTimer);
    // A direct connection runs the handler before the loop blocks, so the timer set there already
    // limits this wait.
    connect(QAbstractEventDispatcher::instance(thread()), &QAbstractEventDispatcher::aboutToBlock, this,
            &TIdleLoop::AboutToBlock, Qt::DirectConnection);
}

void TIdleLoop::AboutToBlock()
{
    const int Wait = FHandler();
    if (Wait < 0)
        FWake.stop();
    else
        FWake.start(Wait);
}
