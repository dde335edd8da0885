#pragma once

#include <functional>
#include <string>

namespace DesignKit {

// What the desktop could not do when a button asked (no file manager, no settings program) is said to the user
// through the route the application sets (its window's notices); without one it is only logged. GUI thread.
void routeDesktopRefusals(std::function<void(const std::string& text)> tell);
void tellDesktopRefusal(const std::string& text);

namespace DesktopRefusals {
inline constexpr const char* noFileManager =
    "The folder could not be shown: this computer has no file manager to open it with.";
inline constexpr const char* noSettingsProgram =
    "Settings could not be opened: this desktop has no settings program.";
inline constexpr const char* settingsDidNotStart = "Settings could not be opened: its program did not start.";
} // namespace DesktopRefusals

} // namespace DesignKit
