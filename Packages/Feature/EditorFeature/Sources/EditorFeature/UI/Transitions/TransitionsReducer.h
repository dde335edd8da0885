#pragma once

#include "EditorFeature/Domain/Model/EditOutcome.h"
#include "EditorFeature/Domain/Model/OpeningScript.h"
#include "EditorFeature/Domain/Model/RecordingChange.h"
#include "EditorFeature/UI/Timeline/TimelinePick.h"
#include "EditorFeature/UI/TrackViews/TrackFrame.h"
#include "EditorFeature/UI/Transitions/TransitionBlockReducer.h"
#include "EditorFeature/UI/Transitions/TransitionCarryReducer.h"
#include "EditorFeature/UI/Transitions/TransitionsPart.h"
#include "EditorFeature/UI/Transitions/TransitionsViewModel.h"

#include <FoundationKit/Uuid.h>
#include <StoreKit/StoreKit.h>

#include <optional>
#include <variant>

namespace EditorFeature {

// The transitions on the cuts: a kind put from the menu or Ctrl+T on the picked cut or the one nearest the
// playhead, carries turned into moves and removals, the explanation when there is no cut, and what the
// timeline should select. Every edit goes through the change use case; the new recording comes back laid.
class TransitionsReducer {
public:
    struct State {
        FoundationKit::Uuid id;
        TransitionsPart part;
        std::optional<TrackFrame> frame;
        TransitionsViewModel view;
        bool showsMenu = false;
        bool isExplaining = false;
        TransitionCarryReducer::State carry;
        TransitionBlockReducer::State block;

        static State make(FoundationKit::Uuid id, std::optional<ScriptedCarry> scriptedCarry = std::nullopt);

        bool operator==(const State&) const = default;
        STOREKIT_FIELDS(id, part, frame, view, showsMenu, isExplaining, carry, block)
    };

    // A block released, after a click or at the end of a drag.
    struct BlockLetGo {
        FoundationKit::Uuid cut;
        bool operator==(const BlockLetGo&) const = default;
        STOREKIT_FIELDS(cut)
    };
    struct MenuChosen {
        TransitionKind kind = TransitionKind::dissolve;
        bool operator==(const MenuChosen&) const = default;
        STOREKIT_FIELDS(kind)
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
    using View = std::variant<BlockLetGo, MenuChosen, OnAppear, MenuTapped, MenuDismissed, QuickApplyTapped>;

    struct Laid {
        TransitionsPart part;
        TrackFrame frame;
        bool operator==(const Laid&) const = default;
        STOREKIT_FIELDS(part, frame)
    };
    struct Answered {
        ChangeOutcome outcome;
        bool operator==(const Answered&) const = default;
        STOREKIT_FIELDS(outcome)
    };
    struct ExplainOver {
        bool operator==(const ExplainOver&) const = default;
    };
    struct SceneFinished {
        bool operator==(const SceneFinished&) const = default;
    };
    using Internal = std::variant<Laid, Answered, ExplainOver, SceneFinished>;

    struct Picked {
        TimelinePick pick;
        bool operator==(const Picked&) const = default;
        STOREKIT_FIELDS(pick)
    };
    // An edit placed something; the timeline selects it.
    struct PlacedReport {
        Placed placed;
        bool operator==(const PlacedReport&) const = default;
        STOREKIT_FIELDS(placed)
    };
    using Delegate = std::variant<Picked, PlacedReport>;

    using Action = std::variant<View, Internal, Delegate, TransitionCarryReducer::Action, TransitionBlockReducer::Action>;

    enum class CancelID { explain };

    // Seconds the explanation shows.
    static constexpr double explainFor = 3;

    StoreKit::Effect<Action> reduce(State& state, const Action& action) const;

private:
    using Effect = StoreKit::Effect<Action>;

    Effect reduceOwn(State& state, const Action& action) const;
    Effect reduce(State& state, const View& action) const;
    Effect reduce(State& state, const Internal& action) const;
    Effect carried(State& state, const TransitionCarryReducer::Delegate& delegate) const;

    void remap(State& state) const;
    static Effect put(const State& state, TransitionKind kind);
    static Effect changing(const State& state, RecordingChange change);
    Effect explain(State& state) const;

    TransitionCarryReducer carry_;
    TransitionBlockReducer block_;
    TransitionsViewModelMapper mapper_;
};

} // namespace EditorFeature
