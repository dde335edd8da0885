#pragma once

#include <optional>
#include <string>

namespace EditorFeatureInterface {

// One file being brought in, as the empty editor lists it.
struct EditorFilesUnderWay {
    std::string name;
    // How far the copy has come, 0 to 1; exactly 1 while it is lined up with others; none while it waits.
    std::optional<double> fraction;

    bool operator==(const EditorFilesUnderWay&) const = default;
};

} // namespace EditorFeatureInterface
