#include "AsyncTestSupport.h"

using namespace AsyncKit;

TEST(TestClock, WakesSleepersInTimeOrderAndNotBeforeTheirTime)
{
    TestClock clock;
    auto woken = std::make_shared<std::vector<std::pair<std::string, double>>>();
    auto sleeper = [&clock, woken](std::string name, double seconds) {
        return spawn(mainExecutor(), [&clock, woken, name, seconds]() -> Task<> {
            if (co_await clock.sleep(seconds)) woken->emplace_back(name, clock.now());
        });
    };
    auto late = sleeper("late", 2);
    auto early = sleeper("early", 1);
    clock.advance(0.5);
    EXPECT_TRUE(woken->empty());
    clock.advance(0.49);
    EXPECT_TRUE(woken->empty());
    clock.advance(0.01);
    EXPECT_EQ(*woken, (std::vector<std::pair<std::string, double>>{{"early", 1.0}}));
    clock.advance(5);
    EXPECT_EQ(*woken, (std::vector<std::pair<std::string, double>>{{"early", 1.0}, {"late", 2.0}}));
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
    clock.advance(2.5);
    EXPECT_EQ(*times, (std::vector<double>{1, 2}));
    ticking.cancel();
    finishOf(ticking);
    EXPECT_EQ(clock.sleeperCount(), 0u);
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
