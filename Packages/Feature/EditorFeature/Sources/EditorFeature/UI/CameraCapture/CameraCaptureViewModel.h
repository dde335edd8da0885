#pragma once

#include "EditorFeature/Domain/Model/CameraValues.h"

#include <EditorFeatureInterface/EditorCapturePermissions.h>
#include <StoreKit/Fields.h>

#include <optional>
#include <string>
#include <vector>

namespace EditorFeature {

// One camera the user can record from, with the mark of its kind after its name.
struct EditorCameraOption {
    std::string id;
    std::string name;
    std::optional<std::string> badge;

    // The device's id and name, and its kind's badge.
    static EditorCameraOption from(const EditorCameraDevice& device);
    static std::optional<std::string> badgeOf(EditorCameraDevice::Kind kind);

    bool operator==(const EditorCameraOption&) const = default;
    STOREKIT_FIELDS(id, name, badge)
};

// One camera chip of the card.
struct EditorCameraChipViewModel {
    std::string id;
    std::string name;
    std::string chipTitle;
    std::optional<std::string> badge;
    bool isChosen = false;

    bool operator==(const EditorCameraChipViewModel&) const = default;
    STOREKIT_FIELDS(id, name, chipTitle, badge, isChosen)
};

// What the mapper reads of the capture's state.
struct CameraCaptureViewModelInput {
    std::vector<EditorCameraOption> devices;
    std::optional<std::string> selectedCameraID;
    CameraCaptureTarget target = CameraCaptureTarget::overlay;
    bool canAddVideoTrack = true;
    bool recordMicrophone = true;
    // Only the camera's status is read.
    EditorFeatureInterface::EditorCapturePermissions permissions{EditorFeatureInterface::EditorPermissionStatus::unasked,
                                                                 EditorFeatureInterface::EditorPermissionStatus::unasked};
    bool isRecording = false;
    bool isStopping = false;
    int elapsedSeconds = 0;

    bool operator==(const CameraCaptureViewModelInput&) const = default;
    STOREKIT_FIELDS(devices, selectedCameraID, target, canAddVideoTrack, recordMicrophone, permissions, isRecording,
                    isStopping, elapsedSeconds)
};

// What the camera-capture card shows; the stage's recording badge and the camera section read it too.
struct CameraCaptureViewModel {
    std::vector<EditorCameraChipViewModel> cameras;
    std::optional<std::string> selectedCameraID;
    // Where a clip recorded now goes.
    CameraCaptureTarget target = CameraCaptureTarget::overlay;
    bool recordMicrophone = true;
    EditorFeatureInterface::EditorPermissionStatus cameraStatus = EditorFeatureInterface::EditorPermissionStatus::unasked;
    bool isRecording = false;
    bool isStopping = false;
    // The card's own session shows the chosen camera.
    bool showsLivePreview = false;
    bool canStartRecording = false;
    bool showsTracksFullNote = false;
    std::string stopButtonTitle = "Stop recording · 00:00";
    std::string liveIndicatorTitle = "REC · 00:00";

    // Before the first remap.
    static const CameraCaptureViewModel& empty()
    {
        static const CameraCaptureViewModel model;
        return model;
    }

    bool operator==(const CameraCaptureViewModel&) const = default;
    STOREKIT_FIELDS(cameras, selectedCameraID, target, recordMicrophone, cameraStatus, isRecording, isStopping,
                    showsLivePreview, canStartRecording, showsTracksFullNote, stopButtonTitle, liveIndicatorTitle)
};

} // namespace EditorFeature
