#pragma once

#include "EditorFeature/Domain/Model/CameraValues.h"
#include "EditorFeature/UI/CameraCapture/CameraCaptureViewModel.h"

#include <EditorFeatureInterface/EditorCapturePermissions.h>
#include <FoundationKit/Uuid.h>
#include <StoreKit/StoreKit.h>

#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace EditorFeature {

// Recording a camera clip from within the editor, as an overlay or a new video track. For now it holds what
// the editor root gives and reads: whether a video track can still be added, the recording's length and
// whether the player plays. The cameras, permissions, the recording itself and its card come with the
// editor's camera capture.
class CameraCaptureReducer {
public:
    struct State {
        FoundationKit::Uuid id;
        std::vector<EditorCameraDevice> devices;
        std::optional<std::string> selectedCameraID;
        CameraCaptureTarget target = CameraCaptureTarget::overlay;
        bool recordMicrophone = true;
        EditorFeatureInterface::EditorCapturePermissions permissions{EditorFeatureInterface::EditorPermissionStatus::unasked,
                                                                     EditorFeatureInterface::EditorPermissionStatus::unasked};
        // Fewer than five angles.
        bool canAddVideoTrack = true;
        // Seconds.
        double duration = 0;
        bool isRecording = false;
        // Stop pressed, the recorder not yet stopped.
        bool isStopping = false;
        int elapsedSeconds = 0;
        double recordingStartMoment = 0;
        bool isPlaybackRunning = false;
        // The player has played since the clip began.
        bool hasSeenPlayback = false;
        bool isObserving = false;
        bool isFinished = false;
        CameraCaptureViewModel view = CameraCaptureViewModel::empty();

        bool operator==(const State&) const = default;
        STOREKIT_FIELDS(id, devices, selectedCameraID, target, recordMicrophone, permissions, canAddVideoTrack, duration,
                        isRecording, isStopping, elapsedSeconds, recordingStartMoment, isPlaybackRunning,
                        hasSeenPlayback, isObserving, isFinished, view)
    };

    // From the stage's recording badge.
    struct StopTapped {
        bool operator==(const StopTapped&) const = default;
    };
    // The camera section came on screen.
    struct OnAppear {
        bool operator==(const OnAppear&) const = default;
    };
    using View = std::variant<StopTapped, OnAppear>;

    // From the root, only when one of the two changed.
    struct ContextUpdated {
        bool canAddVideoTrack = true;
        double duration = 0;
        bool operator==(const ContextUpdated&) const = default;
        STOREKIT_FIELDS(canAddVideoTrack, duration)
    };
    // From the root while a clip is being recorded, once per change.
    struct PlaybackStateChanged {
        bool playing = false;
        bool operator==(const PlaybackStateChanged&) const = default;
        STOREKIT_FIELDS(playing)
    };
    struct SceneFinished {
        bool operator==(const SceneFinished&) const = default;
    };
    using Internal = std::variant<ContextUpdated, PlaybackStateChanged, SceneFinished>;

    using Action = std::variant<View, Internal>;

    StoreKit::Effect<Action> reduce(State& state, const Action& action) const;

private:
    using Effect = StoreKit::Effect<Action>;

    Effect on(State& state, const StopTapped& action) const;
    Effect on(State& state, const OnAppear& action) const;
    Effect on(State& state, const ContextUpdated& action) const;
    Effect on(State& state, const PlaybackStateChanged& action) const;
    Effect on(State& state, const SceneFinished& action) const;
};

} // namespace EditorFeature
