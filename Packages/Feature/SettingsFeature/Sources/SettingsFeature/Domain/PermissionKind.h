/*
 * Lists the permission kinds of the settings window and translates each into the interface's
 * SettingsPermission, the form in which a request reaches the data source.
 */
#pragma once

#include <SettingsFeatureInterface/SettingsPermission.h>

#include <FoundationKit/EnumText.h>

#include <array>

namespace SettingsFeature {

// A permission the settings window shows and asks for; one to one with SettingsPermission.
enum class PermissionKind { screenRecording, microphone, camera };

// The tag carries no data and only selects this overload by type. A new kind must be added to the
// array and its size by hand.
constexpr std::array<PermissionKind, 3> allCases(FoundationKit::EnumTag<PermissionKind>)
{
    return {PermissionKind::screenRecording, PermissionKind::microphone, PermissionKind::camera};
}

constexpr SettingsFeatureInterface::SettingsPermission settingsPermission(PermissionKind kind)
{
    using SettingsFeatureInterface::SettingsPermission;
    switch (kind) {
    case PermissionKind::screenRecording: return SettingsPermission::screenRecording;
    case PermissionKind::microphone: return SettingsPermission::microphone;
    case PermissionKind::camera: return SettingsPermission::camera;
    }
    // Reached only by a value outside the three cases, such as one made by a cast.
    return SettingsPermission::screenRecording;
}

} // namespace SettingsFeature
