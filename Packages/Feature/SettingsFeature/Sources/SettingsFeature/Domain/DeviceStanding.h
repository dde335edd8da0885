#pragma once

namespace SettingsFeature {

// One device permission; unsupported: this system cannot record the device at all.
enum class DeviceStanding { allowed, refused, unasked, unsupported };

} // namespace SettingsFeature
