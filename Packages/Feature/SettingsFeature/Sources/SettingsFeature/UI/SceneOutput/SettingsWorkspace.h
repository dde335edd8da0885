#pragma once

#include <QString>
#include <QUrl>

#include <filesystem>
#include <functional>

namespace CaptureKit {
class Permissions;
}

namespace SettingsFeature {

// How the settings coordinator reaches the desktop. GUI thread.
struct SettingsWorkspace {
    // Opens a folder in the file manager.
    std::function<void(const std::filesystem::path&)> openFolder;
    // Shows the item selected in its folder's window.
    std::function<void(const std::filesystem::path&)> reveal;
    // Opens the desktop's settings at the page nearest to the anchor.
    std::function<void(const QString& anchor)> openSettings;

    // The desktop's own: Qt's URL opener, the file manager's reveal and the settings program the permissions
    // pick (the process's own unless given).
    static SettingsWorkspace live();
    static SettingsWorkspace live(CaptureKit::Permissions& permissions);
    // Over the given hands. openFolder passes on a path only when it is a folder: any other file would be
    // handed to its default handler, which may run it.
    static SettingsWorkspace over(std::function<bool(const QUrl&)> openUrl,
                                  std::function<void(const std::filesystem::path&)> reveal,
                                  std::function<void(const QString& anchor)> openSettings);
};

} // namespace SettingsFeature
