#include "controls/uDTimer.h"

#include "messages/uTypes.h"

#include <QPointer>

#include "support/CaseNames.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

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

void PrintTo(const TPeriodCase& Case, std::ostream* Out)
{
    *Out << (Case.Step == esFrequency ? "Frequency " : "Interval ") << Case.Interval;
}

class TimerPeriodTest : public testing::TestWithParam<TPeriodCase> {};

// Both cases have a period of 40 ms. An event may come up to half a wait
// cycle (20 ms) before its slot, so the first one fires 20 ms after the start
// and the rest follow whole periods, each covering exactly one; the timer's
// clock runs with them, a period an event.
TEST_P(TimerPeriodTest, EventsFollowTheSchedule)
{
    TTestClock Clock;
    TDTimer Timer;
    Timer.SetInterval(GetParam().Interval);
    Timer.SetEventStep(GetParam().Step);
    std::vector<int64_t> Times;
    std::vector<uint32_t> Lags;
    std::vector<int64_t> Clocks;
    Timer.SetOnTimer([&](TDTimer* Sender) {
        Times.push_back(PerformanceCounter());
        Lags.push_back(Sender->LagCount);
        Clocks.push_back(Sender->Clock);
    });
    Timer.Loaded();
    const int64_t Start = Clock.Now();
    Clock.RunTimers(420);
    ASSERT_EQ(Times.size(), 11u);
    for (size_t i = 0; i < Times.size(); ++i) {
        EXPECT_EQ(Times[i] - Start, int64_t(20 + 40 * i) * Ms) << "event " << i;
        EXPECT_EQ(Lags[i], 1u) << "event " << i;
        EXPECT_EQ(Clocks[i], int64_t(40 * (i + 1)) * Ms) << "event " << i;
    }
    EXPECT_EQ(Timer.TimerCount, Times.size());
}

INSTANTIATE_TEST_SUITE_P(FortyMilliseconds, TimerPeriodTest,
                         testing::Values(TPeriodCase{esFrequency, 25}, TPeriodCase{esInterval, 40}),
                         TPrintedCaseName());

TEST(TimerTest, BlockedLoopGivesOneEventCoveringTheMissedPeriods)
{
    TTestClock Clock;
    TDTimer Timer;
    Timer.SetInterval(40);
    struct TEvent {
        uint32_t LagCount;
        uint32_t TotalLags;
    };
    std::vector<TEvent> Events;
    Timer.SetOnTimer([&](TDTimer* Sender) {
        Events.push_back({Sender->LagCount, Sender->TotalLags});
        // The third handler blocks the loop for a second.
        if (Events.size() == 3)
            Clock.Advance(1000);
    });
    Timer.Loaded();
    Clock.RunTimers(104);
    ASSERT_EQ(Events.size(), 5u);
    // Slots were due at 40, 80, 120 ms; the pass 1 ms after the block (at
    // 1101 ms) covers (1101 - 120) / 40 = 24 periods, 23 of them lags. The
    // blocked handler ended a statistics second, so only these are counted.
    EXPECT_EQ(Events[3].LagCount, 24u);
    EXPECT_EQ(Events[3].TotalLags, 23u);
    // The schedule goes on from the last skipped slot (1080 ms): the next
    // pass is within 20 ms of the following slot and fires for one period.
    EXPECT_EQ(Events[4].LagCount, 1u);
}

TEST(TimerTest, ActiveOnlyTimerPausesWhileTheApplicationIsInactive)
{
    TTestClock Clock;
    TCountingTimer Always(40);
    TDIdleTimer* Idle = IdleTimer();
    ASSERT_NE(Idle, nullptr);
    Idle->ApplicationStateChanged(Qt::ApplicationInactive);

    TCountingTimer Animation(40, esInterval, true);
    int Activations = 0;
    int Deactivations = 0;
    Animation.Timer->SetOnActivate([&](QObject*) { ++Activations; });
    Animation.Timer->SetOnDeactivate([&](QObject*) { ++Deactivations; });
    // Started while inactive: held back.
    Clock.RunTimers(200);
    EXPECT_EQ(Always.Events, 5);
    EXPECT_EQ(Animation.Events, 0);

    Idle->ApplicationStateChanged(Qt::ApplicationActive);
    EXPECT_EQ(Activations, 1);
    Clock.RunTimers(120);
    EXPECT_EQ(Animation.Events, 3);

    Idle->ApplicationStateChanged(Qt::ApplicationInactive);
    EXPECT_EQ(Deactivations, 1);
    const int AlwaysBefore = Always.Events;
    Clock.RunTimers(400);
    EXPECT_EQ(Always.Events, AlwaysBefore + 10);
    EXPECT_EQ(Animation.Events, 3);

    // The schedule restarts on activation: no event for the paused periods.
    Idle->ApplicationStateChanged(Qt::ApplicationActive);
    Clock.RunTimers(40);
    EXPECT_EQ(Animation.Events, 4);
    EXPECT_EQ(Animation.Timer->LagCount, 1u);
    EXPECT_EQ(Animation.Timer->TotalLags + Animation.Timer->LagCount2, 0u);
}

