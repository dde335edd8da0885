#pragma once

#include "EditorFeature/Domain/Model/OpeningScript.h"
#include "EditorFeature/UI/Timeline/TimelinePick.h"
#include "EditorFeature/UI/TrackViews/TrackFrame.h"
#include "EditorFeature/UI/Transitions/TransitionsPart.h"

#include <FoundationKit/Geometry.h>
#include <FoundationKit/Uuid.h>
#include <StoreKit/StoreKit.h>

#include <optional>
#include <variant>

namespace EditorFeature {

// A placed transition carried by its block onto another cut or off the track, and the opening script's carry.
// It changes nothing itself: each let-go tells the parent what it means. Points are in the timeline's space,
// the space the lanes' ground is measured in.
class TransitionCarryReducer {
public:
    struct State {
        TransitionsPart part;
        std::optional<TrackFrame> frame;
        std::optional<CarriedTransition> carried;
        FoundationKit::Rect ground;
        // Until it is played.
        std::optional<ScriptedCarry> scriptedCarry;

        static State make(std::optional<ScriptedCarry> scriptedCarry = std::nullopt);

        bool operator==(const State&) const = default;
        STOREKIT_FIELDS(part, frame, carried, ground, scriptedCarry)
    };

    struct GroundMeasured {
        FoundationKit::Rect ground;
        bool operator==(const GroundMeasured&) const = default;
        STOREKIT_FIELDS(ground)
    };
    // translation: from where the drag began.
    struct BlockDragged {
        FoundationKit::Uuid cut;
        FoundationKit::Point location;
        FoundationKit::Size translation;
        bool operator==(const BlockDragged&) const = default;
        STOREKIT_FIELDS(cut, location, translation)
    };
    struct OnAppear {
        bool operator==(const OnAppear&) const = default;
    };
    struct LetGo {
        bool operator==(const LetGo&) const = default;
    };
    using View = std::variant<GroundMeasured, BlockDragged, OnAppear, LetGo>;

    struct Laid {
        TransitionsPart part;
        TrackFrame frame;
        bool operator==(const Laid&) const = default;
        STOREKIT_FIELDS(part, frame)
    };
    struct ScriptedCarried {
        ScriptedCarry script;
        bool operator==(const ScriptedCarried&) const = default;
        STOREKIT_FIELDS(script)
    };
    struct ScriptedLetGo {
        bool operator==(const ScriptedLetGo&) const = default;
    };
    struct SceneFinished {
        bool operator==(const SceneFinished&) const = default;
    };
    using Internal = std::variant<Laid, ScriptedCarried, ScriptedLetGo, SceneFinished>;

    struct Picked {
        TimelinePick pick;
        bool operator==(const Picked&) const = default;
        STOREKIT_FIELDS(pick)
    };
    // from: the cut it was lifted off; none for a new one.
    struct LetGoOnACut {
        TransitionLook look;
        std::optional<FoundationKit::Uuid> from;
        FoundationKit::Uuid onto;
        bool operator==(const LetGoOnACut&) const = default;
        STOREKIT_FIELDS(look, from, onto)
    };
    struct DraggedOffCut {
        FoundationKit::Uuid cut;
        bool operator==(const DraggedOffCut&) const = default;
        STOREKIT_FIELDS(cut)
    };
    // On every drag change while a block is carried.
    struct CarriedOffACut {
        bool operator==(const CarriedOffACut&) const = default;
    };
    struct LetGoWithNoCutToGoOn {
        bool operator==(const LetGoWithNoCutToGoOn&) const = default;
    };
    using Delegate = std::variant<Picked, LetGoOnACut, DraggedOffCut, CarriedOffACut, LetGoWithNoCutToGoOn>;

    using Action = std::variant<View, Internal, Delegate>;

    enum class CancelID { scripted };

    // A block moved no further than this (across and down together, in points) is a click, not a carry.
    static constexpr double carrySlack = 4;
    static constexpr double scriptedCarryDelay = 0.6;
    static constexpr double scriptedLetGoDelay = 0.3;

    // What a new transition of a kind looks like.
    static TransitionLook freshLook(TransitionKind kind);

    StoreKit::Effect<Action> reduce(State& state, const Action& action) const;

private:
    using Effect = StoreKit::Effect<Action>;

    Effect reduce(State& state, const View& action) const;
    Effect reduce(State& state, const Internal& action) const;

    static Effect blockDragged(State& state, const BlockDragged& action);
    static Effect letGo(State& state);
    static std::optional<FoundationKit::Uuid> aim(const State& state, FoundationKit::Point at);
};

} // namespace EditorFeature
