/*
 * Checks sleeping on the two clocks and how tasks end when their sleep is cut short. On a
 * TestClock time stands still until advance(), which also drains the main executor, so those cases
 * can check results straight after it without running the event loop. The ContinuousClock cases
 * wait in real time, so they check lower bounds and order, not exact moments. In both, sleep()
 * answers true when its time came and false when it was cancelled.
 */
#include "AsyncTestSupport.h"

#include <thread>

using namespace AsyncKit;

TEST(TestClock, WakesSleepersInTimeOrderAndNotBeforeTheirTime)
{
    TestClock clock;
    auto woken = std::make_shared<std::vector<std::pair<std::string, double>>>();
    auto sleeper = [&clock, woken](std::string name, double seconds) {
        // Name and seconds are copied because the first step runs after this helper has returned
        // and its parameters are gone.
        return spawn(mainExecutor(), [&clock, woken, name, seconds]() -> Task<> {
            if (co_await clock.sleep(seconds)) woken->emplace_back(name, clock.now());
        });
    };
    auto late = sleeper("late", 2);
    auto early = sleeper("early", 1);
    // The tasks have not run a step yet. Waking at exactly 1.0 and 2.0 needs advance() to let them
    // fall asleep at time 0 before it moves the time.
    clock.advance(0.5);
    EXPECT_TRUE(woken->empty());
    // 0.5 + 0.49 = 0.99, just short of the first deadline at 1.
    clock.advance(0.49);
    EXPECT_TRUE(woken->empty());
    clock.advance(0.01);
    EXPECT_EQ(*woken, (std::vector<std::pair<std::string, double>>{{"early", 1.0}}));
    clock.advance(5);
    EXPECT_EQ(*woken, (std::vector<std::pair<std::string, double>>{{"early", 1.0}, {"late", 2.0}}));
    // The clock ends at the target, 1 + 5 = 6, not at the last deadline it met.
    EXPECT_DOUBLE_EQ(clock.now(), 6.0);
    EXPECT_TRUE(late.isFinished() && early.isFinished());
}

TEST(TestClock, ASleepBegunByAWokenTaskWithinTheSpanWakesInTheSameAdvance)
{
    TestClock clock;
    auto times = std::make_shared<std::vector<double>>();
    auto ticking = spawn(mainExecutor(), [&clock, times]() -> Task<> {
        for (int i = 0; i < 3; ++i) {
            if (!co_await clock.sleep(1)) co_return;
            times->push_back(clock.now());
        }
    });
    // The sleeps end at 1 and 2; the third, begun at 2, is due at 3 and stays beyond the span
    // until it is cancelled.
    clock.advance(2.5);
    EXPECT_EQ(*times, (std::vector<double>{1, 2}));
    ticking.cancel();
    finishOf(ticking);
    EXPECT_EQ(clock.sleeperCount(), 0u);
}

// A task of the GUI thread still asleep when its test's clock goes ends then, answering false, and lets go of
// what it holds.
TEST(TestClock, SleepsOfGUITasksStillWaitingWhenTheClockGoesEndWithFalse)
{
    auto held = std::make_shared<int>(1);
    std::weak_ptr<int> watched = held;
    std::optional<bool> answer;
    TaskHandle<void> sleeping;
    {
        TestClock clock;
        // The closure takes the only strong reference, so `watched` expires when the task lets go
        // of its closure, even though the handle outside the block still exists.
        sleeping = spawn(mainExecutor(), [&clock, &answer, held = std::move(held)]() -> Task<> {
            answer = co_await clock.sleep(5);
        });
        clock.advance(1);
        ASSERT_EQ(clock.sleeperCount(), 1u);
    }
    // No event loop has run since the block ended: the clock's destructor alone brought the task
    // to its end.
    EXPECT_EQ(answer, false);
    EXPECT_TRUE(sleeping.isFinished());
    EXPECT_TRUE(watched.expired());
}

