#pragma once

#include <AsyncKit/Clock.h>

namespace AsyncKit {

// The host's steady clock (CLOCK_MONOTONIC, the clock that stamps captured frames, sound and pointer
// samples), in seconds. Sleeps are woken by one timer thread shared by every instance.
class ContinuousClock final : public Clock {
public:
    double now() const override;
    static double monotonicNow();

protected:
    void add(std::shared_ptr<Sleeper> sleeper) override;
    void remove(const std::shared_ptr<Sleeper>& sleeper) override;
};

} // namespace AsyncKit
