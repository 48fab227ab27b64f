#include "platform/uThreadPriority.h"

#include <pthread.h>
#include <sched.h>

TRealTimePriority::TRealTimePriority()
{
    sched_param Param{};
    if (pthread_getschedparam(pthread_self(), &FPolicy, &Param) != 0)
        return;
    FPriority = Param.sched_priority;
    // The lowest real-time priority is enough to stay ahead of every normal
    // process; a user without the right gets EPERM.
    sched_param Raised{};
    Raised.sched_priority = sched_get_priority_min(SCHED_FIFO);
    FRaised = pthread_setschedparam(pthread_self(), SCHED_FIFO, &Raised) == 0;
}

TRealTimePriority::~TRealTimePriority()
{
    if (!FRaised)
        return;
    sched_param Param{};
    Param.sched_priority = FPriority;
    pthread_setschedparam(pthread_self(), FPolicy, &Param);
}
