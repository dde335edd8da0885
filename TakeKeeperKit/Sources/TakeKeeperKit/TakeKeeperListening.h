#pragma once

#include "TakeKeeperKit/TakeFact.h"

namespace TakeKeeperKit {

// The keeper's one listener (the application's recordings adapter); told of every fact, synchronously on
// the GUI thread, before any stream reader.
class TakeKeeperListening {
public:
    virtual ~TakeKeeperListening() = default;
    virtual void keeperDidChange(const TakeFact& fact) = 0;
};

} // namespace TakeKeeperKit
