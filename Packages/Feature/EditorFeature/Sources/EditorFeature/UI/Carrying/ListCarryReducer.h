#pragma once

#include "EditorFeature/Domain/Model/PanelValues.h"
#include "EditorFeature/UI/Carrying/CarriedViewModel.h"
#include "EditorFeature/UI/Carrying/CarriedViewModelMapper.h"

#include <FoundationKit/Uuid.h>
#include <StoreKit/StoreKit.h>

#include <map>
#include <optional>
#include <set>
#include <variant>

namespace EditorFeature {

// A recording dragged out of the list while this editor is open. The drag itself carries only the name as
// plain text: which recording it is, and when the carry ends (let go, or given up with Escape), come from the
// carry repository through two streams. The carried recording and its release travel apart, so either may
// come first; a release is matched against the carried recording and the last one, and stays recent for
// 0.4 s so a drop reported after it still finds what was let go. Each recording's picture is asked for once
// in the life of the state; an answer that comes after the carry ended is kept all the same.
class ListCarryReducer {
public:
    static constexpr double releaseRecent = 0.4;

    struct State {
        // The open recording.
        FoundationKit::Uuid id;
        std::optional<CarriedViewModel> carried;
        // The last one carried; never cleared.
        std::optional<CarriedViewModel> lastCarried;
        std::map<FoundationKit::Uuid, Picture> pictures;
        // Asked for already, answered or not.
        std::set<FoundationKit::Uuid> pictured;
        std::optional<Released> released;
        bool isReleaseRecent = false;
        bool isObserving = false;
        bool isFinished = false;

        bool operator==(const State&) const = default;
        STOREKIT_FIELDS(id, carried, lastCarried, pictures, pictured, released, isReleaseRecent, isObserving,
                        isFinished)
    };

    struct CarriedUpdated {
        std::optional<CarriedViewModel> carried;
        bool operator==(const CarriedUpdated&) const = default;
        STOREKIT_FIELDS(carried)
    };
    struct PictureMade {
        FoundationKit::Uuid id;
        std::optional<Picture> picture;
        bool operator==(const PictureMade&) const = default;
        STOREKIT_FIELDS(id, picture)
    };
    struct ReleasedUpdated {
        FoundationKit::Uuid id;
        bool kept = false;
        bool operator==(const ReleasedUpdated&) const = default;
        STOREKIT_FIELDS(id, kept)
    };
    struct OnAppear {
        bool operator==(const OnAppear&) const = default;
    };
    struct ReleaseStale {
        bool operator==(const ReleaseStale&) const = default;
    };
    struct SceneFinished {
        bool operator==(const SceneFinished&) const = default;
    };
    using Internal = std::variant<CarriedUpdated, PictureMade, ReleasedUpdated, OnAppear, ReleaseStale, SceneFinished>;

    // A carry ended: kept when let go, not when given up; with the recording when this editor knew it.
    struct ReleasedReport {
        bool kept = false;
        std::optional<CarriedViewModel> carried;
        bool operator==(const ReleasedReport&) const = default;
        STOREKIT_FIELDS(kept, carried)
    };
    // What is carried, or a carried recording's picture, changed.
    struct Changed {
        bool operator==(const Changed&) const = default;
    };
    using Delegate = std::variant<ReleasedReport, Changed>;

    using Action = std::variant<Internal, Delegate>;

    StoreKit::Effect<Action> reduce(State& state, const Action& action) const;

private:
    enum class CancelID { carried, released, release };
    using Effect = StoreKit::Effect<Action>;

    Effect on(State& state, const CarriedUpdated& action) const;
    Effect on(State& state, const PictureMade& action) const;
    Effect on(State& state, const ReleasedUpdated& action) const;
    Effect on(State& state, const OnAppear& action) const;
    Effect on(State& state, const ReleaseStale& action) const;
    Effect on(State& state, const SceneFinished& action) const;

    CarriedViewModelMapper mapper_;
};

} // namespace EditorFeature
