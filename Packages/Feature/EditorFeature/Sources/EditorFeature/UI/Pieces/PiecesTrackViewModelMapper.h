/*
 * Declares what the screen row is mapped from and a mapper without state, whose result depends on
 * its input alone.
 */
#pragma once

#include "EditorFeature/UI/Pictures/StillViewModel.h"
#include "EditorFeature/UI/Pieces/PiecesPart.h"
#include "EditorFeature/UI/Pieces/PiecesTrackViewModel.h"
#include "EditorFeature/UI/TrackViews/TrackFrame.h"

#include <FoundationKit/Uuid.h>
#include <RodeDid/ClosedRange.h>

#include <optional>
#include <vector>

namespace EditorFeature {

struct PiecesTrackInput {
    PiecesPart part;
    // Its reel gives the pieces, its drawn scale turns seconds into x.
    TrackFrame frame;
    std::vector<StillViewModel> stills;
    // Seconds.
    std::vector<double> clicks;
    // Options appear only if `part` has a cut with this id.
    std::optional<FoundationKit::Uuid> cutShown;
    std::optional<RodeDid::ClosedRange> selectedRange;

    bool operator==(const PiecesTrackInput&) const = default;
};

// Everything on the frame's drawn scale, unrounded.
class PiecesTrackViewModelMapper {
public:
    using Input = PiecesTrackInput;
    using Output = PiecesTrackViewModel;

    PiecesTrackViewModel map(const PiecesTrackInput& input) const;

    // There are no fields, so two mappers are always equal.
    bool operator==(const PiecesTrackViewModelMapper&) const = default;

private:
    // `index` must be below the number of pieces in the frame's reel.
    static PieceViewModel piece(std::size_t index, const TrackFrame& frame);
    static std::vector<CutMarkViewModel> marks(const TrackFrame& frame, const std::vector<CutOptionsPart>& cuts);
};

} // namespace EditorFeature
