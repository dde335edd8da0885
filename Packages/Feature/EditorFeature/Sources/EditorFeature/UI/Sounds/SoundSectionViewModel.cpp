/*
 * Turns the sounds part into two sets of values: cells for the lanes' names and rows for the audio
 * section. Both mappers keep the lanes' order and derive the mute symbol, dimming and warning from
 * the mute flag.
 */
#include "EditorFeature/UI/Sounds/SoundSectionViewModel.h"

#include "EditorFeature/UI/Sounds/SoundLevels.h"

#include <MappingKit/Mapping.h>

namespace EditorFeature {

static_assert(MappingKit::Mapping<SoundNameViewModelMapper>);
static_assert(MappingKit::Mapping<SoundSectionViewModelMapper>);

std::vector<SoundNameViewModel> SoundNameViewModelMapper::map(const SoundsPart& part) const
{
    std::vector<SoundNameViewModel> names;
    names.reserve(part.lanes.size());
    for (const OwnSoundPart& lane : part.lanes) {
        names.push_back({lane.kind, lane.symbol, lane.title, lane.muted,
                         lane.muted ? "speaker.slash.fill" : "speaker.wave.2.fill", lane.muted, lane.muteHelp,
                         lane.nameHelp});
    }
    return names;
}

SoundSectionViewModel SoundSectionViewModelMapper::map(const SoundsPart& part) const
{
    SoundSectionViewModel section;
    section.rows.reserve(part.lanes.size());
    for (const OwnSoundPart& lane : part.lanes) {
        // The slider's volume is held to 0...1 while the text keeps the true level: a sound at 1.5
        // reads "150%" with the slider at 1.
        section.rows.push_back({lane.kind, lane.title, lane.symbol, lane.note, lane.levelText, lane.muted,
                                SoundLevels::shown(lane.volume), lane.muted,
                                lane.muted ? "speaker.slash" : "speaker.wave.2", lane.panelMuteHelp});
    }
    section.noSoundNote = part.noSoundNote;
    return section;
}

} // namespace EditorFeature
