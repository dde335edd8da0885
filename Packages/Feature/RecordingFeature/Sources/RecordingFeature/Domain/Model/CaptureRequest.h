#pragma once

#include "RecordingFeature/Domain/Model/SoundChoice.h"
#include "RecordingFeature/Domain/Model/SourceID.h"

#include <optional>
#include <string>

namespace RecordingFeature {

// Everything needed to start one recording.
struct CaptureRequest {
    SourceID source;
    int fps = 0;
    int countdown = 0;  // seconds, 0 for none
    SoundChoice sound = SoundChoice::none;
    std::optional<std::string> cameraID;  // the camera beside the screen; none for none

    bool operator==(const CaptureRequest&) const = default;
};

} // namespace RecordingFeature
