#pragma once

#include <FoundationKit/EnumText.h>

#include <array>
#include <string>
#include <variant>

namespace SettingsFeature {

// A place a settings section wants shown in the file manager; both are folders.
struct FinderPlace {
    // The folder shown selected in its parent's window.
    struct Selecting {
        std::string path;
        bool operator==(const Selecting&) const = default;
    };
    // The folder itself opened.
    struct Opening {
        std::string path;
        bool operator==(const Opening&) const = default;
    };

    std::variant<Selecting, Opening> value;

    static FinderPlace selecting(std::string path) { return {Selecting{std::move(path)}}; }
    static FinderPlace opening(std::string path) { return {Opening{std::move(path)}}; }

    bool operator==(const FinderPlace&) const = default;
};

// A page of the desktop's settings.
enum class SystemSettingsPane { screenRecording, microphone, camera, filesAndFolders, iCloud };

constexpr std::array<SystemSettingsPane, 5> allCases(FoundationKit::EnumTag<SystemSettingsPane>)
{
    return {SystemSettingsPane::screenRecording, SystemSettingsPane::microphone, SystemSettingsPane::camera,
            SystemSettingsPane::filesAndFolders, SystemSettingsPane::iCloud};
}

// The anchor the desktop's settings are opened at for the pane.
const char* address(SystemSettingsPane pane);

// What a section asks its coordinator to open.
struct SettingsSceneOutput {
    struct SystemSettings {
        SystemSettingsPane pane;
        bool operator==(const SystemSettings&) const = default;
    };
    struct Finder {
        FinderPlace place;
        bool operator==(const Finder&) const = default;
    };

    std::variant<SystemSettings, Finder> value;

    static SettingsSceneOutput systemSettings(SystemSettingsPane pane) { return {SystemSettings{pane}}; }
    static SettingsSceneOutput finder(FinderPlace place) { return {Finder{std::move(place)}}; }

    bool operator==(const SettingsSceneOutput&) const = default;
};

} // namespace SettingsFeature
