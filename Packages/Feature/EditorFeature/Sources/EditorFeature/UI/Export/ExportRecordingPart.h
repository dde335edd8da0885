#pragma once

#include <FoundationKit/Geometry.h>
#include <StoreKit/Fields.h>

#include <string>

namespace EditorFeature {

// What the export sheet uses of the edited recording.
struct ExportRecordingPart {
    // Also the suggested file name.
    std::string name;
    // Pixels of the finished picture at full size.
    FoundationKit::Size canvas;
    bool hasSound = false;
    // What else the video holds, for the sheet's description.
    bool showsCamera = false;
    bool isCut = false;
    bool hasTransitions = false;

    bool operator==(const ExportRecordingPart&) const = default;
    STOREKIT_FIELDS(name, canvas, hasSound, showsCamera, isCut, hasTransitions)
};

} // namespace EditorFeature
