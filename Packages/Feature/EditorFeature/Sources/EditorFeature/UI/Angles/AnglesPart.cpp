/*
 * Turns a recording's angles into lanes that carry their numbers, texts and hint ready for
 * display. The lanes and the list of files are filled in the same pass, so an index means the same
 * angle in both, which the number keys rely on.
 */
#include "EditorFeature/UI/Angles/AnglesPart.h"

#include "EditorFeature/EditorStrings.h"

#include <MappingKit/Mapping.h>

namespace EditorFeature {

static_assert(MappingKit::Mapping<AnglesPartMapper>);

namespace Strings = EditorStrings::Angles;

AnglesPart AnglesPartMapper::map(const EditedRecording& recording) const
{
    AnglesPart part;
    part.fps = recording.fps;
    part.lanes.reserve(recording.angles.size());
    part.files.reserve(recording.angles.size());
    for (std::size_t i = 0; i < recording.angles.size(); ++i) {
        const AngleLane& lane = recording.angles[i];
        AngleLanePart out;
        out.file = lane.file;
        // Index 0 becomes 2 and index 2 becomes 4. `AnglesReducer` takes the same 2 off a pressed
        // number to find the file, so the two must change together.
        out.number = static_cast<int>(i) + 2;
        out.title = Strings::title(out.number);
        out.name = lane.name;
        out.matched = lane.matched;
        out.isHidden = lane.isHidden;
        out.startedText = Strings::startedText(lane.offset);
        out.reaches = lane.reaches;
        out.spans = lane.spans;
        out.pieces.reserve(lane.pieces.size());
        for (const AnglePiece& piece : lane.pieces) out.pieces.push_back({piece.id, piece.start, piece.end});
        out.hint = hint(lane, out.number);
        out.nameHelp = Strings::nameHelp(lane.name);
        out.settingsHelp = Strings::settingsHelp(lane.name, lane.matched);
        out.visibilityHelp = Strings::visibilityHelp(lane.name, lane.isHidden);
        out.optionsNote = Strings::optionsNote(out.number, lane.matched);
        out.pieceHelp = std::string(Strings::pieceHelp);
        part.anyPieces = part.anyPieces || !out.pieces.empty();
        // Copied before the lane is moved away on the next line; after that `out` no longer holds
        // its file.
        part.files.push_back(out.file);
        part.lanes.push_back(std::move(out));
    }
    return part;
}

// Without reaches the warning stands even over pieces: they cannot show anything there.
AngleHint AnglesPartMapper::hint(const AngleLane& lane, int number)
{
    if (lane.reaches.empty()) return {AngleHint::NoOverlap{std::string(Strings::noOverlap)}};
    if (!lane.pieces.empty()) return {AngleHint::None{}};
    // `front()` needs the test for empty reaches above to come first.
    return {AngleHint::HowTo{Strings::howTo(number), lane.reaches.front().lower}};
}

} // namespace EditorFeature
