#pragma once
// The framework's timer: every timer is stepped from the application's idle
// processing against the high-resolution counter, skips the periods it missed
// and can run only while the application is active.

#include "platform/uClock.h"

#include <QObject>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class TIdleLoop;

enum TEventStep : uint8_t { esInterval, esFrequency, esCPU };

class TDTimer;
using TDTimerEvent = std::function<void(TDTimer* Sender)>;
using TNotifyEvent = std::function<void(QObject* Sender)>;

class TDTimer : public QObject {
    Q_OBJECT
public:
    explicit TDTimer(QObject* Owner = nullptr);
    ~TDTimer() override;

    bool ActiveOnly() const { return FActiveOnly; }
    void SetActiveOnly(bool Value);
    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool Value);
    uint32_t Interval() const { return FInterval; }
    void SetInterval(uint32_t Value);
    TEventStep EventStep() const { return FEventStep; }
    void SetEventStep(TEventStep Value);
    // Events per 1000 seconds over the last full second.
    int32_t FrameRate() const { return FFrameRate; }

    void SetOnTimer(TDTimerEvent Value) { FOnTimer = std::move(Value); }
    void SetOnActivate(TNotifyEvent Value) { FOnActivate = std::move(Value); }
    void SetOnDeactivate(TNotifyEvent Value) { FOnDeactivate = std::move(Value); }

    // Starts the timer once its owner has set its properties (when Enabled).
    void Loaded();
    void Reset();

    // Statistics, all times in counter ticks.
    uint32_t TotalLags = 0;   // periods skipped since the last statistics second
    uint32_t TimerCount = 0;  // events since the start
    int64_t Clock = 0;
    int64_t ElapsedTime = 0;  // inside OnTimer: ticks since the previous event
    uint32_t LagCount = 0;    // periods covered by the current event
    uint32_t LagCount2 = 0;   // periods skipped over the last statistics second
    int64_t TimLeave = 0;     // when the last handler returned
    int64_t TimSleep = 0;     // from the last handler's return to the current event
    int64_t TimWork = 0;      // run time of the last handler
    int64_t CPUUsage = 0;     // per mille of the last cycle spent in the handler
    int64_t TimWork2 = 0;
    int64_t TimSleep2 = 0;
    int64_t CPUUsage2 = 0;    // per mille of the last statistics second

protected:
    virtual void DoActivate();
    virtual void DoDeactivate();
    virtual void DoTimer();

private:
    friend class TDIdleTimer;

    void Start();
    void Stop();
    void Suspend();
    void Resume();
    void ApplicationActivated(bool Active);
    void UpdatePeriod();
    bool Runs() const;
    // Fires the event when it is due and lowers NextDue to the ticks left
    // until the following one.
    void Step(int64_t& NextDue);
    void FireEvent(int64_t Now);

    bool FActiveOnly = false;
    bool FEnabled = true;
    // A timer that was never started does not run, whatever the application's state.
    bool FSuspended = true;
    int32_t FFrameRate = 0;
    bool FInitialized = false;
    TEventStep FEventStep = esInterval;
    uint32_t FInterval = 1000;
    int64_t FInterval12 = 0;
    int32_t FNowFrameRate = 0;
    int64_t FOldTime = 0;
    int64_t FOldTime2 = 0;
    TNotifyEvent FOnActivate;
    TNotifyEvent FOnDeactivate;
    TDTimerEvent FOnTimer;
    int64_t FLastLeaveTime = 0;
    // Its handler runs: a modal window opened by the handler must not step it again.
    bool FInHandler = false;
};

// Serves all timers from the idle processing of the GUI thread; exists while
// at least one timer exists.
class TDIdleTimer : public QObject {
    Q_OBJECT
public:
    const std::vector<TDTimer*>& Timers() const { return FTimers; }
    bool ApplicationActive() const { return FApplicationActive; }
    // Tells the timers that the application became active or inactive.
    void ApplicationStateChanged(Qt::ApplicationState State);
    // Steps every timer; returns how many milliseconds the event loop may
    // wait, or -1 when no timer runs and it may wait for events.
    int IdlePass();

    // Idle statistics: work share per mille of the last pass cycle and of the
    // last full second.
    int64_t IdleCPUUsage() const { return FIdleCPUUsage; }
    int64_t IdleCPUUsage2() const { return FIdleCPUUsage2; }

private:
    friend class TDTimer;
    TDIdleTimer();
    ~TDIdleTimer() override;
    static TDIdleTimer* Acquire();
    void Add(TDTimer* Timer);
    void Remove(TDTimer* Timer);
    void ReleaseWhenUnused();
    void ReleaseAfterPass();

    std::vector<TDTimer*> FTimers;
    bool FApplicationActive = false;
    // Nested passes happen when a handler opens a modal window; the object
    // must outlive every pass that runs.
    int FPassDepth = 0;
    int64_t FLastIdleEnd = 0;
    int64_t FIdleCPUUsage = 0;
    int64_t FIdleWork2 = 0;
    int64_t FIdleSleep2 = 0;
    int64_t FIdleCPUUsage2 = 0;
    std::unique_ptr<TIdleLoop> FIdleLoop;
};

// The shared idle timer, or nullptr while no timer exists.
TDIdleTimer* IdleTimer();
