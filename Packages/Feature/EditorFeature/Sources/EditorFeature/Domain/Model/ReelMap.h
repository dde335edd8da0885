#pragma once

#include "EditorFeature/Domain/Model/Looks.h"

#include <FoundationKit/Uuid.h>

#include <cstddef>
#include <optional>
#include <vector>

namespace EditorFeature {

// One kept piece: source seconds from ... to, laid in the output from at.
struct ReelPiece {
    double from = 0;
    double to = 0;
    double at = 0;
    // The cut in front of the piece; absent for the first piece.
    std::optional<FoundationKit::Uuid> cutBefore;
    // The transition into this piece across that cut.
    std::optional<TransitionLook> transition;
    std::optional<double> transitionLength;

    bool operator==(const ReelPiece&) const = default;
};

// Source time against output time. The pieces are in source order without overlap and laid end to end
// from output 0; every query bisects, since each drawn element and pointer movement asks.
struct ReelMap {
    std::vector<ReelPiece> pieces;

    // Output seconds.
    double length() const;
    double output(double source) const;
    double source(double output) const;
    // The piece holding a source time; a time at a piece's end belongs to it.
    std::optional<std::size_t> index(double source) const;
    // The nearest kept source time at or after a time (back to the last end past it).
    double kept(double near) const;

    bool operator==(const ReelMap&) const = default;
};

// Steps the playhead through output time, so a step crosses cut-away gaps and stays within the output.
struct PlayheadStep {
    PlayheadStep() = delete;
    static double step(double from, double by, const std::optional<ReelMap>& reel);
};

} // namespace EditorFeature
