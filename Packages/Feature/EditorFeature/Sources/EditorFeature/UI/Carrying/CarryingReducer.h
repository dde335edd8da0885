#pragma once

#include "EditorFeature/Domain/Model/EditOutcome.h"
#include "EditorFeature/UI/Carrying/CarryingInput.h"
#include "EditorFeature/UI/Carrying/DropReducer.h"
#include "EditorFeature/UI/Carrying/PictureDropReducer.h"
#include "EditorFeature/UI/Carrying/RoomReducer.h"
#include "EditorFeature/UI/Timeline/JoinedSpan.h"
#include "EditorFeature/UI/Timeline/TimelinePick.h"
#include "EditorFeature/UI/TrackViews/TrackFrame.h"

#include <FoundationKit/Uuid.h>
#include <StoreKit/StoreKit.h>

#include <optional>
#include <variant>

namespace EditorFeature {

// Everything carried onto the editor: files dragged in from outside and recordings carried out of the list.
// - Three children do the work: `drop` (follows the carried thing over the tracks, aims and lets go), `room`
//   (opens a room between two pieces and puts the guest in) and `picture` (tells what to do over the picture).
//   Each runs first on its own actions; this step then routes their answers to a sibling or up.
// - Each `laid` reaches a child only when what that child depends on changed: the drop the receiving and the
//   frame, the room the put-in flags and the frame, the picture the receiving and whether the tracks show.
// - Its own effects are only sends, delivered at once in the order listed: no dependency, no identity, no log.
// - It never reports `picked`; that case is the timeline's common shape for its children.
class CarryingReducer {
public:
    struct State {
        FoundationKit::Uuid id;
        DropReducer::State drop;
        RoomReducer::State room;
        PictureDropReducer::State picture;
        std::optional<CarryingInput> input;
        std::optional<TrackFrame> frame;

        static State make(FoundationKit::Uuid id);

        bool operator==(const State&) const = default;
        STOREKIT_FIELDS(id, drop, room, picture, input, frame)
    };

    struct OnAppear {
        bool operator==(const OnAppear&) const = default;
    };
    using View = std::variant<OnAppear>;

    struct Laid {
        CarryingInput input;
        TrackFrame frame;
        bool operator==(const Laid&) const = default;
        STOREKIT_FIELDS(input, frame)
    };
    // A video or picture file to put in, asked from the add menu.
    struct MediaAsked {
        bool operator==(const MediaAsked&) const = default;
    };
    // Escape while this recording's put-in runs.
    struct CancelPutIn {
        bool operator==(const CancelPutIn&) const = default;
    };
    // The video the carried recording was joined into now shows.
    struct Arrive {
        bool operator==(const Arrive&) const = default;
    };
    // The video the carried recording was joined into cannot be shown: the room lets go of its landing.
    struct NotShown {
        bool operator==(const NotShown&) const = default;
    };
    struct SceneFinished {
        bool operator==(const SceneFinished&) const = default;
    };
    using Internal = std::variant<Laid, MediaAsked, Arrive, NotShown, SceneFinished, CancelPutIn>;

    struct Joined {
        JoinedSpan span;
        bool operator==(const Joined&) const = default;
        STOREKIT_FIELDS(span)
    };
    struct Picked {
        TimelinePick pick;
        bool operator==(const Picked&) const = default;
        STOREKIT_FIELDS(pick)
    };
    struct PlacedReport {
        Placed placed;
        bool operator==(const PlacedReport&) const = default;
        STOREKIT_FIELDS(placed)
    };
    struct CarryingChanged {
        bool operator==(const CarryingChanged&) const = default;
    };
    struct RoomsChanged {
        bool operator==(const RoomsChanged&) const = default;
    };
    struct ArrivalChanged {
        bool operator==(const ArrivalChanged&) const = default;
    };
    using Delegate = std::variant<Joined, Picked, PlacedReport, CarryingChanged, RoomsChanged, ArrivalChanged>;

    using Action = std::variant<View, Internal, Delegate, DropReducer::Action, RoomReducer::Action,
                                PictureDropReducer::Action>;

    StoreKit::Effect<Action> reduce(State& state, const Action& action) const;

private:
    using Effect = StoreKit::Effect<Action>;

    Effect reduceOwn(State& state, const Action& action) const;
    Effect on(State& state, const OnAppear& action) const;
    Effect on(State& state, const Laid& action) const;
    Effect on(State& state, const MediaAsked& action) const;
    Effect on(State& state, const CancelPutIn& action) const;
    Effect on(State& state, const Arrive& action) const;
    Effect on(State& state, const NotShown& action) const;
    Effect on(State& state, const SceneFinished& action) const;
    Effect onDrop(const State& state, const DropReducer::Delegate& action) const;
    static Effect onRoom(const RoomReducer::Delegate& action);

    DropReducer drop_;
    RoomReducer room_;
    PictureDropReducer picture_;
};

} // namespace EditorFeature
