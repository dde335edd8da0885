#pragma once

#include "RecordingFeature/Domain/Model/CaptureChoice.h"
#include "RecordingFeature/Domain/Model/PermissionKind.h"
#include "RecordingFeature/Domain/Model/SoundChoice.h"
#include "RecordingFeature/Domain/Model/SourceKind.h"
#include "RecordingFeature/UI/Choices/OptionsViewModel.h"
#include "RecordingFeature/UI/Choices/OptionsViewModelMapper.h"
#include "RecordingFeature/UI/Choices/PermissionsViewModel.h"
#include "RecordingFeature/UI/Choices/PermissionsViewModelMapper.h"

#include <StoreKit/StoreKit.h>

#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace RecordingFeature {

// The options step: sound, camera, countdown and frame rate, the cameras on offer and the permissions.
// - The kept options load once, on the first appearance; the parent hears `didLoad` when they arrive.
// - A user's change to a different value is kept at once; a newer change of the same option replaces a
//   write still under way. Nothing else is ever written.
// - A choice that needs the microphone or a camera asks for that permission only while it was never asked
//   and the standings are known; a refusal shows in the options instead.
// - `options` is rebuilt after every change of what it is made of.
class ChoicesReducer {
public:
    struct State {
        SoundChoice sound = SoundChoice::none;
        std::optional<std::string> cameraID;
        int countdown = 3;
        int fps = 60;
        bool canRecordMicrophone = false;
        std::vector<CameraViewModel> cameras;
        bool isCameraOnly = false;
        std::optional<PermissionsViewModel> permissions;
        OptionsViewModel options = OptionsViewModel::initial();
        bool hasLoaded = false;
        bool isObserving = false;
        bool isFinished = false;

        bool operator==(const State&) const = default;
        STOREKIT_FIELDS(sound, cameraID, countdown, fps, canRecordMicrophone, cameras, isCameraOnly, permissions,
                        options, hasLoaded, isObserving, isFinished)
    };

    struct SoundChosen {
        SoundChoice sound = SoundChoice::none;
        bool operator==(const SoundChosen&) const = default;
        STOREKIT_FIELDS(sound)
    };
    // None for no camera.
    struct CameraChosen {
        std::optional<std::string> id;
        bool operator==(const CameraChosen&) const = default;
        STOREKIT_FIELDS(id)
    };
    struct CountdownChosen {
        int seconds = 0;
        bool operator==(const CountdownChosen&) const = default;
        STOREKIT_FIELDS(seconds)
    };
    struct FpsChosen {
        int fps = 0;
        bool operator==(const FpsChosen&) const = default;
        STOREKIT_FIELDS(fps)
    };
    struct AllowTapped {
        PermissionKind kind = PermissionKind::screenRecording;
        bool operator==(const AllowTapped&) const = default;
        STOREKIT_FIELDS(kind)
    };
    struct OpenSettingsTapped {
        PermissionKind kind = PermissionKind::screenRecording;
        bool operator==(const OpenSettingsTapped&) const = default;
        STOREKIT_FIELDS(kind)
    };
    struct OnAppear {
        bool operator==(const OnAppear&) const = default;
    };
    using View = std::variant<SoundChosen, CameraChosen, CountdownChosen, FpsChosen, AllowTapped, OpenSettingsTapped,
                              OnAppear>;

    struct ChoicesLoaded {
        int fps = 0;
        int countdown = 0;
        SoundChoice sound = SoundChoice::none;
        std::optional<std::string> cameraID;
        bool canRecordMicrophone = false;
        bool operator==(const ChoicesLoaded&) const = default;
        STOREKIT_FIELDS(fps, countdown, sound, cameraID, canRecordMicrophone)
    };
    struct PermissionsUpdated {
        PermissionsViewModel permissions;
        bool operator==(const PermissionsUpdated&) const = default;
        STOREKIT_FIELDS(permissions)
    };
    // From the parent, with the source step's cameras.
    struct CamerasUpdated {
        std::vector<CameraViewModel> cameras;
        bool operator==(const CamerasUpdated&) const = default;
        STOREKIT_FIELDS(cameras)
    };
    // From the parent, with the source step's kind.
    struct SourceKindChanged {
        SourceKind kind = SourceKind::display;
        bool operator==(const SourceKindChanged&) const = default;
        STOREKIT_FIELDS(kind)
    };
    struct SceneFinished {
        bool operator==(const SceneFinished&) const = default;
    };
    using Internal = std::variant<ChoicesLoaded, PermissionsUpdated, CamerasUpdated, SourceKindChanged, SceneFinished>;

    // The kept options have arrived.
    struct DidLoad {
        bool operator==(const DidLoad&) const = default;
    };
    using Delegate = std::variant<DidLoad>;

    using Action = std::variant<View, Internal, Delegate>;

    // The welcome page's texts depend on whether permissions are filed under the program's own name, read
    // once here (CaptureKit's Permissions::isBundled()).
    ChoicesReducer();
    explicit ChoicesReducer(bool isBundled);

    StoreKit::Effect<Action> reduce(State& state, const Action& action) const;

private:
    enum class KeptChoice { fps, countdown, sound, camera };
    // One identity per permission for asking and for opening its settings, one per option for keeping it.
    struct Request {
        PermissionKind kind;
        bool operator==(const Request&) const = default;
    };
    struct OpenSettings {
        PermissionKind kind;
        bool operator==(const OpenSettings&) const = default;
    };
    struct Keep {
        KeptChoice choice;
        bool operator==(const Keep&) const = default;
    };
    struct Choices {
        bool operator==(const Choices&) const = default;
    };
    struct Permissions {
        bool operator==(const Permissions&) const = default;
    };
    using CancelID = std::variant<Request, OpenSettings, Keep, Choices, Permissions>;
    using Effect = StoreKit::Effect<Action>;

    Effect on(State& state, const SoundChosen& action) const;
    Effect on(State& state, const CameraChosen& action) const;
    Effect on(State& state, const CountdownChosen& action) const;
    Effect on(State& state, const FpsChosen& action) const;
    Effect on(State& state, const AllowTapped& action) const;
    Effect on(State& state, const OpenSettingsTapped& action) const;
    Effect on(State& state, const OnAppear& action) const;
    Effect on(State& state, const ChoicesLoaded& action) const;
    Effect on(State& state, const PermissionsUpdated& action) const;
    Effect on(State& state, const CamerasUpdated& action) const;
    Effect on(State& state, const SourceKindChanged& action) const;
    Effect on(State& state, const SceneFinished& action) const;

    void refresh(State& state) const;
    Effect loadingChoices() const;
    Effect observingPermissions() const;
    Effect keeping(CaptureChoice choice, KeptChoice kept) const;
    Effect requesting(PermissionKind kind) const;

    OptionsViewModelMapper mapper_;
    PermissionsViewModelMapper permissionsMapper_;
};

} // namespace RecordingFeature
