#pragma once

#include "EditorFeature/UI/SceneOutput/EditorExportAsk.h"

#include <variant>

namespace EditorFeature {

// What the editor's screens need from outside the editor, handed to the editor's coordinator.
struct EditorSceneOutput {
    // The export sheet. `export` is a C++ keyword, hence exportVideo, as the menu's command.
    struct ExportVideo {
        EditorExportAsk ask = EditorExportAsk::show;
        bool operator==(const ExportVideo&) const = default;
    };
    // The editor now shows the picture alone (true) or its full layout (false).
    struct PictureAlone {
        bool alone = false;
        bool operator==(const PictureAlone&) const = default;
    };

    std::variant<ExportVideo, PictureAlone> value;

    static EditorSceneOutput exportVideo(EditorExportAsk ask) { return {ExportVideo{ask}}; }
    static EditorSceneOutput pictureAlone(bool alone) { return {PictureAlone{alone}}; }

    bool operator==(const EditorSceneOutput&) const = default;
};

} // namespace EditorFeature
