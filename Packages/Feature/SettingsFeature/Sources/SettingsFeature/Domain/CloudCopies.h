#pragma once

#include "SettingsFeature/Domain/CopiesFolder.h"
#include "SettingsFeature/Domain/CopiesTrouble.h"
#include "SettingsFeature/Domain/CopyCounts.h"
#include "SettingsFeature/Domain/CopyState.h"

#include <FoundationKit/Uuid.h>

#include <cstdint>
#include <map>
#include <optional>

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

    bool operator==(const CloudCopies&) const = default;
};

} // namespace SettingsFeature
