#pragma once

#include "EditorFeature/Domain/Model/EditedRecording.h"

#include <StoreKit/Fields.h>

#include <optional>
#include <string>
#include <vector>

namespace EditorFeature {

// One recorded sound's lane; its parts and volume come with the sounds.
struct OwnSoundPart {
    OwnSoundKind kind = OwnSoundKind::system;

    bool operator==(const OwnSoundPart&) const = default;
    STOREKIT_FIELDS(kind)
};

struct SoundsPart {
    std::vector<OwnSoundPart> lanes;
    std::optional<std::string> noSoundNote;

    static const SoundsPart& empty()
    {
        static const SoundsPart part;
        return part;
    }

    bool operator==(const SoundsPart&) const = default;
    STOREKIT_FIELDS(lanes, noSoundNote)
};

// Answers an empty part until the sounds' own mapping comes.
struct SoundsPartMapper {
    using Input = EditedRecording;
    using Output = SoundsPart;

    SoundsPart map(const EditedRecording&) const { return {}; }
};

} // namespace EditorFeature
