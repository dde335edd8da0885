#pragma once

#include "RecordingFeature/Domain/Model/DeviceStanding.h"

namespace RecordingFeature {

// The permission states the new-recording screen shows.
struct PermissionsStanding {
    bool screenAllowed = false;
    bool screenAskedBefore = false;
    DeviceStanding microphone = DeviceStanding::unasked;
    DeviceStanding camera = DeviceStanding::unasked;

    bool operator==(const PermissionsStanding&) const = default;
};

} // namespace RecordingFeature
