#pragma once

#include "EditorFeature/Domain/Model/EditorSelection.h"

#include <StoreKit/StoreKit.h>

#include <optional>
#include <variant>

namespace EditorFeature {

// Dragging the ends of the screen pieces. For now what the timeline reads and sends: the grip held, the
// playhead captured for snapping, the cut held open and the snap guide; the drag itself comes with the pieces
// track.
class PieceEndsReducer {
public:
    // The end being dragged; `hold` is the points from the end to where the pointer took it.
    struct PieceGrip {
        int index = 0;
        bool starts = false;
        double hold = 0;
        bool operator==(const PieceGrip&) const = default;
        STOREKIT_FIELDS(index, starts, hold)
    };

    struct State {
        std::optional<PieceGrip> grip;
        // Seconds; captured once per drag.
        std::optional<double> snapPlayhead;
        std::optional<OpenedCut> opened;
        // Points, while a dragged end snaps.
        std::optional<double> snapGuideX;

        bool operator==(const State&) const = default;
        STOREKIT_FIELDS(grip, snapPlayhead, opened, snapGuideX)
    };

    // A drag event of a grip: where it began and where the pointer is, in the tracks' points.
    struct PieceEndDragged {
        int index = 0;
        bool starts = false;
        double startX = 0;
        double x = 0;
        bool operator==(const PieceEndDragged&) const = default;
        STOREKIT_FIELDS(index, starts, startX, x)
    };
    // The same with snapping bypassed.
    struct PieceEndDraggedBypassingSnap {
        int index = 0;
        bool starts = false;
        double startX = 0;
        double x = 0;
        bool operator==(const PieceEndDraggedBypassingSnap&) const = default;
        STOREKIT_FIELDS(index, starts, startX, x)
    };
    struct PieceEndLetGo {
        bool operator==(const PieceEndLetGo&) const = default;
    };
    using View = std::variant<PieceEndDragged, PieceEndDraggedBypassingSnap, PieceEndLetGo>;

    struct SnapPlayheadCaptured {
        double time = 0;
        bool operator==(const SnapPlayheadCaptured&) const = default;
        STOREKIT_FIELDS(time)
    };
    using Internal = std::variant<SnapPlayheadCaptured>;

    using Action = std::variant<View, Internal>;

    StoreKit::Effect<Action> reduce(State& state, const Action& action) const;
};

} // namespace EditorFeature
