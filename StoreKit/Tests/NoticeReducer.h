/*
 * Declares the notice's state, its actions and the time it stays up, with view actions kept apart
 * from those sent by effects or the parent.
 */
#pragma once

#include <StoreKit/StoreKit.h>

#include <optional>
#include <string>
#include <variant>

// A child screen of the sample: a notice that clears itself after a while.
class NoticeReducer {
public:
    // In seconds on the store's clock, and public so that tests can step the clock by the same
    // value.
    static constexpr double shownSeconds = 12;

    struct State {
        // Empty while no notice is showing.
        std::optional<std::string> text;

        bool operator==(const State&) const = default;
        STOREKIT_FIELDS(text)
    };

    struct CloseTapped {
        bool operator==(const CloseTapped&) const = default;
    };
    using View = std::variant<CloseTapped>;

    struct Show {
        std::string text;
        bool operator==(const Show&) const = default;
        STOREKIT_FIELDS(text)
    };
    // Sent by the timer run when its sleep ends without being cancelled.
    struct Expired {
        bool operator==(const Expired&) const = default;
    };
    struct SceneFinished {
        bool operator==(const SceneFinished&) const = default;
    };
    using Internal = std::variant<Show, Expired, SceneFinished>;

    using Action = std::variant<View, Internal>;

    StoreKit::Effect<Action> reduce(State& state, const Action& action) const;

private:
    enum class CancelID { expiry };
};
