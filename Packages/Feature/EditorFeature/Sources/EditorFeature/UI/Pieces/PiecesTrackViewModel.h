#pragma once

#include "EditorFeature/Domain/Model/Looks.h"
#include "EditorFeature/Domain/Model/PanelValues.h"

#include <FoundationKit/Geometry.h>
#include <FoundationKit/Uuid.h>
#include <StoreKit/Fields.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace EditorFeature {

// One film-strip picture: its slot on the band and where the whole picture goes, which may overflow the slot.
struct StillDrawViewModel {
    FoundationKit::Rect clip;
    FoundationKit::Rect draw;
    Picture picture;

    bool operator==(const StillDrawViewModel&) const = default;
    STOREKIT_FIELDS(clip, draw, picture)
};

struct GripViewModel {
    // Left edge.
    double x = 0;
    double width = 0;
    // At the recording's own start or end.
    bool isOuter = false;
    std::optional<std::string> bracket;
    // One of the mapper's fixed texts, never a string of its own: a row maps two grips per piece at every step
    // of a drag.
    std::string_view help;

    bool operator==(const GripViewModel&) const = default;
    STOREKIT_FIELDS(x, width, isOuter, bracket, help)
};

struct PieceViewModel {
    int index = 0;
    double x = 0;
    double width = 0;
    bool isPicked = false;
    double outlineWidth = 0;
    double outlineOpacity = 0;
    GripViewModel start;
    GripViewModel end;

    bool operator==(const PieceViewModel&) const = default;
    STOREKIT_FIELDS(index, x, width, isPicked, outlineWidth, outlineOpacity, start, end)
};

// A 17-point mark; `x` is its left edge.
struct CutMarkViewModel {
    FoundationKit::Uuid id;
    double x = 0;
    bool isPicked = false;
    std::optional<std::string> gapLabel;
    bool hasTransition = false;

    bool operator==(const CutMarkViewModel&) const = default;
    STOREKIT_FIELDS(id, x, isPicked, gapLabel, hasTransition)
};

struct QuickTransitionViewModel {
    TransitionKind kind = TransitionKind::dissolve;
    std::string title;
    std::string symbol;

    bool operator==(const QuickTransitionViewModel&) const = default;
    STOREKIT_FIELDS(kind, title, symbol)
};

struct CutOptionsViewModel {
    FoundationKit::Uuid cut;
    std::string title;
    std::string leavesOut;
    std::string joinTitle;
    std::string joinHelp;
    std::string transitionNote;
    bool hasTransition = false;
    std::vector<QuickTransitionViewModel> quickTransitions;

    bool operator==(const CutOptionsViewModel&) const = default;
    STOREKIT_FIELDS(cut, title, leavesOut, joinTitle, joinHelp, transitionNote, hasTransition, quickTransitions)
};

// A selected range as drawn: points in the tracks' space, never narrower than 4.
struct SelectedRangeViewModel {
    double x = 0;
    double width = 0;

    bool operator==(const SelectedRangeViewModel&) const = default;
    STOREKIT_FIELDS(x, width)
};

// The screen row as drawn, in the tracks' points.
struct PiecesTrackViewModel {
    FoundationKit::Rect body;
    std::vector<StillDrawViewModel> stills;
    // Dimmed where an angle shows instead.
    std::vector<FoundationKit::Rect> covered;
    std::vector<FoundationKit::Rect> clickDots;
    std::vector<PieceViewModel> pieces;
    bool canLeaveOut = false;
    std::vector<CutMarkViewModel> cutMarks;
    bool showsTrimReset = false;
    std::optional<CutOptionsViewModel> cutOptions;
    std::optional<SelectedRangeViewModel> selectedRange;

    static PiecesTrackViewModel empty() { return {}; }

    bool operator==(const PiecesTrackViewModel&) const = default;
    STOREKIT_FIELDS(body, stills, covered, clickDots, pieces, canLeaveOut, cutMarks, showsTrimReset, cutOptions,
                    selectedRange)
};

} // namespace EditorFeature
