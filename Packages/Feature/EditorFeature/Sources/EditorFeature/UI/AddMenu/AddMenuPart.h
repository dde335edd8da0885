#pragma once

#include "EditorFeature/Domain/Model/Carrying.h"
#include "EditorFeature/Domain/Model/EditedRecording.h"

#include <StoreKit/Fields.h>

namespace EditorFeature {

struct AddMenuPart {
    // The recording's angles.
    int angleCount = 0;

    bool operator==(const AddMenuPart&) const = default;
    STOREKIT_FIELDS(angleCount)
};

// What the tracks can take and whether an angle is being added to this recording.
struct AddMenuInput {
    Receiving receiving;
    bool anglingHere = false;

    bool operator==(const AddMenuInput&) const = default;
    STOREKIT_FIELDS(receiving, anglingHere)
};

struct AddMenuPartMapper {
    using Input = EditedRecording;
    using Output = AddMenuPart;

    AddMenuPart map(const EditedRecording& recording) const
    {
        return {static_cast<int>(recording.angles.size())};
    }
};

} // namespace EditorFeature
