#pragma once

#include <RodeDid/Webcam.h>

#include <optional>
#include <string>

namespace RecordingFeature {

// How the camera file beside a screen take was finished.
struct CameraFileDataModel {
    // The take's camera, when its file was put into the take's folder.
    std::optional<RodeDid::Webcam> webcam;
    // Why the camera's movie could not be completed; what it held up to then is the take's camera.
    std::optional<std::string> failure;

    bool operator==(const CameraFileDataModel&) const = default;
};

} // namespace RecordingFeature
