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

    bool operator==(const ExportRecordingPart&) const = default;
    STOREKIT_FIELDS(name, canvas, hasSound)
};

} // namespace EditorFeature
