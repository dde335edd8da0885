#pragma once

#include <optional>
#include <string>
#include <vector>

namespace RecordingFeature {

// One numbered step of the welcome page, identified by its number.
struct ScreenAccessStep {
    int number = 0;
    std::string text;

    bool operator==(const ScreenAccessStep&) const = default;
};

// The welcome page, shown in place of the form until the screen may be recorded.
struct ScreenAccessViewModel {
    std::string title;
    std::string message;
    std::vector<ScreenAccessStep> steps;
    std::string allowTitle;
    std::string permissionsTitle;
    // Under the steps, only for a program run without a bundle.
    std::optional<std::string> bareBinaryNote;

    bool operator==(const ScreenAccessViewModel&) const = default;
};

// The permission standings as the screen shows them. A device allowed, or unsupported here, is neither
// unasked nor refused.
struct PermissionsViewModel {
    bool microphoneIsUnasked = false;
    bool microphoneIsRefused = false;
    bool cameraIsUnasked = false;
    bool cameraIsRefused = false;
    // Present exactly while the screen may not be recorded.
    std::optional<ScreenAccessViewModel> access;

    bool operator==(const PermissionsViewModel&) const = default;
};

} // namespace RecordingFeature
