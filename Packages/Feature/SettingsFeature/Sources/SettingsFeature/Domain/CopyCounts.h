#pragma once

#include <cstdint>

namespace SettingsFeature {

// wanted counts every brought-in recording; the others only those with a state (stuck counts as failed,
// copying and rising as on its way).
struct CopyCounts {
    std::int64_t wanted = 0;
    std::int64_t kept = 0;
    std::int64_t onItsWay = 0;
    std::int64_t noRoom = 0;
    std::int64_t failed = 0;
    std::int64_t gone = 0;

    bool operator==(const CopyCounts&) const = default;
};

} // namespace SettingsFeature
