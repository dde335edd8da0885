#pragma once

#include <functional>
#include <string>

namespace EditorFeature {

// How the editor's reducers write to the drag and layout channels: a dependency, so tests write nothing. Each
// function takes the whole line and may be called from any thread.
struct EditorLogging {
    std::function<void(const std::string&)> drag;
    std::function<void(const std::string&)> layout;

    static EditorLogging liveValue();
    static EditorLogging previewValue() { return liveValue(); }
    static EditorLogging testValue();
};

} // namespace EditorFeature
