#pragma once

#include "EditorFeatureInterface/EditorScriptedCarry.h"

#include <optional>
#include <string>

namespace EditorFeatureInterface {

// How the editor opens in a self-check or snapshot run; ordinary runs give none.
struct EditorScripted {
    std::optional<double> seek;           // seconds to move the playhead to when a recording opens
    bool picksFirstZoom = false;          // select the first zoom stretch when a recording opens
    std::optional<std::string> layout;    // a tracks' height in points, "folded" or "alone"
    std::optional<double> tracksMagnified;
    std::optional<double> tracksOffset;
    std::optional<EditorScriptedCarry> carry;
    std::optional<std::string> panelTab;  // "cursor", "zoom", "backdrop", "audio" or "camera"
    bool playsOnOpen = false;
    std::optional<std::string> exportsTo; // a file path the export sheet saves to by itself, once

    bool operator==(const EditorScripted&) const = default;
};

} // namespace EditorFeatureInterface
