#pragma once

#include <LibraryFeature/Domain/CloudCopiesSnapshot.h>
#include <LibraryFeatureInterface/LibraryCloudCopies.h>

namespace LibraryFeature {

// The copies status as the shelf takes it, field by field.
class CloudCopiesMapper {
public:
    CloudCopiesMapper() = delete;

    static CloudCopiesSnapshot map(const LibraryFeatureInterface::LibraryCloudCopies& copies);
};

} // namespace LibraryFeature
