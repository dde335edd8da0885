#pragma once

#include "EditorFeature/Domain/Model/EditedRecording.h"

#include <FoundationKit/Uuid.h>
#include <StoreKit/Fields.h>

#include <optional>
#include <string>
#include <vector>

namespace EditorFeature {

// One volume part of a recorded sound, in the recording's own seconds (before trim and cuts).
struct SoundSpanPart {
    FoundationKit::Uuid id;
    double start = 0;
    double end = 0;
    double volume = 1;

    bool operator==(const SoundSpanPart&) const = default;
    STOREKIT_FIELDS(id, start, end, volume)
};

// One recorded sound's lane, every text its surfaces show already written. An uncut sound has one part with
// the all-zero id over the whole recording at the sound's level; a cut sound's parts carry their own levels,
// which the sound's volume multiplies when drawn.
struct OwnSoundPart {
    OwnSoundKind kind = OwnSoundKind::system;
    std::string title;
    std::string symbol;
    std::string note;
    double volume = 1;
    bool muted = false;
    bool isCut = false;
    std::vector<SoundSpanPart> parts;
    // A percentage, or "Silenced".
    std::string levelText;
    std::string nameHelp;
    // The mute button's help in the timeline's names column.
    std::string muteHelp;
    // The mute button's help in the inspector's audio section.
    std::string panelMuteHelp;

    bool operator==(const OwnSoundPart&) const = default;
    STOREKIT_FIELDS(kind, title, symbol, note, volume, muted, isCut, parts, levelText, nameHelp, muteHelp,
                    panelMuteHelp)
};

// Which part of which recorded sound.
struct SoundPartKey {
    OwnSoundKind kind = OwnSoundKind::system;
    FoundationKit::Uuid part;

    bool operator==(const SoundPartKey&) const = default;
    STOREKIT_FIELDS(kind, part)
};

struct SoundsPart {
    // Computer's sound first, then the microphone, each only when recorded.
    std::vector<OwnSoundPart> lanes;
    // Only for a recording without any recorded sound.
    std::optional<std::string> noSoundNote;

    // Before any recording: unlike a recording without sound, it has no note.
    static const SoundsPart& empty()
    {
        static const SoundsPart part;
        return part;
    }
    // The first lane of that sound.
    const OwnSoundPart* lane(OwnSoundKind kind) const;

    bool operator==(const SoundsPart&) const = default;
    STOREKIT_FIELDS(lanes, noSoundNote)
};

struct SoundsPartMapper {
    using Input = EditedRecording;
    using Output = SoundsPart;

    SoundsPart map(const EditedRecording& recording) const;
};

} // namespace EditorFeature
