/*
 * Gathers what aiming needs from a recording, keyed by placed zoom, and finds the zoom that a
 * selection lets the user aim.
 */
#include "EditorFeature/UI/Zooms/ZoomAimPart.h"

#include <MappingKit/Mapping.h>

namespace EditorFeature {

static_assert(MappingKit::Mapping<ZoomAimPartMapper>);

ZoomAimPart ZoomAimPartMapper::map(const EditedRecording& recording) const
{
    ZoomAimPart part;
    // A zoom without its own level takes the recording's: with 2 there, an unset level becomes 2
    // and a set 1.5 stays.
    for (const PlacedZoom& zoom : recording.zoom.placed)
        part.placed.try_emplace(zoom.id, AimPart{zoom.start, zoom.end, zoom.level.value_or(recording.zoom.level), zoom.focus});
    part.hasPointer = recording.hasPointer;
    part.shape = {double(recording.source.pixelWidth), double(recording.source.pixelHeight)};
    return part;
}

std::optional<AimableZoom> ZoomAimPart::aimable(const std::optional<EditorSelection>& selection) const
{
    if (!selection) return std::nullopt;
    const auto* zoom = std::get_if<EditorSelection::Zoom>(&selection->value);
    if (!zoom) return std::nullopt;
    const auto* placedID = std::get_if<ZoomStretchID::Placed>(&zoom->zoom.value);
    if (!placedID) return std::nullopt;
    const auto found = placed.find(placedID->id);
    // A placed zoom without a focus is in the map but cannot be aimed.
    if (found == placed.end() || !found->second.focus) return std::nullopt;
    return AimableZoom{placedID->id, found->second.start, found->second.end};
}

} // namespace EditorFeature
