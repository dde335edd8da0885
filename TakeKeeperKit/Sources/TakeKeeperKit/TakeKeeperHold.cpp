/*
 * Adds one to the shared counter for a token's lifetime and then takes it off.
 */
#include "TakeKeeperKit/TakeKeeperHold.h"

namespace TakeKeeperKit {

TakeKeeperHold::TakeKeeperHold(std::shared_ptr<HoldCounter> counter) : counter_(std::move(counter))
{
    counter_->add(1);
}

TakeKeeperHold::~TakeKeeperHold()
{
    counter_->add(-1);
}

} // namespace TakeKeeperKit
