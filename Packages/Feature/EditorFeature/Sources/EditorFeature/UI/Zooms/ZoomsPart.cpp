/*
 * Copies a recording's zoom track into a value whose level texts are already written, and answers
 * two lookups on it. The mapper keeps no state and leaves the recording unchanged, so a changed
 * track shows only after mapping again.
 */
#include "EditorFeature/UI/Zooms/ZoomsPart.h"

#include <FoundationKit/NumberText.h>
#include <MappingKit/Mapping.h>

#include <algorithm>

namespace EditorFeature {

static_assert(MappingKit::Mapping<ZoomsPartMapper>);

// False for an empty track; a placed stretch that isn't off counts as much as a click one.
bool ZoomsPart::anyOn() const
{
    return std::any_of(stretches.begin(), stretches.end(), [](const ZoomStretchPart& stretch) { return !stretch.isOff; });
}

// Null when no zoom matches; the pointer reaches into `placed`, so it must not outlive this part
// or a change to that vector.
const PlacedZoomPart* ZoomsPart::placedZoom(const FoundationKit::Uuid& id) const
{
    const auto found = std::find_if(placed.begin(), placed.end(), [&](const PlacedZoomPart& zoom) { return zoom.id == id; });
    return found == placed.end() ? nullptr : &*found;
}

std::string zoomLevelText(double level)
{
    return FoundationKit::fixedText(level, 1) + "\u00D7";
}

ZoomsPart ZoomsPartMapper::map(const EditedRecording& recording) const
{
    const ZoomTrack& track = recording.zoom;
    ZoomsPart part;
    part.isOn = track.isOn;
    part.level = track.level;
    part.levelText = zoomLevelText(track.level);
    part.stretches.reserve(track.stretches.size());
    for (const auto& stretch : track.stretches)
        part.stretches.push_back({stretch.id, stretch.start, stretch.back, stretch.isOff, stretch.placed});
    part.placed.reserve(track.placed.size());
    for (const auto& zoom : track.placed) {
        // With the track at 2.0, a zoom without its own level gets 2.0, while one set to 1.5 keeps
        // 1.5.
        const double level = zoom.level.value_or(track.level);
        part.placed.push_back({zoom.id, zoom.start, zoom.end, level, zoomLevelText(level), zoom.room});
    }
    part.hasPointer = recording.hasPointer;
    part.clicks = track.clicks();
    // The check is needed because front() on an empty vector is undefined; without placed zooms
    // firstPlaced stays unset.
    if (!track.placed.empty()) part.firstPlaced = track.placed.front().id;
    return part;
}

} // namespace EditorFeature
