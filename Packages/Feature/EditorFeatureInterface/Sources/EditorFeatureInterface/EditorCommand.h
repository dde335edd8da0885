#pragma once

namespace EditorFeatureInterface {

// What the application's menus ask of the open editor. `export` is a C++ keyword, hence exportVideo.
enum class EditorCommand {
    undo,        // undo the last change of the open recording
    redo,        // redo the last undone change
    exportVideo, // open the export sheet of the open recording
    stopPuttingIn, // stop the put-in under way in the open recording, which stays as it was
};

} // namespace EditorFeatureInterface
