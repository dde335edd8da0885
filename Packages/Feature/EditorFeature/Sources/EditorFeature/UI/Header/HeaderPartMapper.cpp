/*
 * Joins the recording's facts into the header's one-line subtitle and passes the name and the undo
 * and redo flags through unchanged.
 */
#include "EditorFeature/UI/Header/HeaderPartMapper.h"

#include "EditorFeature/EditorStrings.h"

#include <DesignKit/ClockText.h>
#include <MappingKit/Mapping.h>

namespace EditorFeature {

static_assert(MappingKit::Mapping<HeaderPartMapper>);

namespace {

double keptLength(const ReelMap& reel)
{
    // With no pieces the length is 0, and back() on an empty list would be undefined.
    if (reel.pieces.empty()) return 0;
    const auto& last = reel.pieces.back();
    // The last piece's start in the output plus its own length: at 40, from 50 to 75, gives 65.
    return last.at + last.to - last.from;
}

} // namespace

HeaderPart HeaderPartMapper::map(const EditedRecording& recording) const
{
    const auto& source = recording.source;
    std::string subtitle = source.title;
    subtitle += " · " + EditorStrings::Names::label(source.kind, source.origin);
    subtitle += " · " + std::to_string(source.pixelWidth) + " × " + std::to_string(source.pixelHeight);
    subtitle += " · " + DesignKit::clockText(keptLength(recording.reel)).toStdString();
    if (recording.hasSound) subtitle += " · with sound";
    return {recording.name, std::move(subtitle), recording.canUndo, recording.canRedo};
}

} // namespace EditorFeature
