#pragma once

#include "RecordingFeature/Domain/Model/SourceID.h"
#include "RecordingFeature/Domain/Model/SourceListing.h"

#include <optional>
#include <string>

namespace RecordingFeature {

// The title a new take of a source carries; none for a source the listing does not hold.
struct SourceTitleMapper {
    static std::optional<std::string> map(const SourceID& source, const SourceListing& listing);
};

} // namespace RecordingFeature
