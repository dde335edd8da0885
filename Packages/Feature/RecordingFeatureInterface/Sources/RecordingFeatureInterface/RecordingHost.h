#pragma once

#include <functional>

namespace RecordingFeatureInterface {

// What the main window offers each new-recording screen it asks for. Both closures run on the main thread.
struct RecordingHost {
    // Leave the new-recording screen.
    std::function<void()> back;
    // Show the application's permission settings.
    std::function<void()> showPermissions;
};

} // namespace RecordingFeatureInterface
