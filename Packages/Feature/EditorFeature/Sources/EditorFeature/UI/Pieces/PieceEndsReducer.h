#pragma once

#include "EditorFeature/Domain/Model/EditOutcome.h"
#include "EditorFeature/Domain/Model/EditorSelection.h"
#include "EditorFeature/Domain/Model/RecordingChange.h"
#include "EditorFeature/UI/Timeline/TimelinePick.h"
#include "EditorFeature/UI/TrackViews/TrackFrame.h"

#include <FoundationKit/Uuid.h>
#include <StoreKit/StoreKit.h>

#include <optional>
#include <variant>
#include <vector>

namespace EditorFeature {

// Dragging the ends of the screen pieces: one drag is one undo step. The end snaps to the playhead, to clicks
// and, across an opened cut, to the neighbouring piece, which closes the cut when let go there.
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
        FoundationKit::Uuid id;
        bool isCut = false;
        std::optional<TrackFrame> frame;
        // Seconds; captured once per drag.
        std::optional<double> snapPlayhead;
        // Seconds of the recorded clicks.
        std::vector<double> snapClicks;
        // Points, while a dragged end snaps.
        std::optional<double> snapGuideX;
        std::optional<FoundationKit::Uuid> closingCut;
        std::optional<FoundationKit::Uuid> gesture;
        std::optional<RecordingChange> lastSent;
        std::optional<PieceGrip> grip;
        std::optional<OpenedCut> opened;

        bool operator==(const State&) const = default;
        STOREKIT_FIELDS(id, isCut, frame, snapPlayhead, snapClicks, snapGuideX, closingCut, gesture, lastSent, grip,
                        opened)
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

    struct Laid {
        bool isCut = false;
        TrackFrame frame;
        bool operator==(const Laid&) const = default;
        STOREKIT_FIELDS(isCut, frame)
    };
    struct SnapPlayheadCaptured {
        double time = 0;
        bool operator==(const SnapPlayheadCaptured&) const = default;
        STOREKIT_FIELDS(time)
    };
    struct SnapClicksUpdated {
        std::vector<double> times;
        bool operator==(const SnapClicksUpdated&) const = default;
        STOREKIT_FIELDS(times)
    };
    struct Answered {
        ChangeOutcome outcome;
        bool operator==(const Answered&) const = default;
        STOREKIT_FIELDS(outcome)
    };
    using Internal = std::variant<Laid, SnapPlayheadCaptured, SnapClicksUpdated, Answered>;

    struct Picked {
        TimelinePick pick;
        bool operator==(const Picked&) const = default;
        STOREKIT_FIELDS(pick)
    };
    struct OpenedChanged {
        bool operator==(const OpenedChanged&) const = default;
    };
    using Delegate = std::variant<Picked, OpenedChanged>;

    using Action = std::variant<View, Internal, Delegate>;

    StoreKit::Effect<Action> reduce(State& state, const Action& action) const;

private:
    using Effect = StoreKit::Effect<Action>;

    struct Drag {
        int index = 0;
        bool starts = false;
        double startX = 0;
        double x = 0;
        bool bypassesSnap = false;
    };

    Effect on(State& state, const PieceEndDragged& action) const;
    Effect on(State& state, const PieceEndDraggedBypassingSnap& action) const;
    Effect on(State& state, const PieceEndLetGo& action) const;
    Effect on(State& state, const Laid& action) const;
    Effect on(State& state, const SnapPlayheadCaptured& action) const;
    Effect on(State& state, const SnapClicksUpdated& action) const;
    Effect on(State& state, const Answered& action) const;

    static Effect dragged(State& state, const Drag& drag);
    static Effect taking(State& state, const Drag& drag);
    static Effect changing(const RecordingChange& change, State& state);
    static Effect finished(State& state);
};

} // namespace EditorFeature
