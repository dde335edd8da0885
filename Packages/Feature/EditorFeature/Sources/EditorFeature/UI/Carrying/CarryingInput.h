#pragma once

#include "EditorFeature/Domain/Model/Carrying.h"
#include "EditorFeature/UI/Timeline/EditorWorkViewModel.h"

#include <StoreKit/Fields.h>

#include <optional>

namespace EditorFeature {

// The timeline's situation, laid on the carrying root with the frame on every relay that changes either.
struct CarryingInput {
    Receiving receiving;
    // The put-in into this recording, for the chip of its room.
    std::optional<PutInWorkViewModel> puttingInHere;
    // Neither folded away nor behind the picture shown alone.
    bool tracksShown = false;

    bool operator==(const CarryingInput&) const = default;
    STOREKIT_FIELDS(receiving, puttingInHere, tracksShown)
};

} // namespace EditorFeature
