#pragma once

#include "RecordingFeature/Data/Model/DisplayDataModel.h"
#include "RecordingFeature/Data/Model/WindowDataModel.h"

#include <optional>
#include <string>
#include <vector>

namespace RecordingFeature {

// One reading of the catalog.
struct SourcesDataModel {
    std::vector<DisplayDataModel> displays;
    std::vector<WindowDataModel> windows;
    bool isLoaded = false;               // the catalog has listed at least once
    std::optional<std::string> failure;  // the catalog's last failure

    bool operator==(const SourcesDataModel&) const = default;
};

} // namespace RecordingFeature
