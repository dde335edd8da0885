#pragma once

#include "EditorFeature/Domain/Model/PanelValues.h"

#include <FoundationKit/Uuid.h>
#include <StoreKit/StoreKit.h>

#include <optional>
#include <variant>

namespace EditorFeature {

// The playhead and playing. For now it keeps the player's last standing and plays or pauses on the play
// button; following the player, seeking and the bar's views come with playback itself.
class PlaybackReducer {
public:
    struct State {
        FoundationKit::Uuid id;
        // Seconds, as the player last reported.
        double playhead = 0;
        bool playing = false;
        // From the opening script, used once.
        std::optional<double> seekOnOpen;
        bool playsOnOpen = false;
        bool isObserving = false;
        bool isFinished = false;

        bool operator==(const State&) const = default;
        STOREKIT_FIELDS(id, playhead, playing, seekOnOpen, playsOnOpen, isObserving, isFinished)
    };

    // Plays when paused, pauses when playing.
    struct PlayTapped {
        bool operator==(const PlayTapped&) const = default;
    };
    using View = std::variant<PlayTapped>;

    // Every standing the player reports.
    struct Moved {
        PlayerStanding standing;
        bool operator==(const Moved&) const = default;
        STOREKIT_FIELDS(standing)
    };
    using Internal = std::variant<Moved>;

    using Action = std::variant<View, Internal>;

    StoreKit::Effect<Action> reduce(State& state, const Action& action) const;

private:
    using Effect = StoreKit::Effect<Action>;

    Effect on(State& state, const PlayTapped& action) const;
    Effect on(State& state, const Moved& action) const;
};

} // namespace EditorFeature
