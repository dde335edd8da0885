#pragma once

#include <StoreKit/Fields.h>

namespace EditorFeature {

// The step after a carried thing is let go. For now what the relay reads; the step comes with carrying.
class LetGoReducer {
public:
    struct State {
        // The add-angle band is held open for what was let go on it.
        bool heldBand = false;

        bool operator==(const State&) const = default;
        STOREKIT_FIELDS(heldBand)
    };
};

} // namespace EditorFeature
