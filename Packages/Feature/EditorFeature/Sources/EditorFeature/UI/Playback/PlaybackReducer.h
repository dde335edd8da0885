#pragma once

#include "EditorFeature/Domain/Model/PanelValues.h"
#include "EditorFeature/UI/Playback/PlaybackViewModel.h"
#include "EditorFeature/UI/Playback/PlaybackViewModelMapper.h"
#include "EditorFeature/UI/Playback/PlayheadInputs.h"
#include "EditorFeature/UI/Playback/PlayheadPlaceViewModel.h"
#include "EditorFeature/UI/Playback/PlayheadPlaceViewModelMapper.h"
#include "EditorFeature/UI/Timeline/TimelinePick.h"

#include <FoundationKit/Uuid.h>
#include <StoreKit/StoreKit.h>

#include <optional>
#include <variant>

namespace EditorFeature {

// The playhead: it mirrors what the scene's player reports and turns the play button, Space, the arrows, a
// click on the stage and presses on the track ground into toggles and seeks.
// - The player is the truth. A seek or a toggle changes nothing here; the player's next report does.
// - Both view models are rebuilt after every `laid` and every `moved`, and nowhere else.
// - The opening script's seek and play are taken by the first appearance that starts the subscription; the
//   toggle starts only once the seek has ended, so a scripted opening plays from the scripted time.
// - After the scene finished the subscription is never started again.
class PlaybackReducer {
public:
    struct State {
        FoundationKit::Uuid id;
        // Source seconds, as the player last reported.
        double playhead = 0;
        bool isPlaying = false;
        std::optional<PlayheadInputs> inputs;
        PlaybackViewModel view = PlaybackViewModel::blank();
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
    // Plays when paused, pauses when playing.
    struct PlayTapped {
        bool operator==(const PlayTapped&) const = default;
    };
    using View = std::variant<FramePressed, SecondPressed, GroundPressed, OnAppear, PlayTapped>;

    struct Laid {
        PlayheadInputs inputs;
        bool operator==(const Laid&) const = default;
        STOREKIT_FIELDS(inputs)
    };
    // Every standing the player reports.
    struct Moved {
        PlayerStanding standing;
        bool operator==(const Moved&) const = default;
        STOREKIT_FIELDS(standing)
    };
    struct SceneFinished {
        bool operator==(const SceneFinished&) const = default;
    };
    using Internal = std::variant<Laid, Moved, SceneFinished>;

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

    enum class CancelID { standing };

    StoreKit::Effect<Action> reduce(State& state, const Action& action) const;

private:
    using Effect = StoreKit::Effect<Action>;

    Effect on(State& state, const FramePressed& action) const;
    Effect on(State& state, const SecondPressed& action) const;
    Effect on(State& state, const GroundPressed& action) const;
    Effect on(State& state, const OnAppear& action) const;
    Effect on(State& state, const PlayTapped& action) const;
    Effect on(State& state, const Laid& action) const;
    Effect on(State& state, const Moved& action) const;
    Effect on(State& state, const SceneFinished& action) const;

    void remap(State& state) const;
    static Effect moving(double to);
    static Effect toggling();

    PlaybackViewModelMapper mapper_;
    // With the recording's own eye: no file, key 1.
    PlayheadPlaceViewModelMapper placeMapper_;
};

} // namespace EditorFeature