TEST(TimerTest, HandlerExceptionIsLoggedAndTheTimerGoesOn)
{
    const TTestMainLog Log;
    TTestClock Clock;
    TDTimer Timer;
    Timer.SetInterval(10);
    int Calls = 0;
    Timer.SetOnTimer([&](TDTimer*) {
        if (++Calls == 1)
            throw Exception(QStringLiteral("handler failed"));
    });
    Timer.Loaded();
    Clock.RunTimers(30);
    EXPECT_EQ(Calls, 3);
    EXPECT_EQ(Timer.TimerCount, uint32_t(Calls));
    EXPECT_EQ(Log.Entries().filter(QStringLiteral("handler failed")), QStringList{"F\thandler failed in class 'TDTimer'"});
}

TEST(TimerTest, DisabledOrNeverStartedTimerDoesNotFire)
{
    TTestClock Clock;
    TDTimer NeverStarted;
    NeverStarted.SetInterval(10);
    int NeverStartedEvents = 0;
    NeverStarted.SetOnTimer([&](TDTimer*) { ++NeverStartedEvents; });
    TCountingTimer Disabled(10);
    Disabled.Timer->SetEnabled(false);
    Clock.RunTimers(100);
    EXPECT_EQ(NeverStartedEvents, 0);
    EXPECT_EQ(Disabled.Events, 0);

    Disabled.Timer->SetEnabled(true);
    Clock.RunTimers(10);
    EXPECT_EQ(Disabled.Events, 1);
}

TEST(TimerTest, IdlePassLetsTheLoopWaitHalfTheTimeToTheNextEvent)
{
    TTestClock Clock;
    TCountingTimer Slow(1000);
    TDIdleTimer* Idle = IdleTimer();
    // Half of 1000 ms, bounded by the longest wait.
    EXPECT_EQ(Idle->IdlePass(), 40);

    TCountingTimer Fast(40);
    EXPECT_EQ(Idle->IdlePass(), 20);

    // Under 2 ms a wait is not worth it.
    TCountingTimer Busy(3);
    EXPECT_EQ(Idle->IdlePass(), 0);

    for (TDTimer* Timer : {Slow.Timer.get(), Fast.Timer.get(), Busy.Timer.get()})
        Timer->SetEnabled(false);
    EXPECT_EQ(Idle->IdlePass(), -1);
}

TEST(TimerTest, HandlerWithAModalLoopIsNotReenteredWhileOthersRun)
{
    TTestClock Clock;
    TCountingTimer Other(10);
    TDTimer Modal;
    Modal.SetInterval(10);
    int Depth = 0;
    int MaxDepth = 0;
    int Calls = 0;
    int OtherInModal = 0;
    Modal.SetOnTimer([&](TDTimer*) {
        ++Calls;
        MaxDepth = std::max(MaxDepth, ++Depth);
        if (Calls == 1) {
            // A modal window's loop keeps stepping the timers.
            const int Start = Other.Events;
            Clock.RunTimers(50);
            OtherInModal = Other.Events - Start;
        }
        --Depth;
    });
    Modal.Loaded();
    Clock.RunTimers(30);
    EXPECT_EQ(OtherInModal, 5);
    EXPECT_GE(Calls, 2);
    EXPECT_EQ(MaxDepth, 1);
}

TEST(TimerTest, HandlerMayFreeItsOwnTimer)
{
    TTestClock Clock;
    QPointer<TDTimer> Timer = new TDTimer;
    Timer->SetInterval(10);
    Timer->SetOnTimer([](TDTimer* Sender) { delete Sender; });
    Timer->Loaded();
    Clock.RunTimers(10);
    EXPECT_TRUE(Timer.isNull());
    // The shared idle timer goes with the last timer, once the pass is over.
    EXPECT_TRUE(RunUntil([] { return IdleTimer() == nullptr; }));
}

} // namespace
