#pragma once

#include <RodeDid/CursorTrack.h>

#include <optional>

namespace RecordingFeature {

// The pointer record of a take.
struct PointerDataModel {
    RodeDid::CursorTrack track;
    // Seconds into the recording of a press on our own windows, such as the stop bar.
    std::optional<double> ownPress;
};

} // namespace RecordingFeature
