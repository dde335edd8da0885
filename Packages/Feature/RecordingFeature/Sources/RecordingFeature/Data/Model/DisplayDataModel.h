#pragma once

#include <FoundationKit/Geometry.h>

#include <QImage>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace RecordingFeature {

// One display as the catalog lists it. Pictures are compared by identity.
struct DisplayDataModel {
    std::uint32_t id = 0;
    // The monitor's model as the system reports it; none when it reports none.
    std::optional<std::string> screenName;
    FoundationKit::Rect frame;
    std::shared_ptr<const QImage> picture;

    bool operator==(const DisplayDataModel&) const = default;
};

} // namespace RecordingFeature
