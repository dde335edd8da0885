#pragma once

#include "RecordingFeature/Domain/Model/CameraDevice.h"
#include "RecordingFeature/Domain/Model/SourceCard.h"
#include "RecordingFeature/Domain/Model/SourceID.h"

#include <optional>
#include <string>
#include <vector>

namespace RecordingFeature {

// Everything the source step can offer at one moment.
struct SourceListing {
    std::vector<SourceCard> displays;  // listing order, display subjects
    std::vector<SourceCard> windows;   // listing order, window subjects
    std::vector<CameraDevice> cameras;
    bool isLoaded = false;             // displays and windows listed at least once
    std::optional<std::string> failure;

    // Whether the source is still offered. A display or window is looked for by subject among all cards; a
    // region needs only its display listed (its area is not examined); a camera its exact identifier.
    bool contains(const SourceID& source) const;

    bool operator==(const SourceListing&) const = default;
};

} // namespace RecordingFeature
