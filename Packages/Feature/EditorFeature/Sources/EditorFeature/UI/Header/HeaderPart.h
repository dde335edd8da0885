#pragma once

#include <StoreKit/Fields.h>

#include <string>

namespace EditorFeature {

// The header's facts about the recording, made afresh from every edited recording.
struct HeaderPart {
    std::string name;
    // One line under the name: title, kind of source, pixels, kept length and whether it has sound.
    std::string subtitle;
    bool canUndo = false;
    bool canRedo = false;

    bool operator==(const HeaderPart&) const = default;
    STOREKIT_FIELDS(name, subtitle, canUndo, canRedo)
};

} // namespace EditorFeature
