#pragma once

#include <FoundationKit/Geometry.h>

#include <QImage>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace RecordingFeature {

// One window as the catalog lists it. Pictures are compared by identity.
struct WindowDataModel {
    std::uint32_t id = 0;
    // None when the window has no owning application.
    std::optional<std::string> appName;
    std::optional<std::string> title;
    FoundationKit::Rect frame;
    std::shared_ptr<const QImage> picture;

    bool operator==(const WindowDataModel&) const = default;
};

} // namespace RecordingFeature
