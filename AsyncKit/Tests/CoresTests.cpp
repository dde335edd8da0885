#include <AsyncKit/Cores.h>
#include <AsyncKit/PoolExecutor.h>

#include <gtest/gtest.h>

#include <sched.h>

#include <thread>

using namespace AsyncKit;

// The affinity mask belongs to the calling thread, so each case narrows it on a thread of its own.
TEST(UsableCores, FollowTheAffinityMaskNotTheMachine)
{
    cpu_set_t all;
    ASSERT_EQ(sched_getaffinity(0, sizeof(all), &all), 0);
    EXPECT_EQ(usableCores(), CPU_COUNT(&all));

    int first = -1;
    for (int cpu = 0; cpu < CPU_SETSIZE && first < 0; ++cpu)
        if (CPU_ISSET(cpu, &all)) first = cpu;
    int counted = 0;
    std::thread pinned([&] {
        cpu_set_t one;
        CPU_ZERO(&one);
        CPU_SET(first, &one);
        if (sched_setaffinity(0, sizeof(one), &one) == 0) counted = usableCores();
    });
    pinned.join();
    EXPECT_EQ(counted, 1);
}
