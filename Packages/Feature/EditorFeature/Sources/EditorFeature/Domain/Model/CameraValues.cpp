/*
 * Writes a camera kind as text and finds it again from text among the listed cases.
 */
#include "EditorFeature/Domain/Model/CameraValues.h"

namespace EditorFeature {

std::string_view toString(EditorCameraDevice::Kind value)
{
    switch (value) {
    case EditorCameraDevice::Kind::builtIn: return "builtIn";
    case EditorCameraDevice::Kind::external: return "external";
    case EditorCameraDevice::Kind::continuity: return "continuity";
    }
    // Reached only by a value outside the named kinds.
    return "external";
}

std::optional<EditorCameraDevice::Kind> fromString(FoundationKit::EnumTag<EditorCameraDevice::Kind>,
                                                   std::string_view text)
{
    // A kind missing from the case list cannot be found here, so a new one must be added there as
    // well as to the switch.
    return FoundationKit::findCase(RodeDid::allCases<EditorCameraDevice::Kind>, text);
}

} // namespace EditorFeature
