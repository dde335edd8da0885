#pragma once

#include "TakeKeeperKit/HoldCounter.h"

#include <memory>

namespace TakeKeeperKit {

// A hold on the keeper for as long as the token lives. It keeps its counter alive, so a token may outlive
// the keeper; it may be dropped on any thread.
class TakeKeeperHold {
public:
    explicit TakeKeeperHold(std::shared_ptr<HoldCounter> counter);
    ~TakeKeeperHold();
    TakeKeeperHold(const TakeKeeperHold&) = delete;
    TakeKeeperHold& operator=(const TakeKeeperHold&) = delete;

private:
    std::shared_ptr<HoldCounter> counter_;
};

} // namespace TakeKeeperKit
