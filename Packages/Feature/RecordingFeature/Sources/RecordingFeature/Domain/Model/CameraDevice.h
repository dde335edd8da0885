#pragma once

#include <FoundationKit/EnumText.h>

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace RecordingFeature {

// A camera that can be recorded, identified by its device identifier.
struct CameraDevice {
    // Texts equal to the case names; a continuity camera is a phone used as a camera.
    enum class Kind { builtIn, external, continuity };

    std::string id;
    std::string name;
    Kind kind = Kind::external;

    bool operator==(const CameraDevice&) const = default;
};

constexpr std::array<CameraDevice::Kind, 3> allCases(FoundationKit::EnumTag<CameraDevice::Kind>)
{
    return {CameraDevice::Kind::builtIn, CameraDevice::Kind::external, CameraDevice::Kind::continuity};
}
std::string_view toString(CameraDevice::Kind kind);
std::optional<CameraDevice::Kind> fromString(FoundationKit::EnumTag<CameraDevice::Kind>, std::string_view text);

} // namespace RecordingFeature
