/*
 * Turns an edited recording into the part that playhead reports read: numbered eyes, angle piece
 * ranges by id, and the trim with its untrimmed length. Everything here depends on the recording
 * alone, not on the playhead's time.
 */
#include "EditorFeature/UI/Playback/PlayheadPartMapper.h"

#include "EditorFeature/Domain/Model/AngleShowing.h"

#include <DesignKit/ClockText.h>
#include <MappingKit/Mapping.h>

namespace EditorFeature {

static_assert(MappingKit::Mapping<PlayheadPartMapper>);

PlayheadPart PlayheadPartMapper::map(const EditedRecording& recording) const
{
    PlayheadPart part;
    part.eyes.reserve(recording.angles.size() + 1);
    part.eyes.push_back(EyeInput{std::nullopt, 1, std::nullopt});
    for (std::size_t i = 0; i < recording.angles.size(); ++i) {
        const AngleLane& angle = recording.angles[i];
        // Number 1 is the recording's own eye, so angles count from 2: the angle at index 0 gets
        // 2, the one at index 2 gets 4.
        part.eyes.push_back(EyeInput{angle.file, static_cast<int>(i) + 2, showing(angle)});
    }
    // A repeated id keeps its last range.
    for (const AngleLane& angle : recording.angles)
        for (const AnglePiece& piece : angle.pieces) part.anglePieces[piece.id] = {piece.start, piece.end};
    part.isTrimmed = recording.trim.isTrimmed;
    part.recordedText = DesignKit::clockText(recording.duration, true).toStdString();
    return part;
}

} // namespace EditorFeature
