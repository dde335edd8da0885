/*
 * Maps an edited recording to the editor's parts, with a child mapper for three of them.
 */
#include "EditorFeature/UI/Editor/EditorViewModelsMapper.h"

#include <MappingKit/Mapping.h>

namespace EditorFeature {

static_assert(MappingKit::Mapping<EditorViewModelsMapper>);

EditorParts EditorViewModelsMapper::map(const EditedRecording& recording) const
{
    // The braces fill by position, so this order must follow EditorParts.
    return {recording.videoID,    header.map(recording), looks.map(recording), recording.hasPointer,
            recording.hasCamera, recording.canvas,       timeline.map(recording)};
}

} // namespace EditorFeature
