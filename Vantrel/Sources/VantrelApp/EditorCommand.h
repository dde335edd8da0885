#pragma once

namespace VantrelApp {

// What the menus ask of the editor in place.
enum class EditorCommand { undo, redo, exportVideo };

} // namespace VantrelApp
