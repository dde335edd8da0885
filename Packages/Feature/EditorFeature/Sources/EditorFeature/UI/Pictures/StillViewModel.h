#pragma once

#include "EditorFeature/Domain/Model/PanelValues.h"

#include <StoreKit/Fields.h>

namespace EditorFeature {

// One still of a filmstrip over a span of recording time, in seconds. Equal only to a still of the same span
// holding the very same image: images are shared with the player, never copied or compared pixel by pixel.
struct StillViewModel {
    double from = 0;
    double to = 0;
    Picture picture;

    bool operator==(const StillViewModel&) const = default;
    STOREKIT_FIELDS(from, to, picture)
};

} // namespace EditorFeature
