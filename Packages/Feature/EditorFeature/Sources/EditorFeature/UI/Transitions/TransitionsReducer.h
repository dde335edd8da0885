#pragma once

#include "EditorFeature/Domain/Model/EditOutcome.h"
#include "EditorFeature/Domain/Model/OpeningScript.h"
#include "EditorFeature/UI/Timeline/TimelinePick.h"
#include "EditorFeature/UI/TrackViews/TrackFrame.h"
#include "EditorFeature/UI/Transitions/TransitionsPart.h"
#include "EditorFeature/UI/Transitions/TransitionsViewModel.h"

#include <FoundationKit/Geometry.h>
#include <FoundationKit/Uuid.h>
#include <StoreKit/StoreKit.h>

#include <optional>
#include <string>
#include <variant>

namespace EditorFeature {

// The transitions on the cuts. For now what it is laid with and the bar's menu flag; putting, carrying and
// picking transitions come with the transitions.
class TransitionsReducer {
public:
    struct State {
        FoundationKit::Uuid id;
        TransitionsPart part;
        std::optional<TrackFrame> frame;
        bool showsMenu = false;
        // Played once the tracks are laid, in a scripted run.
        std::optional<ScriptedCarry> scriptedCarry;
        TransitionsViewModel view;

        static State make(FoundationKit::Uuid id, std::optional<ScriptedCarry> scriptedCarry = std::nullopt);

        bool operator==(const State&) const = default;
        STOREKIT_FIELDS(id, part, frame, showsMenu, scriptedCarry, view)
    };

    struct OnAppear {
        bool operator==(const OnAppear&) const = default;
    };
    // Flips the menu.
    struct MenuTapped {
        bool operator==(const MenuTapped&) const = default;
    };
    struct MenuDismissed {
        bool operator==(const MenuDismissed&) const = default;
    };
    // A dissolve on the cut, as choosing it in the menu would.
    struct QuickApplyTapped {
        bool operator==(const QuickApplyTapped&) const = default;
    };
    using View = std::variant<OnAppear, MenuTapped, MenuDismissed, QuickApplyTapped>;

    struct Laid {
        TransitionsPart part;
        TrackFrame frame;
        bool operator==(const Laid&) const = default;
        STOREKIT_FIELDS(part, frame)
    };
    struct SceneFinished {
        bool operator==(const SceneFinished&) const = default;
    };
    using Internal = std::variant<Laid, SceneFinished>;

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
    using Delegate = std::variant<Picked, PlacedReport>;

    using Action = std::variant<View, Internal, Delegate>;

    StoreKit::Effect<Action> reduce(State& state, const Action& action) const;
};

} // namespace EditorFeature
