#pragma once

#include "RecordingFeature/Domain/Model/SourceID.h"

#include <FoundationKit/Geometry.h>

#include <QImage>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace RecordingFeature {

// A display or window on offer, identified by `id` ("display 2", "window 7").
struct SourceItemViewModel {
    std::string id;
    SourceID source;  // display or window, with the system's number
    std::string title;
    std::string sizeText;  // "1512 × 982"
    FoundationKit::Size frameSize;
    // A still of the display or window, compared by identity.
    std::shared_ptr<const QImage> picture;

    bool operator==(const SourceItemViewModel&) const = default;
};

// A camera on offer, identified by its device identity.
struct CameraViewModel {
    std::string id;
    std::string name;
    std::string kindLabel;

    bool operator==(const CameraViewModel&) const = default;
};

// Everything that can be recorded, as the source step shows it.
struct SourcesViewModel {
    std::vector<SourceItemViewModel> displays;
    std::vector<SourceItemViewModel> windows;
    std::vector<CameraViewModel> cameras;
    bool isLoaded = false;
    std::optional<std::string> failureLine;

    static const SourcesViewModel& empty();

    bool operator==(const SourcesViewModel&) const = default;
};

} // namespace RecordingFeature
