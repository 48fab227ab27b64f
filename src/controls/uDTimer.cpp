#include "controls/uDTimer.h"

#include "messages/uMsg.h"
#include "platform/uIdleLoop.h"

#include <QGuiApplication>
#include <QPointer>

#include <limits>

namespace {
TDIdleTimer* SharedIdleTimer = nullptr;

constexpr int64_t F = PerformanceFrequency;
constexpr int64_t MaxTicks = std::numeric_limits<int64_t>::max();
// An event may fire this early, so that a pass that wakes slightly before the
// due time does not wait a whole further cycle.
constexpr int64_t EarlyTicks = (40 * F + 1000) / 2000;
constexpr int MaxWaitMs = 40;

// Division rounded to the nearest integer, halves away from zero (Divisor > 0).
int64_t RoundDiv(int64_t Dividend, int64_t Divisor)
{
    return Dividend >= 0 ? (Dividend + Divisor / 2) / Divisor : -((-Dividend + Divisor / 2) / Divisor);
}

// Per mille of Work in Work + Sleep.
int64_t Share(int64_t Work, int64_t Sleep) { return RoundDiv(1000 * Work, Work + Sleep); }
} // namespace

// ---- TDTimer

TDTimer::TDTimer(QObject* Owner) : QObject(Owner)
{
    UpdatePeriod();
    TDIdleTimer::Acquire()->Add(this);
    TimLeave = PerformanceCounter();
}

TDTimer::~TDTimer()
{
    SharedIdleTimer->Remove(this);
    Stop();
    // Inside a pass, the pass releases the shared object when it ends.
    SharedIdleTimer->ReleaseWhenUnused();
}

void TDTimer::SetActiveOnly(bool Value)
{
    if (FActiveOnly == Value)
        return;
    FActiveOnly = Value;
    if (FActiveOnly && FInitialized && !SharedIdleTimer->ApplicationActive())
        Suspend();
}

void TDTimer::SetEnabled(bool Value)
{
    if (FEnabled == Value)
        return;
    FEnabled = Value;
    if (FEnabled)
        Start();
    else
        Stop();
}

void TDTimer::SetInterval(uint32_t Value)
{
    if (Value < 2)
        Value = 1;
    if (FInterval == Value)
        return;
    FInterval = Value;
    UpdatePeriod();
}

void TDTimer::SetEventStep(TEventStep Value)
{
    if (FEventStep == Value)
        return;
    FEventStep = Value;
    UpdatePeriod();
}

void TDTimer::Loaded()
{
    if (FEnabled)
        Start();
}

void TDTimer::Reset()
{
    FFrameRate = 0;
    FNowFrameRate = 0;
    FOldTime = 0;
    FOldTime2 = 0;
    FLastLeaveTime = PerformanceCounter();
    TotalLags = 0;
    TimerCount = 0;
    Clock = 0;
    ElapsedTime = 0;
    LagCount = 0;
    LagCount2 = 0;
    TimLeave = 0;
    TimSleep = 0;
    TimWork = 0;
    CPUUsage = 0;
    TimWork2 = 0;
    TimSleep2 = 0;
    CPUUsage2 = 0;
}

void TDTimer::DoActivate()
{
    if (FOnActivate)
        FOnActivate(this);
}

void TDTimer::DoDeactivate()
{
    if (FOnDeactivate)
        FOnDeactivate(this);
}

void TDTimer::DoTimer()
{
    if (FOnTimer)
        FOnTimer(this);
}

void TDTimer::Start()
{
    Stop();
    Reset();
    if (!FActiveOnly || SharedIdleTimer->ApplicationActive())
        Resume();
    FInitialized = true;
}

void TDTimer::Stop()
{
    if (FInitialized) {
        Suspend();
        FInitialized = false;
    }
}

void TDTimer::Suspend() { FSuspended = true; }

void TDTimer::Resume()
{
    FOldTime = PerformanceCounter();
    FOldTime2 = FOldTime;
    FSuspended = false;
}

void TDTimer::ApplicationActivated(bool Active)
{
    if (Active) {
        DoActivate();
        if (FInitialized && FActiveOnly)
            Resume();
    } else {
        DoDeactivate();
        if (FInitialized && FActiveOnly)
            Suspend();
    }
}

void TDTimer::UpdatePeriod()
{
    switch (FEventStep) {
    case esInterval:
        FInterval12 = RoundDiv(int64_t(FInterval) * F, 1000);
        break;
    case esFrequency:
        FInterval12 = RoundDiv(F, FInterval);
        break;
    case esCPU:
        FInterval12 = FInterval;
        break;
    }
    if (FInterval12 <= 0)
        FInterval12 = 1;
}

bool TDTimer::Runs() const
{
    return FEnabled && FInitialized && !(FActiveOnly && FSuspended) && !FInHandler;
}

void TDTimer::Step(int64_t& NextDue)
{
    if (!Runs())
        return;
    const int64_t Now = PerformanceCounter();
    TimSleep = Now - TimLeave;
    ElapsedTime = Now - FOldTime;
    if (FEventStep == esCPU) {
        if (FInterval == 0)
            FInterval = 1;
        FInterval12 = (100 * TimWork + FInterval / 2) / FInterval;
        if (FInterval12 < 2)
            FInterval12 = 1;
    }
    int64_t After = Now;
    if (ElapsedTime > 0 && ElapsedTime + EarlyTicks >= FInterval12) {
        QPointer<TDTimer> Alive(this);
        FireEvent(Now);
        // The handler may have freed its own timer.
        if (!Alive)
            return;
        After = TimLeave;
    }
    NextDue = std::min(NextDue, FOldTime + FInterval12 - After);
}

