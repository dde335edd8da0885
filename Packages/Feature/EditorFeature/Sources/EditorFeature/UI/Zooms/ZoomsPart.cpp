#include "EditorFeature/UI/Zooms/ZoomsPart.h"

#include <MappingKit/Mapping.h>

#include <algorithm>

namespace EditorFeature {

static_assert(MappingKit::Mapping<ZoomsPartMapper>);

bool ZoomsPart::anyOn() const
{
    return std::any_of(stretches.begin(), stretches.end(), [](const ZoomStretchPart& stretch) { return !stretch.isOff; });
}

ZoomsPart ZoomsPartMapper::map(const EditedRecording& recording) const
{
    ZoomsPart part;
    part.stretches.reserve(recording.zoom.stretches.size());
    for (const auto& stretch : recording.zoom.stretches)
        part.stretches.push_back({stretch.id, stretch.start, stretch.back, stretch.isOff, stretch.placed});
    if (!recording.zoom.placed.empty()) part.firstPlaced = recording.zoom.placed.front().id;
    return part;
}

} // namespace EditorFeature
