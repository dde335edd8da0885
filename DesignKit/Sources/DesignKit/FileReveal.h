#pragma once

#include <filesystem>

namespace DesignKit {

// Opens the desktop's file manager with the file selected (org.freedesktop.FileManager1.ShowItems over the
// session bus); without such a file manager, opens the file's folder. A file that no longer exists is left
// to the file manager. Where nothing can show it, the user is told (DesktopRefusals).
void revealInFiles(const std::filesystem::path& file);

// Opens the folder itself in the file manager; where nothing can, tells the user and answers false.
bool openFolder(const std::filesystem::path& folder);

} // namespace DesignKit
