#include "EditorFeature/UI/Timeline/TimelineParts.h"

#include <MappingKit/Mapping.h>

namespace EditorFeature {

static_assert(MappingKit::Mapping<TimelinePartsMapper>);

TimelineParts TimelinePartsMapper::map(const EditedRecording& recording) const
{
    TimelineParts parts;
    parts.duration = recording.duration;
    parts.angleFiles.reserve(recording.angles.size());
    for (const auto& angle : recording.angles) parts.angleFiles.push_back(angle.file);
    parts.zooms = zooms.map(recording);
    return parts;
}

} // namespace EditorFeature
