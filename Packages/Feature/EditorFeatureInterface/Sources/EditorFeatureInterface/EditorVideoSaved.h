#pragma once

#include <string>

namespace EditorFeatureInterface {

// An export finished and its file is written.
struct EditorVideoSaved {
    std::string path; // the full path of the written video

    bool operator==(const EditorVideoSaved&) const = default;
};

} // namespace EditorFeatureInterface
