#pragma once

#include "RecordingFeature/UI/Choices/ChoicesReducer.h"
#include "RecordingFeature/UI/NewRecording/StandingViewModel.h"
#include "RecordingFeature/UI/NewRecording/StartViewModel.h"
#include "RecordingFeature/UI/Sources/SourcesReducer.h"

#include <StoreKit/StoreKit.h>

#include <optional>
#include <string>
#include <variant>

namespace RecordingFeature {

// The new-recording screen: the source step and the options step, the start bar, whether the recorder is
// idle, and starting a recording exactly once with what the screen shows.
// - The children reduce first; this reducer then rebuilds the start bar on each change of the source step
//   and forwards the source step's cameras and kind to the options step.
// - A start goes out only while `canStart`; a camera never asked for asks first instead of starting.
// - Outputs (back, permissions) go to the injected RecordingSceneDelegate, never through an action.
// - With `scriptedStart`, the screen starts one recording by itself once both steps have loaded.
class NewRecordingReducer {
public:
    struct State {
        SourcesReducer::State sources;
        ChoicesReducer::State choices;
        StartViewModel start = StartViewModel::initial();
        StandingViewModel standing;
        bool isStarting = false;
        bool isObserving = false;
        bool isFinished = false;
        bool scriptedStart = false;
        bool hasStartedScripted = false;

        // Idle, not starting, a source chosen, and for a camera alone its permission not refused.
        bool canStart() const;
        // The welcome page stands in for the form: the screen may not be recorded and the kind needs it.
        bool showsScreenAccess() const;
        // The camera the camera-only card previews.
        std::optional<std::string> selectedStandaloneCameraID() const;

        bool operator==(const State&) const = default;
        STOREKIT_FIELDS(sources, choices, start, standing, isStarting, isObserving, isFinished, scriptedStart,
                        hasStartedScripted)
    };

    struct OnAppear {
        bool operator==(const OnAppear&) const = default;
    };
    struct StartTapped {
        bool operator==(const StartTapped&) const = default;
    };
    struct BackTapped {
        bool operator==(const BackTapped&) const = default;
    };
    struct PermissionsTapped {
        bool operator==(const PermissionsTapped&) const = default;
    };
    using View = std::variant<OnAppear, StartTapped, BackTapped, PermissionsTapped>;

    struct StandingUpdated {
        StandingViewModel standing;
        bool operator==(const StandingUpdated&) const = default;
        STOREKIT_FIELDS(standing)
    };
    // The capture side is done with the request, whether or not a recording began.
    struct StartReturned {
        bool operator==(const StartReturned&) const = default;
    };
    // From the coordinator, as it finishes.
    struct SceneFinished {
        bool operator==(const SceneFinished&) const = default;
    };
    using Internal = std::variant<StandingUpdated, StartReturned, SceneFinished>;

    using Action = std::variant<View, Internal, SourcesReducer::Action, ChoicesReducer::Action>;

    // The start bar names CaptureKit's StopHotKey::label(); the welcome page follows
    // CaptureKit's Permissions::isBundled().
    NewRecordingReducer();
    NewRecordingReducer(std::string hotKey, bool isBundled);

    StoreKit::Effect<Action> reduce(State& state, const Action& action) const;

private:
    enum class CancelID { standing };
    using Effect = StoreKit::Effect<Action>;

    Effect reduceOwn(State& state, const Action& action) const;
    Effect on(State& state, const OnAppear& action) const;
    Effect on(State& state, const StartTapped& action) const;
    Effect on(State& state, const BackTapped& action) const;
    Effect on(State& state, const PermissionsTapped& action) const;
    Effect on(State& state, const StandingUpdated& action) const;
    Effect on(State& state, const StartReturned& action) const;
    Effect on(State& state, const SceneFinished& action) const;

    Effect sourcesChanged(State& state) const;
    Effect starting(State& state) const;
    Effect startingByScript(State& state) const;
    Effect observingStanding() const;

    SourcesReducer sources_;
    ChoicesReducer choices_;
    StartViewModelMapper startMapper_;
    StandingViewModelMapper standingMapper_;
};

} // namespace RecordingFeature
