#pragma once

#include "EditorFeature/Domain/Model/CameraValues.h"
#include "EditorFeature/UI/CameraCapture/CameraCaptureViewModel.h"
#include "EditorFeature/UI/CameraCapture/CameraCaptureViewModelMapper.h"

#include <EditorFeatureInterface/EditorCapturePermissions.h>
#include <FoundationKit/Uuid.h>
#include <StoreKit/StoreKit.h>

#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace EditorFeature {

// Records a camera clip from within the editor while the recording plays, with the microphone as a voice-over
// when wanted, and attaches it as the recording's camera overlay or as a new video track. It follows the
// cameras and the permissions from the first appearance until the scene finishes, counts whole seconds, and
// stops on Stop or when playback stops after it was seen running. A clip that cannot be saved is told as a
// notice. A stop once begun runs to its end even when the scene finishes meanwhile, so a stopped clip is
// attached and its temporary files go; a clip still recording when the scene finishes is abandoned.
class CameraCaptureReducer {
public:
    using Permissions = EditorFeatureInterface::EditorCapturePermissions;
    using PermissionKind = EditorFeatureInterface::EditorPermissionKind;
    using PermissionStatus = EditorFeatureInterface::EditorPermissionStatus;

    struct State {
        // The recording clips are attached to.
        FoundationKit::Uuid id;
        // The cameras connected now, in the system's order.
        std::vector<EditorCameraOption> devices;
        std::optional<std::string> selectedCameraID;
        CameraCaptureTarget target = CameraCaptureTarget::overlay;
        bool recordMicrophone = true;
        Permissions permissions{PermissionStatus::unasked, PermissionStatus::unasked};
        // Fewer than five angles.
        bool canAddVideoTrack = true;
        // Seconds.
        double duration = 0;
        // Recording or stopping.
        bool isRecording = false;
        // Stop pressed, the clip not yet attached.
        bool isStopping = false;
        int elapsedSeconds = 0;
        // Where the clip starts on the recording, seconds.
        double recordingStartMoment = 0;
        bool isPlaybackRunning = false;
        // The player has played since the clip began.
        bool hasSeenPlayback = false;
        bool isObserving = false;
        bool isFinished = false;
        CameraCaptureViewModel view = CameraCaptureViewModel::empty();

        // The chosen camera's name, when it is connected.
        std::optional<std::string> selectedCameraName() const;

        bool operator==(const State&) const = default;
        STOREKIT_FIELDS(id, devices, selectedCameraID, target, recordMicrophone, permissions, canAddVideoTrack, duration,
                        isRecording, isStopping, elapsedSeconds, recordingStartMoment, isPlaybackRunning,
                        hasSeenPlayback, isObserving, isFinished, view)
    };

    struct CameraSelected {
        std::string id;
        bool operator==(const CameraSelected&) const = default;
        STOREKIT_FIELDS(id)
    };
    struct TargetChosen {
        CameraCaptureTarget target = CameraCaptureTarget::overlay;
        bool operator==(const TargetChosen&) const = default;
        STOREKIT_FIELDS(target)
    };
    struct OpenSettingsTapped {
        PermissionKind kind = PermissionKind::camera;
        bool operator==(const OpenSettingsTapped&) const = default;
    };
    // The camera section came on screen.
    struct OnAppear {
        bool operator==(const OnAppear&) const = default;
    };
    struct MicrophoneToggled {
        bool operator==(const MicrophoneToggled&) const = default;
    };
    struct AllowCameraTapped {
        bool operator==(const AllowCameraTapped&) const = default;
    };
    struct RecordTapped {
        bool operator==(const RecordTapped&) const = default;
    };
    // From the card or the stage's recording badge.
    struct StopTapped {
        bool operator==(const StopTapped&) const = default;
    };
    using View = std::variant<CameraSelected, TargetChosen, OpenSettingsTapped, OnAppear, MicrophoneToggled,
                              AllowCameraTapped, RecordTapped, StopTapped>;

    struct DevicesUpdated {
        std::vector<EditorCameraOption> devices;
        bool operator==(const DevicesUpdated&) const = default;
        STOREKIT_FIELDS(devices)
    };
    struct PermissionsUpdated {
        Permissions permissions;
        bool operator==(const PermissionsUpdated&) const = default;
    };
    struct PermissionRequested {
        PermissionKind kind = PermissionKind::camera;
        bool granted = false;
        bool operator==(const PermissionRequested&) const = default;
        STOREKIT_FIELDS(granted)
    };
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
    struct CaptureStarted {
        double startMoment = 0;
        bool operator==(const CaptureStarted&) const = default;
        STOREKIT_FIELDS(startMoment)
    };
    struct Tick {
        bool operator==(const Tick&) const = default;
    };
    // The clip was attached, refused or failed.
    struct CaptureFinished {
        bool operator==(const CaptureFinished&) const = default;
    };
    struct SceneFinished {
        bool operator==(const SceneFinished&) const = default;
    };
    using Internal = std::variant<DevicesUpdated, PermissionsUpdated, PermissionRequested, ContextUpdated,
                                  PlaybackStateChanged, CaptureStarted, Tick, CaptureFinished, SceneFinished>;

    using Action = std::variant<View, Internal>;

    StoreKit::Effect<Action> reduce(State& state, const Action& action) const;

private:
    // The start work and the stop work share `work`: a stop cancels a start still under way.
    enum class CancelID { cameras, permissions, tick, work };
    using Effect = StoreKit::Effect<Action>;

    // The only writer of the state's view.
    void remap(State& state) const;
    void resetRecording(State& state) const;
    Effect beginRecording(State& state) const;
    Effect finishRecording(State& state) const;

    Effect on(State& state, const CameraSelected& action) const;
    Effect on(State& state, const TargetChosen& action) const;
    Effect on(State& state, const OpenSettingsTapped& action) const;
    Effect on(State& state, const OnAppear& action) const;
    Effect on(State& state, const MicrophoneToggled& action) const;
    Effect on(State& state, const AllowCameraTapped& action) const;
    Effect on(State& state, const RecordTapped& action) const;
    Effect on(State& state, const StopTapped& action) const;
    Effect on(State& state, const DevicesUpdated& action) const;
    Effect on(State& state, const PermissionsUpdated& action) const;
    Effect on(State& state, const PermissionRequested& action) const;
    Effect on(State& state, const ContextUpdated& action) const;
    Effect on(State& state, const PlaybackStateChanged& action) const;
    Effect on(State& state, const CaptureStarted& action) const;
    Effect on(State& state, const Tick& action) const;
    Effect on(State& state, const CaptureFinished& action) const;
    Effect on(State& state, const SceneFinished& action) const;

    CameraCaptureViewModelMapper mapper;
};

} // namespace EditorFeature
