#pragma once

#include "EditorFeature/UI/Header/HeaderPart.h"
#include "EditorFeature/UI/Looks/LooksPart.h"
#include "EditorFeature/UI/Timeline/TimelineParts.h"

#include <FoundationKit/Geometry.h>
#include <StoreKit/Fields.h>

#include <string>

namespace EditorFeature {

// What the editor root takes of one edited recording; it hands each child its part when that part changed.
struct EditorParts {
    // The recording's video file, unchanged; may be empty.
    std::string videoID;
    HeaderPart header;
    LooksPart looks;
    bool hasPointer = false;
    bool hasCamera = false;
    // Pixels of the recording's picture.
    FoundationKit::Size canvas;
    TimelineParts timeline;

    bool operator==(const EditorParts&) const = default;
    STOREKIT_FIELDS(videoID, header, looks, hasPointer, hasCamera, canvas, timeline)
};

} // namespace EditorFeature
