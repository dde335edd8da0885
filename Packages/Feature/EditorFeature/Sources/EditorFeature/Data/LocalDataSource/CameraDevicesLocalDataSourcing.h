#pragma once

#include "EditorFeature/Domain/Model/CameraValues.h"

#include <AsyncKit/AsyncStream.h>

#include <vector>

namespace EditorFeature {

// The cameras the user can record a clip from, as they come and go.
class CameraDevicesLocalDataSourcing {
public:
    virtual ~CameraDevicesLocalDataSourcing() = default;

    // The cameras now (an empty list when there is none), then each different list after a camera is plugged in
    // or out; never the same list twice in a row. Each call watches on its own until its reader lets go.
    virtual AsyncKit::AsyncStream<std::vector<EditorCameraDevice>> deviceStream() const = 0;
};

} // namespace EditorFeature
