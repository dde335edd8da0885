#pragma once

#include "SettingsFeature/Domain/PermissionKind.h"

#include <StoreKit/Fields.h>

#include <optional>
#include <string>
#include <vector>

namespace SettingsFeature {

// What pressing a permission button does.
enum class PermissionButton { allow, openSystemSettings, relaunch };

// The colour role of a standing's mark and word.
enum class PermissionTone { allowed, alert, warning, secondary };

struct PermissionButtonViewModel {
    PermissionButton id = PermissionButton::allow;
    std::string title;
    bool isProminent = false;
    std::optional<std::string> help;

    bool operator==(const PermissionButtonViewModel&) const = default;
    STOREKIT_FIELDS(id, title, isProminent, help)
};

struct PermissionStepViewModel {
    int id = 1;
    std::string number;
    std::string text;

    bool operator==(const PermissionStepViewModel&) const = default;
    STOREKIT_FIELDS(id, number, text)
};

struct PermissionRowViewModel {
    PermissionKind id = PermissionKind::screenRecording;
    std::string symbol;
    std::string title;
    std::string detail;
    std::string standingText;
    PermissionTone tone = PermissionTone::secondary;
    bool isRing = false; // the mark is an outline, not a dot
    std::vector<PermissionButtonViewModel> buttons;
    std::vector<PermissionStepViewModel> steps;

    bool operator==(const PermissionRowViewModel&) const = default;
    STOREKIT_FIELDS(id, symbol, title, detail, standingText, tone, isRing, buttons, steps)
};

// A permission Vantrel never asks for.
struct NotAskedViewModel {
    std::string title;
    std::string detail;

    bool operator==(const NotAskedViewModel&) const = default;
    STOREKIT_FIELDS(title, detail)
};

// The whole permissions section.
struct PermissionsViewModel {
    std::string intro;
    std::vector<PermissionRowViewModel> rows; // screen, microphone, camera
    std::optional<PermissionButtonViewModel> settingsButton; // only while the screen is allowed
    std::optional<std::string> bareBinaryWarning;
    std::vector<NotAskedViewModel> notAskedFor;

    bool operator==(const PermissionsViewModel&) const = default;
    STOREKIT_FIELDS(intro, rows, settingsButton, bareBinaryWarning, notAskedFor)
};

} // namespace SettingsFeature
