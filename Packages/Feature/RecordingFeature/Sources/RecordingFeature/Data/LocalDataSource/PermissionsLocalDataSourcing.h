#pragma once

#include "RecordingFeature/Data/Model/CapturePermissionsDataModel.h"
#include "RecordingFeature/Domain/Model/PermissionKind.h"

#include <AsyncKit/AsyncStream.h>

namespace RecordingFeature {

// The screen, microphone and camera permissions: read, followed, asked for, and their settings opened. GUI
// thread; the stream may be read anywhere.
class PermissionsLocalDataSourcing {
public:
    virtual ~PermissionsLocalDataSourcing() = default;

    virtual CapturePermissionsDataModel current() = 0;
    // The reading now, then each reading that differs from the last one given; a slow reader finds only the
    // newest.
    virtual AsyncKit::AsyncStream<CapturePermissionsDataModel> standings() = 0;
    // Returns at once; the answer arrives only through standings().
    virtual void request(PermissionKind kind) = 0;
    virtual void openSettings(PermissionKind kind) = 0;
};

} // namespace RecordingFeature
