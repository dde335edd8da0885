/*
 * Reads and changes the count under one mutex, so concurrent adds are not lost.
 */
#include "TakeKeeperKit/HoldCounter.h"

namespace TakeKeeperKit {

long HoldCounter::count() const
{
    std::lock_guard lock(mutex_);
    return count_;
}

void HoldCounter::add(long delta)
{
    std::lock_guard lock(mutex_);
    count_ += delta;
}

} // namespace TakeKeeperKit
