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

// Each operation calls its field of the same name; a field left empty gives an ended stream or does nothing.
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

    AsyncKit::AsyncStream<SettingsFeatureInterface::SettingsPermissions> permissions() const override
    {
        if (permissionsStream) return permissionsStream();
        return {};
    }
    AsyncKit::Task<void> askForPermission(SettingsFeatureInterface::SettingsPermission permission) const override
    {
        if (ask) return ask(permission);
        return nothing();
    }
    void relaunchApp() const override
    {
        if (relaunch) relaunch();
    }

private:
    static AsyncKit::Task<void> nothing() { co_return; }
};

} // namespace SettingsFeature
