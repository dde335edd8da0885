#pragma once

#include "EditorFeature/Domain/Model/Looks.h"

#include <StoreKit/Fields.h>

#include <optional>
#include <string>

namespace EditorFeature {

// The looks sections as the editor root reads them; the chips, sliders and texts of each section come with
// the looks inspector's own screens.
struct CursorSectionViewModel {
    // The recording has its own recorded pointer.
    bool hasPointer = false;
    // The pointer is drawn at all.
    bool isVisible = false;
    // The pointer look differs from the default pointer style.
    bool isModified = false;

    bool operator==(const CursorSectionViewModel&) const = default;
    STOREKIT_FIELDS(hasPointer, isVisible, isModified)
};

struct BackdropSectionViewModel {
    bool isOn = false;
    // The backdrop differs from the default backdrop.
    bool isModified = false;

    bool operator==(const BackdropSectionViewModel&) const = default;
    STOREKIT_FIELDS(isOn, isModified)
};

struct CameraSectionViewModel {
    // The recording has a camera video.
    bool hasCamera = false;
    // The camera picture is shown.
    bool isOn = false;
    bool isMirrored = false;
    // The camera look differs from the default one (on, circle, 0.18, bottom right, mirrored).
    bool isModified = false;

    bool operator==(const CameraSectionViewModel&) const = default;
    STOREKIT_FIELDS(hasCamera, isOn, isMirrored, isModified)
};

// The sample pointer drawn above the cursor section: the recording's pointer look, field by field.
struct CursorPreviewViewModel {
    bool isVisible = true;
    CursorShape shape = CursorShape::system;
    double size = 1;
    CursorTint tint = CursorTint::ink;
    double smoothing = 0;
    ClickEffect click = ClickEffect::none;
    bool shrinksOnPress = false;
    bool hidesWhenIdle = false;
    bool trail = false;
    std::optional<std::string> imagePath;
    bool imageCentred = false;

    bool operator==(const CursorPreviewViewModel&) const = default;
    STOREKIT_FIELDS(isVisible, shape, size, tint, smoothing, click, shrinksOnPress, hidesWhenIdle, trail, imagePath,
                    imageCentred)
};

struct LooksPart {
    CursorSectionViewModel cursor;
    BackdropSectionViewModel backdrop;
    CameraSectionViewModel camera;
    CursorPreviewViewModel preview;
    // A kept picture path, whatever the shape or ground now is.
    bool cursorHasPicture = false;
    bool groundHasPicture = false;

    // The part of the editor model's sample recording, shown until the first recording update.
    static const LooksPart& initial();

    bool operator==(const LooksPart&) const = default;
    STOREKIT_FIELDS(cursor, backdrop, camera, preview, cursorHasPicture, groundHasPicture)
};

} // namespace EditorFeature
