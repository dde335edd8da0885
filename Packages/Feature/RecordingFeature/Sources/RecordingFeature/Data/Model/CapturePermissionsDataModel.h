#pragma once

#include <CaptureKit/Permissions.h>

namespace RecordingFeature {

// One reading of the permissions.
struct CapturePermissionsDataModel {
    bool screen = false;  // screen recording is allowed
    bool asked = false;   // screen access was asked for before
    CaptureKit::Permissions::Microphone microphone = CaptureKit::Permissions::Microphone::unasked;
    CaptureKit::Permissions::Microphone camera = CaptureKit::Permissions::Microphone::unasked;
    // The microphone can be recorded beside the screen; always so here.
    bool canRecordMicrophone = true;

    bool operator==(const CapturePermissionsDataModel&) const = default;
};

} // namespace RecordingFeature
