#pragma once

#include "EditorFeature/Domain/Model/EditedRecording.h"

#include <RodeDid/ClosedRange.h>
#include <StoreKit/Fields.h>

#include <optional>
#include <string>
#include <vector>

namespace EditorFeature {

// The screen row's name cell.
struct ScreenNameViewModel {
    std::string symbol;
    std::string title;
    std::string help;
    // The row offers the picture button.
    bool showsEye = false;

    bool operator==(const ScreenNameViewModel&) const = default;
    STOREKIT_FIELDS(symbol, title, help, showsEye)
};

// What the pieces track takes of the recording. For now what the timeline and its names read; the cuts'
// options come with the pieces track.
struct PiecesPart {
    ScreenNameViewModel screen;
    bool hasAngles = false;
    bool isCut = false;
    bool isTrimmed = false;
    int pieceCount = 0;
    std::vector<RodeDid::ClosedRange> covered;

    bool operator==(const PiecesPart&) const = default;
    STOREKIT_FIELDS(screen, hasAngles, isCut, isTrimmed, pieceCount, covered)
};

// Answers an empty part until the pieces track's own mapping comes.
struct PiecesPartMapper {
    using Input = EditedRecording;
    using Output = PiecesPart;

    PiecesPart map(const EditedRecording&) const { return {}; }
};

// A selected range as drawn: points in the tracks' space, never narrower than 4.
struct SelectedRangeViewModel {
    double x = 0;
    double width = 0;

    bool operator==(const SelectedRangeViewModel&) const = default;
    STOREKIT_FIELDS(x, width)
};

// The pieces track as drawn. For now what the bar and the tracks' overlays read.
struct PiecesTrackViewModel {
    bool showsTrimReset = false;
    std::optional<SelectedRangeViewModel> selectedRange;

    bool operator==(const PiecesTrackViewModel&) const = default;
    STOREKIT_FIELDS(showsTrimReset, selectedRange)
};

} // namespace EditorFeature
