#pragma once

#include "NoticeReducer.h"
#include "SearchReducer.h"
#include "ShelfUseCases.h"

#include <StoreKit/StoreKit.h>

#include <string>
#include <variant>

// THE MODEL FOR SCREEN REDUCERS: copy this shape (and ShelfReducer.cpp, and its tests) for a new screen.
// - State: plain fields compared by value, children's states included, listed in STOREKIT_FIELDS so a
//   failing test names the field.
// - Actions: one small struct per case (with operator== and, when it carries values, STOREKIT_FIELDS),
//   grouped into View (from views), Internal (from effects and the coordinator) and Delegate (to the parent)
//   variants; Action is the variant of those groups plus one case per child: the child's own Action.
// - reduce(): compose() runs the children on their parts first, then reduceOwn(). Use cases are read with
//   dependency<T>() inside reduce and captured by value in the effect that calls them.
// - Long-lived subscriptions and per-request effects carry a private cancellation identity.
class ShelfReducer {
public:
    struct State {
        SearchReducer::State search;
        NoticeReducer::State notice;
        Names names;
        bool isObserving = false;
        bool isFinished = false;

        bool operator==(const State&) const = default;
        STOREKIT_FIELDS(search, notice, names, isObserving, isFinished)
    };

    struct OnAppear {
        bool operator==(const OnAppear&) const = default;
    };
    struct TrashTapped {
        std::string name;
        bool operator==(const TrashTapped&) const = default;
        STOREKIT_FIELDS(name)
    };
    using View = std::variant<OnAppear, TrashTapped>;

    struct NamesUpdated {
        Names names;
        bool operator==(const NamesUpdated&) const = default;
        STOREKIT_FIELDS(names)
    };
    struct Trashed {
        std::string name;
        bool operator==(const Trashed&) const = default;
        STOREKIT_FIELDS(name)
    };
    struct SceneFinished {
        bool operator==(const SceneFinished&) const = default;
    };
    using Internal = std::variant<NamesUpdated, Trashed, SceneFinished>;

    using Action = std::variant<View, Internal, SearchReducer::Action, NoticeReducer::Action>;

    StoreKit::Effect<Action> reduce(State& state, const Action& action) const;

private:
    enum class CancelID { names };
    // Per name, so trashing two names runs side by side and a repeated request replaces its own.
    struct TrashID {
        std::string name;
        bool operator==(const TrashID&) const = default;
    };

    StoreKit::Effect<Action> reduceOwn(State& state, const Action& action) const;
    StoreKit::Effect<Action> observingNames(const std::string& query) const;

    SearchReducer search_;
    NoticeReducer notice_;
};
