/*
 * Counts usable processors from the affinity mask, or from the hardware when that call fails.
 */
#include <AsyncKit/Cores.h>

#include <sched.h>

#include <algorithm>
#include <thread>

namespace AsyncKit {

int usableCores()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof(set), &set) == 0) return std::max(1, CPU_COUNT(&set));
    // hardware_concurrency() may answer 0 when the count is unknown.
    return int(std::max(1u, std::thread::hardware_concurrency()));
}

} // namespace AsyncKit
