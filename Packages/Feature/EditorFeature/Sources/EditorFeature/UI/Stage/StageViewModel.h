#pragma once

#include <StoreKit/Fields.h>

#include <string>

namespace EditorFeature {

// The stage's picture proportions and its two help texts.
struct StageViewModel {
    // Width over height of the picture.
    double aspect = 16.0 / 9.0;
    // Help of the camera picture inside the preview.
    std::string cameraHelp;
    // Shown while a zoom is aimed on the picture.
    std::string aimHint;

    bool operator==(const StageViewModel&) const = default;
    STOREKIT_FIELDS(aspect, cameraHelp, aimHint)
};

} // namespace EditorFeature
