#pragma once

#include "EditorFeatureInterface/EditorFilesUnderWay.h"

#include <AsyncKit/AsyncStream.h>

#include <filesystem>
#include <functional>
#include <vector>

namespace EditorFeatureInterface {

// The application's functions for one editor coordinator.
struct EditorHost {
    // Main thread: bring these local files into the library (the import feature does the work).
    std::function<void(std::vector<std::filesystem::path>)> bringIn;
    // Main thread: let the user choose files to bring in.
    std::function<void()> chooseFilesToBringIn;
    // Main thread: show the new-recording screen.
    std::function<void()> startRecording;
    // Main thread: the open editor now shows the picture alone (true) or its full layout (false); called
    // only when the value changed.
    std::function<void(bool)> pictureAloneChanged;
    // Any thread: every file being brought in, the whole list again on every change.
    std::function<AsyncKit::AsyncStream<std::vector<EditorFilesUnderWay>>()> filesUnderWay;
};

} // namespace EditorFeatureInterface
