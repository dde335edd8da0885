#pragma once

#include <string>

namespace RecordingFeature {

// One connected camera.
struct CameraDataModel {
    enum class Kind { builtIn, external, continuity };

    std::string id;    // the device identifier
    std::string name;
    Kind kind = Kind::external;

    bool operator==(const CameraDataModel&) const = default;
};

} // namespace RecordingFeature
