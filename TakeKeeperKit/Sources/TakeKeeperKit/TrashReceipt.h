#pragma once

#include <FoundationKit/Uuid.h>

#include <string>

namespace TakeKeeperKit {

// The keeper's note of one trashed take, numbered so that trashing twice shows as two receipts.
struct TrashReceipt {
    FoundationKit::Uuid id;
    // The take's name when it was trashed.
    std::string name;
    // 1 for the first receipt of the process, then one more each time.
    int number = 0;

    bool operator==(const TrashReceipt&) const = default;
};

} // namespace TakeKeeperKit
