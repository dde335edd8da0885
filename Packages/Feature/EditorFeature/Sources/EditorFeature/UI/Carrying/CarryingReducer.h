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

// Files and recordings carried onto the tracks. For now the picture's share of it and what the timeline lays
// it with; the tracks' drops, the room made for an arrival and the carried recording come with carrying.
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
    using Internal = std::variant<Laid, MediaAsked, Arrive, NotShown, SceneFinished>;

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

    using Action = std::variant<View, Internal, Delegate, PictureDropReducer::Action>;

    StoreKit::Effect<Action> reduce(State& state, const Action& action) const;

private:
    PictureDropReducer picture_;
};

} // namespace EditorFeature
