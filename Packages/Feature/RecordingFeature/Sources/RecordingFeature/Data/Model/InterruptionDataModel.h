#pragma once

#include <string>

namespace RecordingFeature {

// A screen stream that stopped by itself.
struct InterruptionDataModel {
    std::string reason;
    // Stopped from the system's own controls, which says nothing worth telling. No X11 stream is stopped so.
    bool stoppedByUser = false;
    // The take's movie could not be written (a full disk): the reason is the whole sentence to tell.
    bool writeFailed = false;

    bool operator==(const InterruptionDataModel&) const = default;
};

} // namespace RecordingFeature
