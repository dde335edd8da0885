/*
 * Holds the options as plain values, where an empty optional keeps "nothing stored" apart from a
 * stored number or camera id.
 */
#pragma once

#include <optional>
#include <string>

namespace RecordingFeature {

// The stored options, unmapped.
struct CaptureChoicesDataModel {
    std::optional<int> fps;        // "fps"
    std::optional<int> countdown;  // "countdown"
    bool recordsSystemSound = false;
    bool recordsMicrophone = false;
    std::optional<std::string> cameraID;  // "webcam"
    bool canRecordMicrophone = true;

    bool operator==(const CaptureChoicesDataModel&) const = default;
};

} // namespace RecordingFeature
