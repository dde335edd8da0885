#pragma once

#include <AsyncKit/AsyncStream.h>
#include <FoundationKit/Uuid.h>

#include <functional>
#include <optional>

namespace LibraryFeatureInterface {

// What the placing coordinator offers the library panel.
struct LibraryHost {
    // Any thread: the recording shown as open in the main place, none while none is.
    std::function<AsyncKit::AsyncStream<std::optional<FoundationKit::Uuid>>()> markedRecording;
    // Main thread: open that recording in the main place.
    std::function<void(FoundationKit::Uuid)> openRecording;
    // Main thread: bring up the iCloud copies section of the settings.
    std::function<void()> openCloudCopiesSettings;
};

} // namespace LibraryFeatureInterface
