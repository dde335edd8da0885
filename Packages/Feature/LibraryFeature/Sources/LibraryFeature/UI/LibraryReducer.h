#pragma once

#include <StoreKit/StoreKit.h>

#include <variant>

namespace LibraryFeature {

// The library panel's reducer. For now the panel only knows whether it is on screen and whether its scene
// has finished; the list, the search and the requests it sends grow here.
class LibraryReducer {
public:
    struct State {
        bool isObserving = false;
        bool isFinished = false;

        bool operator==(const State&) const = default;
        STOREKIT_FIELDS(isObserving, isFinished)
    };

    // Each time the panel comes on screen; repeats and appearances after the scene finished are ignored.
    struct OnAppear {
        bool operator==(const OnAppear&) const = default;
    };
    using View = std::variant<OnAppear>;

    // From the coordinator when the panel's scene finishes: stops the panel's following for good.
    struct SceneFinished {
        bool operator==(const SceneFinished&) const = default;
    };
    using Internal = std::variant<SceneFinished>;

    using Action = std::variant<View, Internal>;

    StoreKit::Effect<Action> reduce(State& state, const Action& action) const;
};

} // namespace LibraryFeature
