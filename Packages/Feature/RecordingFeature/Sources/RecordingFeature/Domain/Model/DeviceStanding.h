#pragma once

namespace RecordingFeature {

// The state of one device permission; unsupported: the device cannot be recorded on this system at all.
enum class DeviceStanding { allowed, refused, unasked, unsupported };

} // namespace RecordingFeature
