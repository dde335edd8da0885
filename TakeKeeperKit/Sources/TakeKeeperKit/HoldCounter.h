#pragma once

#include <mutex>

namespace TakeKeeperKit {

// Counts the live holds on the keeper. Safe from any thread: tokens are often dropped by background work.
class HoldCounter {
public:
    HoldCounter() = default;
    HoldCounter(const HoldCounter&) = delete;
    HoldCounter& operator=(const HoldCounter&) = delete;

    long count() const;
    bool isHeld() const { return count() > 0; }

private:
    friend class TakeKeeperHold;
    void add(long delta);

    mutable std::mutex mutex_;
    long count_ = 0;
};

} // namespace TakeKeeperKit
