#pragma once

#include <filesystem>

namespace IntegrationKit {

// Opens the desktop's file manager with the file (or folder) selected (org.freedesktop.FileManager1.ShowItems
// over the session bus); without such a file manager, opens the folder it is in. Never through a shell. A file
// that no longer exists is left to the file manager. Main thread; answers without waiting.
void revealInFiles(const std::filesystem::path& file);

} // namespace IntegrationKit
