#pragma once

#include "RecordingFeature/Data/Model/CameraDataModel.h"
#include "RecordingFeature/Data/Model/SourcesDataModel.h"
#include "RecordingFeature/Domain/Model/SourceListing.h"

#include <vector>

namespace RecordingFeature {

// A reading of the catalog and the cameras as the listing the screen offers: in their order, nothing
// filtered, sorted or merged.
struct SourcesMapper {
    static SourceListing map(const SourcesDataModel& sources, const std::vector<CameraDataModel>& cameras);
    static CameraDevice map(const CameraDataModel& camera);
};

} // namespace RecordingFeature
