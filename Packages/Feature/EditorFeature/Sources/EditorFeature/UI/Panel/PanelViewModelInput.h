#pragma once

#include "EditorFeature/Domain/Model/PanelValues.h"

#include <StoreKit/Fields.h>

namespace EditorFeature {

// What the panel's mapper reads, as the root fills it from the chosen tab and the last editor parts.
struct PanelViewModelInput {
    PanelTab shown = PanelTab::cursor;
    // The recording has a recorded pointer.
    bool hasPointer = false;
    // The recording has a camera picture.
    bool hasCamera = false;
    // The pointer is drawn.
    bool cursorActive = false;
    // At least one zoom stretch is not switched off.
    bool zoomActive = false;
    bool backdropActive = false;
    bool cameraActive = false;
    // The shown section differs from its defaults; the root gives false on the zoom and audio tabs.
    bool canReset = false;

    bool operator==(const PanelViewModelInput&) const = default;
    STOREKIT_FIELDS(shown, hasPointer, hasCamera, cursorActive, zoomActive, backdropActive, cameraActive, canReset)
};

} // namespace EditorFeature
