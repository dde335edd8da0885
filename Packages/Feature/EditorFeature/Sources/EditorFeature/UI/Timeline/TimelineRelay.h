#pragma once

#include "EditorFeature/UI/Timeline/TimelineReducer.h"
#include "EditorFeature/UI/TrackViews/TrackFrame.h"

#include <optional>
#include <vector>

namespace EditorFeature {

// Where the track frame's inputs come from, and what brings each child up to date with the timeline's state.
// - Each child keeps what it was last laid with; a child whose copy equals what it should hold gets nothing, so
//   a second re-lay with nothing changed sends nothing.
// - The zooms, zoom aim, sounds, clips and angles only draw along time: a frame that changes only its rows,
//   heights, band or parting does not lay them again.
// - Order: the layout first, every `laid` before `working` and the pictures.
struct TimelineRelay {
    TimelineRelay() = delete;

    // None until the first recording.
    static std::optional<TrackFrameInput> frameInput(const TimelineReducer::State& state);
    // Read after the frame was laid; empty without parts or frame.
    static std::vector<TimelineReducer::Action> actions(const TimelineReducer::State& state);

    // The add-angle band held open for what is carried: the let-go step holds it; else not while an angle is
    // being added anywhere, nor with nothing carried or five angles; else when the carried thing could become
    // a new angle.
    static bool bandIsHeld(const TimelineReducer::State& state);
};

} // namespace EditorFeature
