/*
 * Builds the set of desktop actions the coordinator calls. Both live overloads end in over, which
 * wraps only the URL opener with path checks and stores the other two functions as they are.
 */
#include "SettingsFeature/UI/SceneOutput/SettingsWorkspace.h"

#include <CaptureKit/Permissions.h>
#include <DesignKit/DesktopRefusals.h>
#include <DesignKit/FileReveal.h>
#include <FoundationKit/Log.h>

#include <QDesktopServices>

#include <system_error>

namespace SettingsFeature {

SettingsWorkspace SettingsWorkspace::over(std::function<bool(const QUrl&)> openUrl,
                                          std::function<void(const std::filesystem::path&)> reveal,
                                          std::function<void(const QString& anchor)> openSettings)
{
    SettingsWorkspace workspace;
    workspace.openFolder = [openUrl = std::move(openUrl)](const std::filesystem::path& asked) {
        std::error_code error;
        std::filesystem::path path = asked.lexically_normal();
        // A trailing slash leaves an empty filename: "/c/Vantrel/" becomes "/c/Vantrel" here.
        // Otherwise the step up below would only drop the slash and still point at the missing
        // folder.
        if (path.filename().empty()) path = path.parent_path();
        // A folder not made yet: the folder it will be made in.
        if (!std::filesystem::exists(path, error)) path = path.parent_path();
        // Only one level up is tried, so a path whose parent is missing too ends here. With the
        // error code, a failed lookup counts as no folder instead of throwing.
        if (!std::filesystem::is_directory(path, error)) {
            qCInfo(FoundationKit::logCategory("settings"), "not opened, as it is no folder: %s", path.c_str());
            return;
        }
        if (!openUrl(QUrl::fromLocalFile(QString::fromStdString(path.string()))))
            DesignKit::tellDesktopRefusal(DesignKit::DesktopRefusals::noFileManager);
    };
    workspace.reveal = std::move(reveal);
    workspace.openSettings = std::move(openSettings);
    return workspace;
}

SettingsWorkspace SettingsWorkspace::live()
{
    return live(CaptureKit::Permissions::shared());
}

SettingsWorkspace SettingsWorkspace::live(CaptureKit::Permissions& permissions)
{
    // The permissions are held by reference and must outlive the workspace and its copies.
    return over([](const QUrl& url) { return QDesktopServices::openUrl(url); }, DesignKit::revealInFiles,
                [&permissions](const QString& anchor) { permissions.openSettings(anchor); });
}

} // namespace SettingsFeature
