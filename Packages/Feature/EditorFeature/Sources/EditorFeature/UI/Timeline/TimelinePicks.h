#pragma once

#include "EditorFeature/UI/Timeline/TimelinePick.h"
#include "EditorFeature/UI/Timeline/TimelineReducer.h"

#include <optional>

namespace EditorFeature {

// Which of the children's actions are picks: a direct `picked` delegate of playback, pieces, transitions,
// zooms, sounds, clips, angles or carrying, or a `placed` delegate of transitions, zooms, clips or carrying,
// which picks what was placed (way `moved`). Nothing else, and nothing a child's own sub-reducers report.
struct TimelinePicks {
    TimelinePicks() = delete;

    static std::optional<TimelinePick> pick(const TimelineReducer::Action& action);
};

} // namespace EditorFeature
