/*
 * Turns a camera kind into its text and back; fromString searches the case list from allCases.
 */
#include "RecordingFeature/Domain/Model/CameraDevice.h"

namespace RecordingFeature {

std::string_view toString(CameraDevice::Kind kind)
{
    switch (kind) {
    case CameraDevice::Kind::builtIn: return "builtIn";
    case CameraDevice::Kind::external: return "external";
    case CameraDevice::Kind::continuity: return "continuity";
    }
    // Reached only by a value outside the three cases; same kind as CameraDevice's default.
    return "external";
}

std::optional<CameraDevice::Kind> fromString(FoundationKit::EnumTag<CameraDevice::Kind> tag, std::string_view text)
{
    return FoundationKit::findCase(allCases(tag), text);
}

} // namespace RecordingFeature
