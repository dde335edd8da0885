#pragma once

#include <FoundationKit/Uuid.h>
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

// The texts of one cut's options.
struct CutOptionsPart {
    FoundationKit::Uuid id;
    std::string leavesOut;
    // Absent for short gaps.
    std::optional<std::string> gapLabel;
    std::string joinTitle;
    std::string transitionNote;
    bool hasTransition = false;

    bool operator==(const CutOptionsPart&) const = default;
    STOREKIT_FIELDS(id, leavesOut, gapLabel, joinTitle, transitionNote, hasTransition)
};

// What the pieces track takes of the recording.
struct PiecesPart {
    ScreenNameViewModel screen;
    bool hasAngles = false;
    bool isCut = false;
    bool isTrimmed = false;
    int pieceCount = 0;
    // In the recording's order of cuts.
    std::vector<CutOptionsPart> cuts;
    // Recording seconds where a visible angle shows instead, lane after lane, unsorted.
    std::vector<RodeDid::ClosedRange> covered;

    // Before the first recording arrives.
    static PiecesPart empty();

    bool operator==(const PiecesPart&) const = default;
    STOREKIT_FIELDS(screen, hasAngles, isCut, isTrimmed, pieceCount, cuts, covered)
};

} // namespace EditorFeature
