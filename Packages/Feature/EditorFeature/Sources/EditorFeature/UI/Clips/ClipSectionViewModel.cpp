/*
 * Turns the clips part and the current selection into the rows of the audio section, one per clip
 * and in the same order, choosing symbol, help and dimming by whether the clip is muted.
 */
#include "EditorFeature/UI/Clips/ClipSectionViewModel.h"

#include <MappingKit/Mapping.h>

#include <cmath>

namespace EditorFeature {

static_assert(MappingKit::Mapping<ClipSectionViewModelMapper>);

namespace Strings = EditorStrings::Clips;

ClipSectionViewModel ClipSectionViewModelMapper::map(const ClipSectionInput& input) const
{
    // Starting from the empty section brings in its title and add texts, which are not set below.
    ClipSectionViewModel section = ClipSectionViewModel::empty();
    section.count = input.part.countText;
    section.emptyNote = input.part.emptyNote;
    section.rows.reserve(input.part.clips.size());
    for (const ClipPart& clip : input.part.clips) {
        ClipRowViewModel row;
        row.id = clip.id;
        row.title = clip.name;
        row.note = clip.note;
        row.levelText = clip.levelText;
        row.levelIsWarning = clip.muted;
        // A level that is no finite number is silence, also on the slider.
        row.volume = std::isfinite(clip.volume) ? clip.volume : 0;
        row.sliderIsDimmed = clip.muted;
        row.muteSymbol = clip.muted ? "speaker.slash" : "speaker.wave.2";
        row.muteHelp = std::string(clip.muted ? Strings::rowUnmuteHelp : Strings::rowMuteHelp);
        // Without a selection no row is picked.
        row.isPicked = input.selection && *input.selection == EditorSelection::clip(clip.id);
        row.removeTitle = std::string(Strings::removeTitle);
        row.removeHelp = std::string(Strings::removeHelp);
        // A muted clip keeps its volume in the row, so its slider is dimmed but does not drop to
        // 0.
        section.rows.push_back(std::move(row));
    }
    return section;
}

} // namespace EditorFeature
