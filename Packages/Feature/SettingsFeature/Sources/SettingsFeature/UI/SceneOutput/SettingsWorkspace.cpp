#include "SettingsFeature/UI/SceneOutput/SettingsWorkspace.h"

#include <CaptureKit/Permissions.h>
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
    workspace.openFolder = [openUrl = std::move(openUrl)](const std::filesystem::path& path) {
        std::error_code error;
        if (!std::filesystem::is_directory(path, error)) {
            qCInfo(FoundationKit::logCategory("settings"), "not opened, as it is no folder: %s", path.c_str());
            return;
        }
        openUrl(QUrl::fromLocalFile(QString::fromStdString(path.string())));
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
    return over([](const QUrl& url) { return QDesktopServices::openUrl(url); }, DesignKit::revealInFiles,
                [&permissions](const QString& anchor) { permissions.openSettings(anchor); });
}

} // namespace SettingsFeature
