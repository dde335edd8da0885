#pragma once

#include "EditorFeature/Domain/Model/Looks.h"

#include <FoundationKit/Geometry.h>

#include <optional>

namespace EditorFeature {

// A transition the timeline carries by itself when it opens.
struct ScriptedCarry {
    TransitionKind kind = TransitionKind::dissolve;
    // Where it is taken to, as a drag location on the timeline.
    FoundationKit::Point point;
    // Let go there at the end, rather than keep holding.
    bool letsGo = false;

    bool operator==(const ScriptedCarry&) const = default;
};

// How an editor opens in a scripted run (self-checks, snapshots); ordinary runs have none. Each one-time
// part (seek, plays, picksFirstZoom, carry) is used once and then cleared by whoever reads it.
struct OpeningScript {
    // Seconds the player goes to.
    std::optional<double> seek;
    // Select the first placed zoom when the recording first arrives.
    bool picksFirstZoom = false;
    // The timeline's magnification; none: 1.
    std::optional<double> tracksMagnified;
    // The timeline's scroll offset in points; none: 0.
    std::optional<double> tracksOffset;
    std::optional<ScriptedCarry> carry;
    // Start playing.
    bool plays = false;

    bool operator==(const OpeningScript&) const = default;
};

} // namespace EditorFeature
