#pragma once

#include "EditorFeature/Domain/Model/EditOutcome.h"
#include "EditorFeature/Domain/Model/RecordingChange.h"
#include "EditorFeature/UI/Clips/ClipsPart.h"
#include "EditorFeature/UI/Clips/ClipsTrackViewModel.h"
#include "EditorFeature/UI/Timeline/TimelinePick.h"
#include "EditorFeature/UI/TrackViews/TrackFrame.h"

#include <FoundationKit/Uuid.h>
#include <StoreKit/StoreKit.h>

#include <optional>
#include <variant>
#include <vector>

namespace EditorFeature {

// Drags on the clip lanes: a clip moved along its lane, one of its ends trimmed, its volume line dragged. It
// never edits the recording: each drag draws one gesture and every change it sends carries it, so the drag
// is one undo step; the let-go sends the drag's last change once more. Times come from points only through
// the drawn scale's time(at:); the edit engine keeps the limits. x are points of the tracks' space, y points
// from a block's top.
class ClipDragReducer {
public:
    // The clip being moved, with its start and that start's x when the move began.
    struct MovedClip {
        FoundationKit::Uuid id;
        double start = 0;
        double startX = 0;

        bool operator==(const MovedClip&) const = default;
        STOREKIT_FIELDS(id, start, startX)
    };
    // The clip end being dragged.
    struct ClipGrip {
        FoundationKit::Uuid id;
        bool starts = false;
        // Where the press began minus the gripped end's x then: the end keeps this distance to the pointer.
        double hold = 0;

        bool operator==(const ClipGrip&) const = default;
        STOREKIT_FIELDS(id, starts, hold)
    };

    struct State {
        FoundationKit::Uuid id;
        ClipsPart part = ClipsPart::empty();
        std::optional<TrackFrame> frame;
        std::vector<ClipLaneViewModel> lanes;
        std::optional<MovedClip> moveHeld;
        std::optional<ClipGrip> grip;
        std::optional<FoundationKit::Uuid> lineHeld;
        std::optional<FoundationKit::Uuid> gesture;
        // The latest change sent while a gesture is open.
        std::optional<RecordingChange> lastSent;

        static State make(FoundationKit::Uuid id);

        bool operator==(const State&) const = default;
        STOREKIT_FIELDS(id, part, frame, lanes, moveHeld, grip, lineHeld, gesture, lastSent)
    };

    // dx: the pointer's horizontal distance since the press.
    struct ClipDragged {
        FoundationKit::Uuid id;
        double dx = 0;
        bool operator==(const ClipDragged&) const = default;
        STOREKIT_FIELDS(id, dx)
    };
    // startX where the press began, x where the pointer is now.
    struct ClipEndDragged {
        FoundationKit::Uuid id;
        bool starts = false;
        double startX = 0;
        double x = 0;
        bool operator==(const ClipEndDragged&) const = default;
        STOREKIT_FIELDS(id, starts, startX, x)
    };
    // y in the block, dy the vertical distance since the press.
    struct ClipVolumeDragged {
        FoundationKit::Uuid id;
        double y = 0;
        double dy = 0;
        bool operator==(const ClipVolumeDragged&) const = default;
        STOREKIT_FIELDS(id, y, dy)
    };
    struct ClipLetGo {
        bool operator==(const ClipLetGo&) const = default;
    };
    struct ClipEndLetGo {
        bool operator==(const ClipEndLetGo&) const = default;
    };
    struct ClipVolumeLetGo {
        bool operator==(const ClipVolumeLetGo&) const = default;
    };
    using View = std::variant<ClipDragged, ClipEndDragged, ClipVolumeDragged, ClipLetGo, ClipEndLetGo, ClipVolumeLetGo>;

    struct Laid {
        ClipsPart part;
        TrackFrame frame;
        std::vector<ClipLaneViewModel> lanes;
        bool operator==(const Laid&) const = default;
        STOREKIT_FIELDS(part, frame, lanes)
    };
    struct Answered {
        ChangeOutcome outcome;
        bool operator==(const Answered&) const = default;
        STOREKIT_FIELDS(outcome)
    };
    using Internal = std::variant<Laid, Answered>;

    // Always a clip: moved when a move starts, pressed when an end is taken.
    struct Picked {
        TimelinePick pick;
        bool operator==(const Picked&) const = default;
        STOREKIT_FIELDS(pick)
    };
    // The clip whose volume line is held; none when it is let go.
    struct LineHeld {
        std::optional<FoundationKit::Uuid> clip;
        bool operator==(const LineHeld&) const = default;
        STOREKIT_FIELDS(clip)
    };
    using Delegate = std::variant<Picked, LineHeld>;

    using Action = std::variant<View, Internal, Delegate>;

    // A body drag sends nothing until it has moved further than this, in points.
    static constexpr double moveSlack = 1.5;

    StoreKit::Effect<Action> reduce(State& state, const Action& action) const;

private:
    using Effect = StoreKit::Effect<Action>;

    Effect reduce(State& state, const View& action) const;
    Effect reduce(State& state, const Internal& action) const;
    Effect reduce(State&, const Delegate&) const { return {}; }

    Effect on(State& state, const ClipDragged& action) const;
    Effect on(State& state, const ClipEndDragged& action) const;
    Effect on(State& state, const ClipVolumeDragged& action) const;
    Effect on(State& state, const ClipLetGo& action) const;
    Effect on(State& state, const ClipEndLetGo& action) const;
    Effect on(State& state, const ClipVolumeLetGo& action) const;
    Effect on(State& state, const Laid& action) const;
    Effect on(State& state, const Answered& action) const;

    static Effect changing(RecordingChange change, State& state);
    static Effect lettingGo(State& state);
};

} // namespace EditorFeature
