#pragma once

#include <FoundationKit/EnumText.h>

#include <array>

namespace SettingsFeatureInterface {

// What the feature asks the system for.
enum class SettingsPermission { screenRecording, microphone, camera };

constexpr std::array<SettingsPermission, 3> allCases(FoundationKit::EnumTag<SettingsPermission>)
{
    return {SettingsPermission::screenRecording, SettingsPermission::microphone, SettingsPermission::camera};
}

} // namespace SettingsFeatureInterface
