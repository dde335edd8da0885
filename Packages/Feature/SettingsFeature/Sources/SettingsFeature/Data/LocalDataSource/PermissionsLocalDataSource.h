#pragma once

#include <SettingsFeatureInterface/SettingsPermission.h>
#include <SettingsFeatureInterface/SettingsPermissions.h>

#include <AsyncKit/AsyncStream.h>
#include <AsyncKit/Task.h>

#include <functional>

namespace SettingsFeature {

// The application's permission closures, as the settings use cases reach them.
class PermissionsLocalDataSourcing {
public:
    virtual ~PermissionsLocalDataSourcing() = default;
    // A new stream each call: the current standing, then every change.
    virtual AsyncKit::AsyncStream<SettingsFeatureInterface::SettingsPermissions> permissions() const = 0;
    virtual AsyncKit::Task<void> askForPermission(SettingsFeatureInterface::SettingsPermission permission) const = 0;
    // Main thread.
    virtual void relaunchApp() const = 0;
};

// Each operation calls its field of the same name.
struct PermissionsLocalDataSource : PermissionsLocalDataSourcing {
    std::function<AsyncKit::AsyncStream<SettingsFeatureInterface::SettingsPermissions>()> permissionsStream;
    std::function<AsyncKit::Task<void>(SettingsFeatureInterface::SettingsPermission)> ask;
    std::function<void()> relaunch;

    PermissionsLocalDataSource(std::function<AsyncKit::AsyncStream<SettingsFeatureInterface::SettingsPermissions>()> permissions,
                               std::function<AsyncKit::Task<void>(SettingsFeatureInterface::SettingsPermission)> askForPermission,
                               std::function<void()> relaunchApp)
        : permissionsStream(std::move(permissions)), ask(std::move(askForPermission)), relaunch(std::move(relaunchApp))
    {
    }

    AsyncKit::AsyncStream<SettingsFeatureInterface::SettingsPermissions> permissions() const override { return permissionsStream(); }
    AsyncKit::Task<void> askForPermission(SettingsFeatureInterface::SettingsPermission permission) const override
    {
        return ask(permission);
    }
    void relaunchApp() const override { relaunch(); }
};

} // namespace SettingsFeature
