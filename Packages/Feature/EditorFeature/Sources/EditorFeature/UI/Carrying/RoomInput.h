#pragma once

#include "EditorFeature/UI/Carrying/CarryingInput.h"
#include "EditorFeature/UI/Timeline/EditorWorkViewModel.h"

#include <StoreKit/Fields.h>

#include <optional>

namespace EditorFeature {

// What the room and its arrival read of the timeline's situation; made by the carrying root alone.
struct RoomInput {
    // A put-in is under way somewhere in the editor.
    bool puttingInAny = false;
    std::optional<PutInWorkViewModel> puttingInHere;

    static RoomInput of(const CarryingInput& input) { return {input.receiving.puttingIn, input.puttingInHere}; }

    bool operator==(const RoomInput&) const = default;
    STOREKIT_FIELDS(puttingInAny, puttingInHere)
};

} // namespace EditorFeature
