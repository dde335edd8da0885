#pragma once

#include <string>

namespace RecordingFeature {

// A screen stream that stopped by itself.
struct InterruptionDataModel {
    std::string reason;
    // Stopped from the system's own controls, which says nothing worth telling. No X11 stream is stopped so.
    bool stoppedByUser = false;

    bool operator==(const InterruptionDataModel&) const = default;
};

} // namespace RecordingFeature
