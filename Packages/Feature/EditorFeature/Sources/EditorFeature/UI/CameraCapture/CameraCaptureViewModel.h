#pragma once

#include "EditorFeature/Domain/Model/CameraValues.h"

#include <StoreKit/Fields.h>

#include <string>

namespace EditorFeature {

// What the camera-capture card and the stage's recording badge show. The card and its mapper come with the
// editor's camera capture; until then the state holds the model it starts from.
struct CameraCaptureViewModel {
    std::string liveIndicatorTitle = "REC · 00:00";
    // Where a clip recorded now goes.
    CameraCaptureTarget target = CameraCaptureTarget::overlay;

    static const CameraCaptureViewModel& empty()
    {
        static const CameraCaptureViewModel model;
        return model;
    }

    bool operator==(const CameraCaptureViewModel&) const = default;
    STOREKIT_FIELDS(liveIndicatorTitle, target)
};

} // namespace EditorFeature
