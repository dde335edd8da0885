#pragma once

#include <FoundationKit/Uuid.h>

#include <optional>
#include <string>

namespace SettingsFeature {

// A recording as the copy keeper sees it.
struct CopyRecording {
    FoundationKit::Uuid id;
    std::string name;
    bool isBroughtIn = false;
    std::optional<std::string> originalPath; // the brought-in file itself, where the recording keeps one
    std::string madeVideoPath;               // the video the program made for it in the library
    std::optional<std::string> cloudCopy;    // file name of its copy in the folder of copies, as last noted

    bool operator==(const CopyRecording&) const = default;
};

} // namespace SettingsFeature
