#pragma once

#include "SettingsFeature/Domain/DeviceStanding.h"

#include <SettingsFeatureInterface/SettingsPermissions.h>

namespace SettingsFeature {

// Where the three permissions stand, as the settings window shows them.
struct PermissionsStanding {
    bool screenAllowed = false;
    bool screenAskedBefore = false;
    DeviceStanding microphone = DeviceStanding::unasked; // unsupported when the system cannot record it
    DeviceStanding camera = DeviceStanding::unasked;     // never unsupported
    bool isBundled = false;
    bool soundServer = true; // false: the microphone cannot be had, as no sound server answers

    bool operator==(const PermissionsStanding&) const = default;

    static PermissionsStanding from(const SettingsFeatureInterface::SettingsPermissions& permissions);
};

} // namespace SettingsFeature
