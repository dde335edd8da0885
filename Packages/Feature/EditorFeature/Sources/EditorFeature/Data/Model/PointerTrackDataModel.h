#pragma once

#include <RodeDid/CursorTrack.h>

#include <vector>

namespace EditorFeature {

// What the editor needs of a recording's pointer file; an unreadable file reads as empty.
struct PointerTrackDataModel {
    bool isEmpty = true;
    std::vector<RodeDid::CursorTrack::Click> clicks;
    // Seconds at which the recording paused.
    std::vector<double> breaks;

    bool operator==(const PointerTrackDataModel&) const = default;
};

} // namespace EditorFeature
