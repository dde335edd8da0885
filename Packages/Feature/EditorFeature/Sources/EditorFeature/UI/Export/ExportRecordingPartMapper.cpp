/*
 * Reduces an edited recording to the few facts the export sheet needs.
 */
#include "EditorFeature/UI/Export/ExportRecordingPartMapper.h"

#include <algorithm>

namespace EditorFeature {

ExportRecordingPart ExportRecordingPartMapper::map(const EditedRecording& recording) const
{
    const auto& pieces = recording.reel.pieces;
    // One piece with a transition is enough; an empty reel gives false.
    const bool transitions =
        std::any_of(pieces.begin(), pieces.end(), [](const ReelPiece& piece) { return piece.transition.has_value(); });
    // Filled by position, so the order must follow the struct's fields. A camera counts only while
    // it is on, and two pieces or more count as cut.
    return {recording.name,        recording.canvas,   recording.hasSound, recording.hasCamera && recording.camera.isOn,
            pieces.size() > 1, transitions};
}

} // namespace EditorFeature
