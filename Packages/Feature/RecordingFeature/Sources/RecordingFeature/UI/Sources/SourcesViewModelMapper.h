#pragma once

#include "RecordingFeature/Domain/Model/SourceListing.h"
#include "RecordingFeature/UI/Sources/SourcesViewModel.h"

namespace RecordingFeature {

class SourcesViewModelMapper {
public:
    using Input = SourceListing;
    using Output = SourcesViewModel;

    SourcesViewModel map(const SourceListing& listing) const;
    // One camera as the lists show it; also the options' camera row reads it.
    static CameraViewModel camera(const CameraDevice& device);
};

} // namespace RecordingFeature
