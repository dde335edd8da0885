#include "EditorFeature/UI/Export/ExportRecordingPartMapper.h"

namespace EditorFeature {

ExportRecordingPart ExportRecordingPartMapper::map(const EditedRecording& recording) const
{
    return {recording.name, recording.canvas, recording.hasSound};
}

} // namespace EditorFeature
