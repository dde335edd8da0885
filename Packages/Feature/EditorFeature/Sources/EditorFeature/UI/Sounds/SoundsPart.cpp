/*
 * Builds the sounds part of an edited recording: one lane per sound, in the recording's order,
 * with its texts already chosen. The mapper decides once whether the sounds were recorded or came
 * with a video, and passes that to the helper that writes each lane.
 */
#include "EditorFeature/UI/Sounds/SoundsPart.h"

#include "EditorFeature/UI/Sounds/SoundLevels.h"

#include <MappingKit/Mapping.h>

#include <algorithm>

namespace EditorFeature {

static_assert(MappingKit::Mapping<SoundsPartMapper>);

namespace {

// "What the Mac was playing." names the other platform; see the table in EditorStrings.h.
constexpr const char* soundsPartComputerNote = "What the computer was playing.";
constexpr const char* soundsPartVideoNote = "The sound the video came with.";
constexpr const char* soundsPartVoiceNote = "Your voice.";
constexpr const char* soundsPartRecordedHow = ": recorded with the screen. ";
constexpr const char* soundsPartBroughtHow = ": what the video came with. ";
constexpr const char* soundsPartDragHelp = "Drag the line across it up or down to make it louder or quieter, its ends "
                                           "to shorten it, and press C to cut it where the playhead is.";
constexpr const char* soundsPartMutedHelp = "Silenced: it will not be in the video. Click to hear it again.";
constexpr const char* soundsPartMuteHelp = "Silence this sound, here and in the video";
constexpr const char* soundsPartPanelMutedHelp = "Hear it again";
constexpr const char* soundsPartPanelMuteHelp = "Silence it, here and in the video";
constexpr const char* soundsPartNoSoundNote =
    "Nothing was recorded with this one. To record sound, choose Computer, Microphone or Both under Sound before "
    "you start. You can still add a sound file to it below.";

// Whether the sound was recorded changes the title and note of the computer's sound, while the
// microphone's stay the same either way. The volume is copied as it is, not held to 0...1, so
// whoever draws it must limit it.
OwnSoundPart soundsPartLane(const OwnSound& sound, bool recorded)
{
    OwnSoundPart lane;
    lane.kind = sound.kind;
    lane.volume = sound.volume;
    lane.muted = sound.muted;
    lane.isCut = sound.isCut;
    if (sound.kind == OwnSoundKind::microphone) {
        lane.title = "Microphone";
        lane.symbol = "mic";
        lane.note = soundsPartVoiceNote;
    } else {
        lane.title = recorded ? "Computer" : "Sound";
        lane.symbol = "speaker.wave.2";
        lane.note = recorded ? soundsPartComputerNote : soundsPartVideoNote;
    }
    lane.parts.reserve(sound.parts.size());
    for (const SoundPart& part : sound.parts) lane.parts.push_back({part.id, part.start, part.end, part.volume});
    // Written from the sound's own level, not from its parts' levels: 0.125 gives 12.5, which
    // rounds to "13%".
    lane.levelText = SoundLevels::levelText(sound.volume, sound.muted);
    // The pieces are joined as they are, so each brings its own colon and spaces: "Computer" and
    // the recorded wording give "Computer: recorded with the screen. " before the drag help.
    lane.nameHelp = lane.title + (recorded ? soundsPartRecordedHow : soundsPartBroughtHow) + soundsPartDragHelp;
    lane.muteHelp = sound.muted ? soundsPartMutedHelp : soundsPartMuteHelp;
    lane.panelMuteHelp = sound.muted ? soundsPartPanelMutedHelp : soundsPartPanelMuteHelp;
    return lane;
}

} // namespace

// The pointer leads into lanes and holds only until that vector changes; without such a lane it is
// null.
const OwnSoundPart* SoundsPart::lane(OwnSoundKind kind) const
{
    const auto found = std::find_if(lanes.begin(), lanes.end(), [&](const OwnSoundPart& lane) { return lane.kind == kind; });
    return found == lanes.end() ? nullptr : &*found;
}

SoundsPart SoundsPartMapper::map(const EditedRecording& recording) const
{
    // A source with an origin counts as a video brought in; one without it counts as recorded.
    const bool recorded = !recording.source.origin.has_value();
    SoundsPart part;
    part.lanes.reserve(recording.sounds.size());
    for (const OwnSound& sound : recording.sounds) part.lanes.push_back(soundsPartLane(sound, recorded));
    if (recording.sounds.empty()) part.noSoundNote = soundsPartNoSoundNote;
    return part;
}

} // namespace EditorFeature
