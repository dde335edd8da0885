#pragma once

namespace EditorFeature {

// The two coordinate spaces of the timeline: "timeline" is the whole panel's, "tracks" the content's, in which
// every x a gesture on the tracks sends is measured.
struct TrackSpace {
    static constexpr const char* whole = "timeline";
    static constexpr const char* tracks = "tracks";
};

} // namespace EditorFeature
