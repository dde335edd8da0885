#pragma once

#include "RecordingFeature/Data/Model/CameraDataModel.h"
#include "RecordingFeature/Data/Model/SourcesDataModel.h"

#include <AsyncKit/AsyncStream.h>
#include <AsyncKit/Task.h>

#include <vector>

namespace RecordingFeature {

// What can be recorded: the catalog's displays and windows and the connected cameras. GUI thread; the
// streams may be read anywhere.
class SourcesLocalDataSourcing {
public:
    virtual ~SourcesLocalDataSourcing() = default;

    // Has the catalog list again and make new pictures; a refresh already under way is waited for first, so
    // the listing afterwards is never older than the call.
    virtual AsyncKit::Task<void> refresh() = 0;
    // The catalog as it stands, without refreshing it.
    virtual SourcesDataModel listing() = 0;
    virtual std::vector<CameraDataModel> cameras() = 0;
    // The cameras now and after every change; a slow reader finds only the newest list.
    virtual AsyncKit::AsyncStream<std::vector<CameraDataModel>> cameraStream() = 0;
};

} // namespace RecordingFeature