void TDTimer::FireEvent(int64_t Now)
{
    ++FNowFrameRate;
    if (Now - FOldTime2 >= F) {
        const int64_t Span = Now - FOldTime2;
        FFrameRate = Span == 0 ? std::numeric_limits<int32_t>::max()
                               : int32_t(std::min<int64_t>(RoundDiv(int64_t(FNowFrameRate) * F * 1000, Span),
                                                           std::numeric_limits<int32_t>::max()));
        FNowFrameRate = 0;
        FOldTime2 = Now;
    }
    // Missed periods are skipped: one event covers them all and the schedule
    // moves on by whole periods.
    LagCount = uint32_t(std::max<int64_t>(ElapsedTime / FInterval12, 1));
    if (LagCount > 1)
        TotalLags += LagCount - 1;
    FOldTime += int64_t(LagCount) * FInterval12;
    // The clock moves with the schedule; adding the elapsed time as well
    // would count each period about twice.
    Clock += int64_t(LagCount) * FInterval12;
    ElapsedTime = Now - FLastLeaveTime;
    FLastLeaveTime = Now;

    QPointer<TDTimer> Alive(this);
    FInHandler = true;
    try {
        DoTimer();
    } catch (const Exception& E) {
        LogException(E, Alive.data());
    }
    if (!Alive)
        return;
    FInHandler = false;

    const int64_t After = PerformanceCounter();
    TimLeave = After;
    TimWork = After - Now;
    if (TimWork + TimSleep > 0)
        CPUUsage = Share(TimWork, TimSleep);
    TimWork2 += TimWork;
    TimSleep2 += TimSleep;
    if (TimWork2 + TimSleep2 >= F) {
        CPUUsage2 = Share(TimWork2, TimSleep2);
        LagCount2 = TotalLags;
        TotalLags = 0;
        TimWork2 = 0;
        TimSleep2 = 0;
    }
    ++TimerCount;
}

// ---- TDIdleTimer

TDIdleTimer* IdleTimer() { return SharedIdleTimer; }

TDIdleTimer::TDIdleTimer() : FLastIdleEnd(PerformanceCounter())
{
    auto* Application = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    if (Application) {
        FApplicationActive = QGuiApplication::applicationState() == Qt::ApplicationActive;
        connect(Application, &QGuiApplication::applicationStateChanged, this, &TDIdleTimer::ApplicationStateChanged);
    } else {
        // Without a GUI there is no activation to follow.
        FApplicationActive = true;
    }
    FIdleLoop = std::make_unique<TIdleLoop>([this] { return IdlePass(); });
}

TDIdleTimer::~TDIdleTimer() = default;

TDIdleTimer* TDIdleTimer::Acquire()
{
    if (!SharedIdleTimer)
        SharedIdleTimer = new TDIdleTimer;
    return SharedIdleTimer;
}

void TDIdleTimer::Add(TDTimer* Timer) { FTimers.push_back(Timer); }

void TDIdleTimer::Remove(TDTimer* Timer) { std::erase(FTimers, Timer); }

void TDIdleTimer::ReleaseWhenUnused()
{
    if (FTimers.empty() && FPassDepth == 0) {
        SharedIdleTimer = nullptr;
        delete this;
    }
}

void TDIdleTimer::ReleaseAfterPass()
{
    if (FTimers.empty() && FPassDepth == 0 && SharedIdleTimer == this) {
        // The idle loop is still on the stack; a later timer gets a new object.
        SharedIdleTimer = nullptr;
        deleteLater();
    }
}

void TDIdleTimer::ApplicationStateChanged(Qt::ApplicationState State)
{
    const bool Active = State == Qt::ApplicationActive;
    if (Active == FApplicationActive)
        return;
    FApplicationActive = Active;
    for (size_t i = 0; i < FTimers.size(); ++i)
        FTimers[i]->ApplicationActivated(Active);
}

int TDIdleTimer::IdlePass()
{
    ++FPassDepth;
    int64_t NextDue = MaxTicks;
    const int64_t T0 = PerformanceCounter();
    const int64_t IdleSleep = T0 - FLastIdleEnd;
    // By index: a handler may create or free timers while the list is walked.
    for (size_t i = 0; i < FTimers.size(); ++i)
        FTimers[i]->Step(NextDue);
    const int64_t T1 = PerformanceCounter();
    FLastIdleEnd = T1;
    const int64_t IdleWork = T1 - T0;
    if (IdleWork + IdleSleep > 0)
        FIdleCPUUsage = Share(IdleWork, IdleSleep);
    FIdleWork2 += IdleWork;
    FIdleSleep2 += IdleSleep;
    if (FIdleWork2 + FIdleSleep2 >= F) {
        FIdleCPUUsage2 = Share(FIdleWork2, FIdleSleep2);
        FIdleWork2 = 0;
        FIdleSleep2 = 0;
    }
    --FPassDepth;

    int Wait = -1;
    if (NextDue != MaxTicks) {
        // Half the time to the next event, so that the wait ends in time even
        // when the wake-up is late; short waits are not worth a sleep.
        const int64_t Ms = 500 * NextDue / F;
        Wait = Ms >= 2 ? int(std::min<int64_t>(Ms, MaxWaitMs)) : 0;
    }
    // The last timer went while this pass ran.
    ReleaseAfterPass();
    return Wait;
}
