#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace SettingsFeature {

// Recordings that found no room, in the order of the brought-in list.
struct NoRoomNotice {
    std::vector<std::string> names;
    std::optional<std::int64_t> roomLeft;

    bool operator==(const NoRoomNotice&) const = default;
};

} // namespace SettingsFeature
