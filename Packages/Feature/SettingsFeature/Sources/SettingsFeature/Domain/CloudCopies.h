#pragma once

#include "SettingsFeature/Domain/CopiesFolder.h"
#include "SettingsFeature/Domain/CopiesTrouble.h"
#include "SettingsFeature/Domain/CopyCounts.h"
#include "SettingsFeature/Domain/CopyState.h"

#include <FoundationKit/Uuid.h>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace SettingsFeature {

// The copy keeper's published standing.
struct CloudCopies {
    bool isOn = false;
    std::optional<std::int64_t> roomLeft; // bytes left, as last learned
    std::optional<CopiesTrouble> trouble;
    std::map<FoundationKit::Uuid, CopyState> states;
    CopyCounts counts;
    std::optional<std::int64_t> weight; // bytes of every source file, once measured
    std::optional<CopiesFolder> folder;
    // The names of the brought-in recordings whose copy found no room, in the list's order.
    std::vector<std::string> withoutRoom;

    bool operator==(const CloudCopies&) const = default;
};

} // namespace SettingsFeature
