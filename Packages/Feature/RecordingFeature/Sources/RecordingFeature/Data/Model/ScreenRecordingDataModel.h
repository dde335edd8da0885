#pragma once

#include <RodeDid/Sound.h>

#include <optional>

namespace RecordingFeature {

// What a stopped recording reports.
struct ScreenRecordingDataModel {
    double start = 0;     // host-clock seconds of the first written frame
    double duration = 0;  // seconds recorded
    RodeDid::Sound sound;
    // As the camera-only recorder reports them; none for screen recordings.
    std::optional<int> pixelWidth;
    std::optional<int> pixelHeight;
    // Pictures the screen showed while recording, and how many of them could not be kept (a busy machine).
    int pictures = 0;
    int lost = 0;

    bool operator==(const ScreenRecordingDataModel&) const = default;
};

} // namespace RecordingFeature
