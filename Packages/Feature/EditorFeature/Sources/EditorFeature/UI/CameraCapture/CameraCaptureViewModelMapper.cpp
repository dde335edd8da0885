/*
 * Builds the card's view model from a copy of the capture's state, and turns camera devices into
 * options with an optional badge. The mapping depends on its input alone, so the reducer can rerun
 * it after a change.
 */
#include "EditorFeature/UI/CameraCapture/CameraCaptureViewModelMapper.h"

#include "EditorFeature/EditorStrings.h"

namespace EditorFeature {

namespace Words = EditorStrings::CameraCapture;
using EditorFeatureInterface::EditorPermissionStatus;

EditorCameraOption EditorCameraOption::from(const EditorCameraDevice& device)
{
    return {device.id, device.name, badgeOf(device.kind)};
}

// A built-in camera has no badge. The return after the switch covers a value outside the listed
// kinds.
std::optional<std::string> EditorCameraOption::badgeOf(EditorCameraDevice::Kind kind)
{
    switch (kind) {
    case EditorCameraDevice::Kind::builtIn: return std::nullopt;
    case EditorCameraDevice::Kind::external: return std::string(Words::externalBadge);
    case EditorCameraDevice::Kind::continuity: return std::string(Words::continuityBadge);
    }
    return std::nullopt;
}

CameraCaptureViewModel CameraCaptureViewModelMapper::map(const CameraCaptureViewModelInput& input) const
{
    CameraCaptureViewModel model;
    for (const auto& option : input.devices) {
        const bool chosen = input.selectedCameraID && *input.selectedCameraID == option.id;
        model.cameras.push_back({option.id, option.name, Words::chipTitle(option.name, option.badge), option.badge, chosen});
    }
    // Matches the check in beginRecording, so the note appears exactly when a full track list
    // blocks the start.
    const bool full = input.target == CameraCaptureTarget::videoTrack && !input.canAddVideoTrack;
    const EditorPermissionStatus camera = input.permissions.camera;
    model.showsTracksFullNote = full;
    // While recording, canStartRecording and showsLivePreview keep their default of false. The
    // reducer leaves isRecording set during a stop, so this branch covers stopping too.
    if (input.isRecording) {
        model.isRecording = true;
    } else {
        // An unasked camera is asked for when recording starts.
        model.canStartRecording = !input.isStopping && input.selectedCameraID && camera != EditorPermissionStatus::denied && !full;
        // Needs a granted permission, while starting accepts an unasked one.
        model.showsLivePreview = camera == EditorPermissionStatus::allowed && input.selectedCameraID;
    }
    model.stopButtonTitle = Words::stopTitle(input.elapsedSeconds);
    model.liveIndicatorTitle = Words::liveTitle(input.elapsedSeconds);
    model.selectedCameraID = input.selectedCameraID;
    model.target = input.target;
    model.recordMicrophone = input.recordMicrophone;
    model.isStopping = input.isStopping;
    model.cameraStatus = camera;
    return model;
}

} // namespace EditorFeature
