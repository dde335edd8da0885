#pragma once

#include "RecordingFeature/Domain/Model/PermissionKind.h"
#include "RecordingFeature/Domain/Model/SoundChoice.h"
#include "RecordingFeature/UI/Choices/PermissionsViewModel.h"
#include "RecordingFeature/UI/Sources/SourcesViewModel.h"

#include <optional>
#include <string>
#include <vector>

namespace RecordingFeature {

// The options as the choices reducer holds them.
struct OptionsInput {
    SoundChoice sound = SoundChoice::none;
    bool canRecordMicrophone = false;  // with a screen source
    std::optional<std::string> cameraID;
    std::vector<CameraViewModel> cameras;  // connected now
    int countdown = 3;  // seconds
    int fps = 60;
    std::optional<PermissionsViewModel> permissions;  // none until first known
    bool isCameraOnly = false;

    static const OptionsInput& initial();

    bool operator==(const OptionsInput&) const = default;
};

// One chip of an option row, identified by `id`.
template <class Value>
struct ChipViewModel {
    std::string id;
    std::string title;
    Value value;
    bool isChosen = false;

    bool operator==(const ChipViewModel&) const = default;
};

// Why a chosen option will not be recorded, with the button that opens the settings for it.
struct RefusalViewModel {
    std::string text;
    std::string buttonTitle;
    PermissionKind kind = PermissionKind::microphone;

    bool operator==(const RefusalViewModel&) const = default;
};

template <class Value>
struct OptionRowViewModel {
    std::string title;
    std::string note;  // one line under the chips
    std::vector<ChipViewModel<Value>> chips;
    std::optional<RefusalViewModel> refusal;

    bool operator==(const OptionRowViewModel&) const = default;
};

struct OptionsViewModel {
    OptionRowViewModel<SoundChoice> sound;
    OptionRowViewModel<std::optional<std::string>> camera;  // built in camera-only mode too, shown only outside it
    OptionRowViewModel<int> countdown;
    OptionRowViewModel<int> frameRate;
    bool isCameraOnly = false;
    // The camera whose live picture the step shows.
    std::optional<std::string> previewCameraID;

    static const OptionsViewModel& initial();

    bool operator==(const OptionsViewModel&) const = default;
};

} // namespace RecordingFeature
