#pragma once

#include "RecordingFeature/Data/Model/CaptureChoicesDataModel.h"
#include "RecordingFeature/Domain/Model/CaptureChoices.h"

namespace RecordingFeature {

// The stored options with their defaults: 60 pictures a second, 3 seconds of countdown, no sound, no camera.
struct CaptureChoicesMapper {
    static constexpr int defaultFps = 60;
    static constexpr int defaultCountdown = 3;
    // A stored rate outside these reads as none: the writer's timing breaks on 0 or a negative rate.
    static constexpr int lowestFps = 1;
    static constexpr int highestFps = 120;

    static CaptureChoices map(const CaptureChoicesDataModel& stored);
};

} // namespace RecordingFeature
