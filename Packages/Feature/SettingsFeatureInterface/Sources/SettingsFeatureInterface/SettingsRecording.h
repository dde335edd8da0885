#pragma once

#include <FoundationKit/Uuid.h>

#include <optional>
#include <string>

namespace SettingsFeatureInterface {

// One recording as the copy keeper needs to see it.
struct SettingsRecording {
    FoundationKit::Uuid id;
    std::string name;
    bool isBroughtIn = false; // made from a file the user brought in; only such recordings get copies
    std::optional<std::string> originalPath; // the file that was brought in, as the take remembers it
    std::string madeVideoPath;               // the take's own video
    std::optional<std::string> cloudCopy;    // file name of its copy as last noted, none when none was

    bool operator==(const SettingsRecording&) const = default;
};

} // namespace SettingsFeatureInterface
