#pragma once

#include "EditorFeature/Domain/Model/Carrying.h"
#include "EditorFeature/UI/Carrying/DropViewModel.h"
#include "EditorFeature/UI/Carrying/LetGoReducer.h"

#include <StoreKit/Fields.h>

#include <optional>

namespace EditorFeature {

// Dropping onto the tracks. For now what the relay and the lanes read; the drop comes with carrying.
class DropReducer {
public:
    struct State {
        // What is carried over the editor now.
        std::optional<Carried> carrying;
        LetGoReducer::State letGo;
        DropViewModel view;

        bool operator==(const State&) const = default;
        STOREKIT_FIELDS(carrying, letGo, view)
    };
};

} // namespace EditorFeature
