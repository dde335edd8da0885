#pragma once

#include <FoundationKit/Geometry.h>

namespace RecordingFeature {

// The size of a recording that has started.
struct ScreenShapeDataModel {
    int pixelWidth = 0;
    int pixelHeight = 0;
    FoundationKit::Size pointSize;  // the recorded area in points

    bool operator==(const ScreenShapeDataModel&) const = default;
};

} // namespace RecordingFeature
