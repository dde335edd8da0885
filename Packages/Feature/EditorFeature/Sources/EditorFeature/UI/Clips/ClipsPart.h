#pragma once

#include "EditorFeature/Domain/Model/EditedRecording.h"
#include "EditorFeature/Domain/Model/ReelMap.h"

#include <FoundationKit/Uuid.h>
#include <StoreKit/Fields.h>

#include <optional>
#include <string>
#include <vector>

namespace EditorFeature {

// One added sound with its texts made once per edited recording.
struct ClipPart {
    FoundationKit::Uuid id;
    std::string name;
    // Source seconds.
    double start = 0;
    // Seconds of the sound's file.
    double duration = 0;
    // Left out at the file's start.
    double skipped = 0;
    // Seconds that play.
    double heard = 0;
    FoundationKit::Uuid lane;
    double volume = 1;
    bool muted = false;
    std::string levelText;
    std::string note;
    std::string blockHelp;

    bool operator==(const ClipPart&) const = default;
    STOREKIT_FIELDS(id, name, start, duration, skipped, heard, lane, volume, muted, levelText, note, blockHelp)
};

// A lane holding at least one clip.
struct ClipLanePart {
    FoundationKit::Uuid lane;
    // The first clip's name.
    std::string title;
    // Every clip on it is muted.
    bool isMuted = false;
    std::string help;
    std::string muteHelp;

    bool operator==(const ClipLanePart&) const = default;
    STOREKIT_FIELDS(lane, title, isMuted, help, muteHelp)
};

// What the clips track and the audio section take of the edited recording.
struct ClipsPart {
    // In the recording's clip order.
    std::vector<ClipPart> clips;
    // In the recording's lane order.
    std::vector<ClipLanePart> lanes;
    ReelMap reel;
    // Absent without clips.
    std::optional<std::string> countText;
    // Present only without clips.
    std::optional<std::string> emptyNote;

    static ClipsPart empty() { return {}; }
    // The first clip with that id.
    const ClipPart* clip(const FoundationKit::Uuid& id) const;
    const ClipLanePart* lane(const FoundationKit::Uuid& id) const;

    bool operator==(const ClipsPart&) const = default;
    STOREKIT_FIELDS(clips, lanes, reel, countText, emptyNote)
};

struct ClipsPartMapper {
    using Input = EditedRecording;
    using Output = ClipsPart;

    ClipsPart map(const EditedRecording& recording) const;
    // "Silenced", or the volume in whole percent with halves away from zero; not a finite number reads "0%".
    static std::string levelText(double volume, bool muted);
};

} // namespace EditorFeature
