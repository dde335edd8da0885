#pragma once

#include "EditorFeature/Domain/Model/EditedRecording.h"

#include <StoreKit/Fields.h>

#include <optional>
#include <string>

namespace EditorFeature {

// What the clips take of the recording. For now their texts; the clips and lanes come with the clips.
struct ClipsPart {
    std::string countText;
    std::optional<std::string> emptyNote;

    bool operator==(const ClipsPart&) const = default;
    STOREKIT_FIELDS(countText, emptyNote)
};

// Answers an empty part until the clips' own mapping comes.
struct ClipsPartMapper {
    using Input = EditedRecording;
    using Output = ClipsPart;

    ClipsPart map(const EditedRecording&) const { return {}; }
};

} // namespace EditorFeature
