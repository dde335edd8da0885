/*
 * Builds the texts and lane summaries that the clips track and the audio section share, from one
 * edited recording. The mapper first makes a part per sound, then goes through the lanes and sums
 * up the sounds on each. The lookups search that result by id.
 */
#include "EditorFeature/UI/Clips/ClipsPart.h"

#include "EditorFeature/EditorStrings.h"

#include <DesignKit/ClockText.h>
#include <FoundationKit/NumberText.h>
#include <MappingKit/Mapping.h>

#include <algorithm>
#include <cmath>

namespace EditorFeature {

static_assert(MappingKit::Mapping<ClipsPartMapper>);

namespace Strings = EditorStrings::Clips;

const ClipPart* ClipsPart::clip(const FoundationKit::Uuid& id) const
{
    const auto found = std::find_if(clips.begin(), clips.end(), [&](const ClipPart& c) { return c.id == id; });
    // The pointer leads into this part's own vector, so it must not be kept once the part is
    // replaced or its clips change.
    return found == clips.end() ? nullptr : &*found;
}

const ClipLanePart* ClipsPart::lane(const FoundationKit::Uuid& id) const
{
    const auto found = std::find_if(lanes.begin(), lanes.end(), [&](const ClipLanePart& l) { return l.lane == id; });
    return found == lanes.end() ? nullptr : &*found;
}

std::string ClipsPartMapper::levelText(double volume, bool muted)
{
    // Muting wins over the level: a muted sound at 0.5 reads as silenced, not "50%".
    if (muted) return std::string(Strings::silenced);
    return std::to_string(FoundationKit::roundedPercent(volume)) + "%";
}

ClipsPart ClipsPartMapper::map(const EditedRecording& recording) const
{
    ClipsPart part;
    part.reel = recording.reel;
    part.clips.reserve(recording.clips.size());
    for (const AddedSound& sound : recording.clips) {
        ClipPart clip{sound.id,   sound.name, sound.start,  sound.duration, sound.skipped, sound.heard,
                      sound.lane, sound.volume, sound.muted, {},           {},            {}};
        clip.levelText = levelText(sound.volume, sound.muted);
        // The note shows the start as the reel maps it to output time, while the clip's own start
        // stays in source seconds.
        const QString start = DesignKit::clockText(recording.reel.output(sound.start), true);
        const QString heard = DesignKit::clockText(sound.heard, true);
        clip.note = Strings::note(start.toStdString(), heard.toStdString());
        clip.blockHelp = Strings::blockHelp(sound.name);
        part.clips.push_back(std::move(clip));
    }
    for (const FoundationKit::Uuid& lane : recording.lanes) {
        const AddedSound* first = nullptr;
        bool allMuted = true;
        for (const AddedSound& sound : recording.clips) {
            if (sound.lane != lane) continue;
            // The first sound in clip order names the lane, even if another one starts earlier.
            if (!first) first = &sound;
            allMuted = allMuted && sound.muted;
        }
        // A lane without sounds gets no part; it would otherwise count as all muted, since the
        // flag starts true.
        if (!first) continue;
        part.lanes.push_back({lane, first->name, allMuted, Strings::laneHelp(first->name),
                              std::string(allMuted ? Strings::laneUnmuteHelp : Strings::laneMuteHelp)});
    }
    if (recording.clips.empty()) part.emptyNote = std::string(Strings::emptyNote);
    else part.countText = std::to_string(recording.clips.size());
    return part;
}

} // namespace EditorFeature
