/*
 * Splits an edited recording into the values the timeline reads itself and one ready-made part per
 * track, each produced by its own mapper from the whole recording.
 */
#include "EditorFeature/UI/Timeline/TimelineParts.h"

#include <MappingKit/Mapping.h>

namespace EditorFeature {

// Fails the build here if the mapper no longer satisfies the mapping concept.
static_assert(MappingKit::Mapping<TimelinePartsMapper>);

TimelineParts TimelinePartsMapper::map(const EditedRecording& recording) const
{
    TimelineParts parts;
    parts.videoID = recording.videoID;
    parts.duration = recording.duration;
    parts.fps = recording.fps;
    parts.reel = recording.reel;
    parts.angleFiles.reserve(recording.angles.size());
    // Only the file of each angle is kept, in the recording's order, so other changes to an angle
    // leave this list equal.
    for (const auto& angle : recording.angles) parts.angleFiles.push_back(angle.file);
    parts.soundKinds.reserve(recording.sounds.size());
    for (const auto& sound : recording.sounds) parts.soundKinds.push_back(sound.kind);
    parts.lanes = recording.lanes;
    // The part mappers do not use each other's results, so their order here is free.
    parts.pieces = pieces.map(recording);
    parts.transitions = transitions.map(recording);
    parts.playhead = playhead.map(recording);
    parts.zooms = zooms.map(recording);
    parts.zoomAim = zoomAim.map(recording);
    parts.sounds = sounds.map(recording);
    parts.clips = clips.map(recording);
    parts.angles = angles.map(recording);
    parts.addMenu = addMenu.map(recording);
    return parts;
}

} // namespace EditorFeature
