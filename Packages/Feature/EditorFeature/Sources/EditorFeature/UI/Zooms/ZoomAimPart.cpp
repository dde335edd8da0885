#include "EditorFeature/UI/Zooms/ZoomAimPart.h"

namespace EditorFeature {

std::optional<AimableZoom> ZoomAimPart::aimable(const std::optional<EditorSelection>& selection) const
{
    if (!selection) return std::nullopt;
    const auto* zoom = std::get_if<EditorSelection::Zoom>(&selection->value);
    if (!zoom) return std::nullopt;
    const auto* placedID = std::get_if<ZoomStretchID::Placed>(&zoom->zoom.value);
    if (!placedID) return std::nullopt;
    const auto found = placed.find(placedID->id);
    if (found == placed.end()) return std::nullopt;
    return AimableZoom{placedID->id, found->second.start, found->second.end};
}

} // namespace EditorFeature
