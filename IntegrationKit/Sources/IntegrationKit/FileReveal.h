#pragma once

#include <filesystem>

namespace VantrelApp {

// Opens the desktop's file manager with the file selected (org.freedesktop.FileManager1.ShowItems over the
// session bus); without such a file manager, opens the file's folder. A file that no longer exists is left
// to the file manager.
void revealInFiles(const std::filesystem::path& file);

} // namespace VantrelApp
