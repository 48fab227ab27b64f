#include "controls/uDTimer.h"

#include "messages/uTypes.h"

#include <QEventLoop>
#include <QPointer>
#include <QTimer>

#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>

namespace {

using namespace std::chrono_literals;

constexpr int64_t Ms = PerformanceFrequency / 1000;

// A started timer that counts its events.
struct TCountingTimer {
    explicit TCountingTimer(uint32_t Interval, TEventStep Step = esInterval, bool ActiveOnly = false)
    {
        Timer->SetInterval(Interval);
        Timer->SetEventStep(Step);
        Timer->SetActiveOnly(ActiveOnly);
        Timer->SetOnTimer([this](TDTimer*) { ++Events; });
        Timer->Loaded();
    }
    std::unique_ptr<TDTimer> Timer = std::make_unique<TDTimer>();
    int Events = 0;
};

struct TPeriodCase {
    TEventStep Step;
    uint32_t Interval;
};

class TimerPeriodTest : public testing::TestWithParam<TPeriodCase> {};

// Both cases have a period of 40 ms: events follow the schedule of whole
// periods, never earlier than 20 ms before their slot, and late ones are
// counted as lags.
TEST_P(TimerPeriodTest, EventsFollowTheSchedule)
{
    TDTimer Timer;
    Timer.SetInterval(GetParam().Interval);
    Timer.SetEventStep(GetParam().Step);
    std::vector<int64_t> Times;
    int64_t Periods = 0;
    Timer.SetOnTimer([&](TDTimer* Sender) {
        Times.push_back(PerformanceCounter());
        if (Times.size() > 1)
            Periods += Sender->LagCount;
    });
    Timer.Loaded();
    ASSERT_TRUE(RunUntil([&] { return Times.size() >= 11; }));
    const int64_t Span = Times[10] - Times[0];
    EXPECT_GE(Span, 10 * 40 * Ms - 60 * Ms);
    EXPECT_LT(std::abs(Span - Periods * 40 * Ms), 60 * Ms) << "span " << Span / Ms << " ms, periods " << Periods;
    EXPECT_EQ(Timer.TimerCount, Times.size());
}

INSTANTIATE_TEST_SUITE_P(FortyMilliseconds, TimerPeriodTest,
                         testing::Values(TPeriodCase{esFrequency, 25}, TPeriodCase{esInterval, 40}));

TEST(TimerTest, BlockedLoopGivesOneEventCoveringTheMissedPeriods)
{
    TDTimer Timer;
    Timer.SetInterval(40);
    struct TEvent {
        uint32_t LagCount;
        uint32_t TotalLags;
    };
    std::vector<TEvent> Events;
    Timer.SetOnTimer([&](TDTimer* Sender) {
        Events.push_back({Sender->LagCount, Sender->TotalLags});
        if (Events.size() == 3)
            std::this_thread::sleep_for(1s);
    });
    Timer.Loaded();
    ASSERT_TRUE(RunUntil([&] { return Events.size() >= 5; }));
    // The second of blocking is one event with about 25 periods; 24 of them
    // are lags. The handler's second ended a statistics second before it.
    EXPECT_GE(Events[3].LagCount, 24u);
    EXPECT_LE(Events[3].LagCount, 28u);
    EXPECT_EQ(Events[3].TotalLags, Events[3].LagCount - 1);
    // The schedule goes on from the last skipped slot.
    EXPECT_LT(Events[4].LagCount, 5u);
}

TEST(TimerTest, ActiveOnlyTimerPausesWhileTheApplicationIsInactive)
{
    TCountingTimer Clock(40);
    TDIdleTimer* Idle = IdleTimer();
    ASSERT_NE(Idle, nullptr);
    Idle->ApplicationStateChanged(Qt::ApplicationInactive);

    TCountingTimer Animation(40, esInterval, true);
    int Activations = 0;
    int Deactivations = 0;
    Animation.Timer->SetOnActivate([&](QObject*) { ++Activations; });
    Animation.Timer->SetOnDeactivate([&](QObject*) { ++Deactivations; });
    // Started while inactive: held back.
    ASSERT_TRUE(RunUntil([&] { return Clock.Events >= 5; }));
    EXPECT_EQ(Animation.Events, 0);

    Idle->ApplicationStateChanged(Qt::ApplicationActive);
    EXPECT_EQ(Activations, 1);
    ASSERT_TRUE(RunUntil([&] { return Animation.Events >= 3; }));

    Idle->ApplicationStateChanged(Qt::ApplicationInactive);
    EXPECT_EQ(Deactivations, 1);
    const int Paused = Animation.Events;
    const int ClockBefore = Clock.Events;
    ASSERT_TRUE(RunUntil([&] { return Clock.Events >= ClockBefore + 10; }));
    EXPECT_EQ(Animation.Events, Paused);

    // The schedule restarts on activation: no event for the paused periods.
    Idle->ApplicationStateChanged(Qt::ApplicationActive);
    ASSERT_TRUE(RunUntil([&] { return Animation.Events > Paused; }));
    EXPECT_LT(Animation.Timer->LagCount, 5u);
    EXPECT_EQ(Animation.Timer->TotalLags + Animation.Timer->LagCount2, 0u);
}

TEST(TimerTest, HandlerExceptionIsLoggedAndTheTimerGoesOn)
{
    TDTimer Timer;
    Timer.SetInterval(10);
    int Calls = 0;
    Timer.SetOnTimer([&](TDTimer*) {
        if (++Calls == 1)
            throw Exception(QStringLiteral("handler failed"));
    });
    Timer.Loaded();
    ASSERT_TRUE(RunUntil([&] { return Calls >= 3; }));
    EXPECT_EQ(Timer.TimerCount, uint32_t(Calls));
}

TEST(TimerTest, DisabledOrNeverStartedTimerDoesNotFire)
{
    TDTimer NeverStarted;
    NeverStarted.SetInterval(10);
    TCountingTimer Disabled(10);
    Disabled.Timer->SetEnabled(false);
    int NeverStartedEvents = 0;
    NeverStarted.SetOnTimer([&](TDTimer*) { ++NeverStartedEvents; });
    TCountingTimer Clock(10);
    ASSERT_TRUE(RunUntil([&] { return Clock.Events >= 5; }));
    EXPECT_EQ(NeverStartedEvents, 0);
    EXPECT_EQ(Disabled.Events, 0);

    Disabled.Timer->SetEnabled(true);
    ASSERT_TRUE(RunUntil([&] { return Disabled.Events >= 1; }));
}

TEST(TimerTest, IdlePassLetsTheLoopWaitHalfTheTimeToTheNextEvent)
{
    TCountingTimer Slow(1000);
    TDIdleTimer* Idle = IdleTimer();
    EXPECT_EQ(Idle->IdlePass(), 40);

    TCountingTimer Fast(40);
    const int FastWait = Idle->IdlePass();
    EXPECT_GE(FastWait, 2);
    EXPECT_LE(FastWait, 20);

    TCountingTimer Busy(1);
    EXPECT_EQ(Idle->IdlePass(), 0);

    for (TDTimer* Timer : {Slow.Timer.get(), Fast.Timer.get(), Busy.Timer.get()})
        Timer->SetEnabled(false);
    EXPECT_EQ(Idle->IdlePass(), -1);
}

TEST(TimerTest, HandlerWithAModalLoopIsNotReenteredWhileOthersRun)
{
    TCountingTimer Other(10);
    TDTimer Modal;
    Modal.SetInterval(10);
    int Depth = 0;
    int MaxDepth = 0;
    int Calls = 0;
    Modal.SetOnTimer([&](TDTimer*) {
        ++Calls;
        MaxDepth = std::max(MaxDepth, ++Depth);
        if (Calls == 1) {
            const int Start = Other.Events;
            RunUntil([&] { return Other.Events >= Start + 5; });
        }
        --Depth;
    });
    Modal.Loaded();
    ASSERT_TRUE(RunUntil([&] { return Calls >= 3; }));
    EXPECT_EQ(MaxDepth, 1);
}

TEST(TimerTest, HandlerMayFreeItsOwnTimer)
{
    QPointer<TDTimer> Timer = new TDTimer;
    Timer->SetInterval(10);
    Timer->SetOnTimer([](TDTimer* Sender) { delete Sender; });
    Timer->Loaded();
    ASSERT_TRUE(RunUntil([&] { return Timer.isNull(); }));
    // The shared idle timer goes with the last timer.
    EXPECT_TRUE(RunUntil([] { return IdleTimer() == nullptr; }));
}

} // namespace
