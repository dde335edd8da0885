#pragma once

#include "EditorFeature/Domain/Model/EditedRecording.h"

#include <StoreKit/Fields.h>

namespace EditorFeature {

// What the transitions take of the recording. For now whether there is a cut to put one on; the joins and
// their options come with the transitions.
struct TransitionsPart {
    bool hasTwoPieces = false;

    bool operator==(const TransitionsPart&) const = default;
    STOREKIT_FIELDS(hasTwoPieces)
};

// Answers an empty part until the transitions' own mapping comes.
struct TransitionsPartMapper {
    using Input = EditedRecording;
    using Output = TransitionsPart;

    TransitionsPart map(const EditedRecording&) const { return {}; }
};

} // namespace EditorFeature
