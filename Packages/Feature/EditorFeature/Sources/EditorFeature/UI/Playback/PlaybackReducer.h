#pragma once

#include "EditorFeature/Domain/Model/PanelValues.h"
#include "EditorFeature/UI/Playback/PlaybackViewModel.h"
#include "EditorFeature/UI/Playback/PlayheadInputs.h"
#include "EditorFeature/UI/Playback/PlayheadPlaceViewModel.h"
#include "EditorFeature/UI/Timeline/TimelinePick.h"

#include <FoundationKit/Uuid.h>
#include <StoreKit/StoreKit.h>

#include <optional>
#include <variant>

namespace EditorFeature {

// The playhead and playing. For now it keeps the player's last standing and what it was laid with, plays or
// pauses on the play button and seeks where the tracks' ground is pressed; following the player, the steps
// and the clock come with playback itself.
class PlaybackReducer {
public:
    struct State {
        FoundationKit::Uuid id;
        // Seconds, as the player last reported.
        double playhead = 0;
        bool isPlaying = false;
        std::optional<PlayheadInputs> inputs;
        PlaybackViewModel view = PlaybackViewModel::paused();
        PlayheadPlaceViewModel place = PlayheadPlaceViewModel::empty();
        // From the opening script, used once.
        std::optional<double> seekOnOpen;
        bool playsOnOpen = false;
        bool isObserving = false;
        bool isFinished = false;

        bool operator==(const State&) const = default;
        STOREKIT_FIELDS(id, playhead, isPlaying, inputs, view, place, seekOnOpen, playsOnOpen, isObserving,
                        isFinished)
    };

    // Plays when paused, pauses when playing.
    struct PlayTapped {
        bool operator==(const PlayTapped&) const = default;
    };
    // A frame (way −1 or +1) of kept time.
    struct FramePressed {
        double way = 1;
        bool operator==(const FramePressed&) const = default;
        STOREKIT_FIELDS(way)
    };
    // Seconds of kept time.
    struct SecondPressed {
        double way = 1;
        bool operator==(const SecondPressed&) const = default;
        STOREKIT_FIELDS(way)
    };
    // The tracks' ground pressed or dragged over, x in the tracks' points.
    struct GroundPressed {
        double x = 0;
        bool isPress = false;
        bool operator==(const GroundPressed&) const = default;
        STOREKIT_FIELDS(x, isPress)
    };
    struct OnAppear {
        bool operator==(const OnAppear&) const = default;
    };
    using View = std::variant<PlayTapped, FramePressed, SecondPressed, GroundPressed, OnAppear>;

    // Every standing the player reports.
    struct Moved {
        PlayerStanding standing;
        bool operator==(const Moved&) const = default;
        STOREKIT_FIELDS(standing)
    };
    struct Laid {
        PlayheadInputs inputs;
        bool operator==(const Laid&) const = default;
        STOREKIT_FIELDS(inputs)
    };
    struct SceneFinished {
        bool operator==(const SceneFinished&) const = default;
    };
    using Internal = std::variant<Moved, Laid, SceneFinished>;

    struct Picked {
        TimelinePick pick;
        bool operator==(const Picked&) const = default;
        STOREKIT_FIELDS(pick)
    };
    // The playhead, at that time, left the stretch the magnified tracks show.
    struct LeftSight {
        double time = 0;
        bool operator==(const LeftSight&) const = default;
        STOREKIT_FIELDS(time)
    };
    using Delegate = std::variant<Picked, LeftSight>;

    using Action = std::variant<View, Internal, Delegate>;

    StoreKit::Effect<Action> reduce(State& state, const Action& action) const;

private:
    using Effect = StoreKit::Effect<Action>;

    Effect on(State& state, const PlayTapped& action) const;
    Effect on(State& state, const GroundPressed& action) const;
    Effect on(State& state, const Moved& action) const;
    Effect on(State& state, const Laid& action) const;
    // The steps, the appearance, the scene's end and the delegate come with playback itself.
    template <class Other>
    Effect on(State&, const Other&) const
    {
        return {};
    }
};

} // namespace EditorFeature