namespace {

// Counts every question put to it; its sleepers are never woken.
class AskedClock final : public Clock {
public:
    // The comma counts the call and then gives 0 as the time; `asked` is mutable because now() is
    // const.
    double now() const override { return ++asked, 0; }
    mutable int asked = 0;

protected:
    void add(std::shared_ptr<Sleeper>) override { ++asked; }
    void remove(const std::shared_ptr<Sleeper>&) override { ++asked; }
};

} // namespace

// Its owner may be gone, and its clock with it, by the time a task cancelled before it first ran does run.
TEST(TestClock, ASleepOfATaskCancelledBeforeItFirstRanEndsWithoutAskingTheClock)
{
    AskedClock clock;
    auto task = spawn(mainExecutor(), [&clock]() -> Task<bool> { co_return co_await clock.sleep(1); });
    // The first step is still queued, so the task finds itself cancelled when it reaches the
    // sleep.
    task.cancel();
    EXPECT_FALSE(finishOf(task));
    EXPECT_EQ(clock.asked, 0);
}

TEST(ContinuousClock, SleepsAtLeastItsTimeAndACancelledSleepEndsAtOnce)
{
    ContinuousClock clock;
    auto measured = spawn(poolExecutor(), [&clock]() -> Task<double> {
        double start = clock.now();
        EXPECT_TRUE(co_await clock.sleep(0.05));
        co_return clock.now() - start;
    });
    EXPECT_GE(finishOf(measured), 0.05);

    auto cancelled = spawn(mainExecutor(), [&clock]() -> Task<bool> { co_return co_await clock.sleep(3600); });
    cancelled.cancel();
    EXPECT_FALSE(finishOf(cancelled));
}

TEST(ContinuousClock, ASleepBegunBehindALongerOneWakesAtItsOwnTimeAndOneBehindAShorterAfterIt)
{
    ContinuousClock clock;
    auto sleeping = [&clock](double seconds) {
        return spawn(poolExecutor(), [&clock, seconds]() -> Task<bool> { co_return co_await clock.sleep(seconds); });
    };
    auto longest = sleeping(3600);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !longest.isFinished(); }));
    // The clock's thread waits for the hour: the shorter sleep must wake it.
    auto shorter = sleeping(0.05);
    // Due after the 0.05 sleep and long before the hour, so the clock must wait anew for it once
    // the shorter one has woken.
    auto later = sleeping(0.1);
    EXPECT_TRUE(finishOf(shorter));
    EXPECT_TRUE(finishOf(later));
    EXPECT_FALSE(longest.isFinished());
    // The task refers to the local clock, so it has to end before the test returns.
    longest.cancel();
    EXPECT_FALSE(finishOf(longest));
}

TEST(ContinuousClock, SleepsCancelledAtAnyMomentAllEndOnce)
{
    // Cancellation racing with falling asleep and with waking, from another thread.
    ContinuousClock clock;
    std::vector<TaskHandle<bool>> sleepers;
    for (int i = 0; i < 200; ++i) {
        sleepers.push_back(spawn(poolExecutor(), [&clock, i]() -> Task<bool> {
            // Sleeps of 0, 0.5, 1, 1.5 and 2 ms spread the sleepers over different stages when the
            // cancellations arrive.
            co_return co_await clock.sleep(0.0005 * (i % 5));
        }));
    }
    std::thread canceller([&sleepers] {
        for (auto& sleeper : sleepers) sleeper.cancel();
    });
    canceller.join();
    // Either answer is right, depending on who won the race; what counts is that each task
    // finishes.
    for (auto& sleeper : sleepers) finishOf(sleeper);
}

TEST(Executor, ATaskOnASerialExecutorResumesThereAfterEveryWait)
{
    SerialExecutor serial;
    ContinuousClock clock;
    auto handle = spawn(serial, [&serial, &clock]() -> Task<int> {
        // Counts the checks that hold: at the start, after a sleep that the clock ended, and after
        // a trip to the GUI thread and back, 3 in all.
        int onSerial = serial.isCurrent();
        (void)co_await clock.sleep(0.001);
        onSerial += serial.isCurrent();
        co_await onMain();
        co_await on(serial);
        onSerial += serial.isCurrent() && !isMainThread();
        co_return onSerial;
    });
    EXPECT_EQ(finishOf(handle), 3);
}
