#pragma once

#include "EditorFeature/Domain/Model/TrackDrop.h"

#include <StoreKit/Fields.h>

#include <string>

namespace EditorFeature {

// What is said over the picture while something is carried over it.
struct PictureToldViewModel {
    std::string words;
    // Shown with a warning dot: the tracks refuse the carried thing.
    bool refuses = false;

    bool operator==(const PictureToldViewModel&) const = default;
    STOREKIT_FIELDS(words, refuses)
};

struct PictureToldInput {
    TrackDrop::Offers offers;
    bool tracksShown = true;

    bool operator==(const PictureToldInput&) const = default;
};

} // namespace EditorFeature
