#pragma once

#include <StoreKit/StoreKit.h>

#include <string>
#include <variant>

// A child screen of the sample: the search field of a list panel.
class SearchReducer {
public:
    struct State {
        std::string text;
        bool isOpen = false;

        bool operator==(const State&) const = default;
        STOREKIT_FIELDS(text, isOpen)
    };

    struct Toggled {
        bool operator==(const Toggled&) const = default;
    };
    struct TextChanged {
        std::string text;
        bool operator==(const TextChanged&) const = default;
        STOREKIT_FIELDS(text)
    };
    using View = std::variant<Toggled, TextChanged>;

    // Told to the parent after the text changed.
    struct DidChange {
        std::string text;
        bool operator==(const DidChange&) const = default;
        STOREKIT_FIELDS(text)
    };
    using Delegate = std::variant<DidChange>;

    using Action = std::variant<View, Delegate>;

    StoreKit::Effect<Action> reduce(State& state, const Action& action) const;
};
