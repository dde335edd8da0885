#pragma once

#include <filesystem>
#include <functional>

namespace LibraryFeature {

// What the library asks of the desktop. GUI thread.
struct LibraryWorkspace {
    // Shows the file manager with that item (a recording's folder) selected.
    std::function<void(const std::filesystem::path&)> reveal;

    // Through the desktop's file manager service, else by opening the folder it is in; never a shell.
    static LibraryWorkspace live();
};

} // namespace LibraryFeature
