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

// A test program waits on it before it exits, so the work its tests left is not dropped.
TEST(PoolExecutor, WaitUntilIdleWaitsForQueuedAndRunningJobsOrItsTime)
{
    PoolExecutor pool(1);
    std::atomic<bool> release{false};
    std::atomic<int> ran{0};
    pool.post([&] {
        while (!release) std::this_thread::yield();
        ++ran;
    });
    pool.post([&] { ++ran; });
    EXPECT_FALSE(pool.waitUntilIdle(std::chrono::steady_clock::now() + std::chrono::milliseconds(20)));
    release = true;
    EXPECT_TRUE(pool.waitUntilIdle(std::chrono::steady_clock::now() + std::chrono::seconds(20)));
    EXPECT_EQ(ran, 2);
}
