#include <AsyncKit/PoolExecutor.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

using namespace AsyncKit;

// What the application's teardown relies on: once stop() returns, no job is running or will run.
TEST(PoolExecutor, StopWaitsForTheRunningJobAndDropsQueuedAndLaterOnes)
{
    PoolExecutor pool(1);
    std::atomic<bool> started{false};
    std::atomic<bool> finished{false};
    std::atomic<int> others{0};
    pool.post([&] {
        started = true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        finished = true;
    });
    pool.post([&] { ++others; });
    while (!started) std::this_thread::yield();
    pool.stop();
    EXPECT_TRUE(finished);
    pool.post([&] { ++others; });
    pool.stop();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(others, 0);
}
