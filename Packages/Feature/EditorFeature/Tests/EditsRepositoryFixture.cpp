#include "EditsRepositoryFixture.h"

#include <chrono>

namespace EditsFixture {

bool landWorkInFlight(double seconds)
{
    auto& main = AsyncKit::MainExecutor::shared();
    const auto until = std::chrono::steady_clock::now() +
                       std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(seconds));
    for (;;) {
        main.drain();
        if (!AsyncKit::PoolExecutor::shared().waitUntilIdle(until) ||
            !AsyncKit::PoolExecutor::utility().waitUntilIdle(until))
            return false;
        // A job posts its answer before the pool counts it done: none came back, so nothing is left.
        if (main.pending() == 0) return true;
    }
}

} // namespace EditsFixture
