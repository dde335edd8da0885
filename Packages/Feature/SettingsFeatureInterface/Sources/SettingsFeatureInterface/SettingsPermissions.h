#pragma once

namespace SettingsFeatureInterface {

// The permission standing as the settings feature sees it.
struct SettingsPermissions {
    enum class Device { allowed, refused, unasked };

    bool isScreenRecordingAllowed = false;
    bool screenAskedBefore = false; // the program has asked for screen access before
    Device microphone = Device::unasked;
    Device camera = Device::unasked;
    bool canRecordMicrophone = false; // this system can record the microphone at all
    bool isBundled = false;           // the program runs as an installed application
    bool soundServer = true;          // a sound server answers: without one no microphone can be had, nor refused

    bool operator==(const SettingsPermissions&) const = default;
};

} // namespace SettingsFeatureInterface
