#pragma once

#include "EditorFeature/Domain/Model/CameraValues.h"

#include <AsyncKit/AsyncStream.h>

#include <vector>

namespace EditorFeature {

// The connected cameras. Any thread.
class CameraDevicesLocalDataSourcing {
public:
    virtual ~CameraDevicesLocalDataSourcing() = default;

    // The cameras now, then every different list; buffers every list. Ending the reader stops the watch.
    virtual AsyncKit::AsyncStream<std::vector<EditorCameraDevice>> deviceStream() = 0;
};

} // namespace EditorFeature
