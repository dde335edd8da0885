#pragma once

#include "RecordingFeature/Domain/Model/SoundChoice.h"

#include <optional>
#include <string>

namespace RecordingFeature {

// The kept options as the screen reads them.
struct CaptureChoices {
    int fps = 0;
    int countdown = 0;  // seconds
    SoundChoice sound = SoundChoice::none;
    std::optional<std::string> cameraID;  // the camera beside the screen; none for none
    bool canRecordMicrophone = false;

    bool operator==(const CaptureChoices&) const = default;
};

} // namespace RecordingFeature
