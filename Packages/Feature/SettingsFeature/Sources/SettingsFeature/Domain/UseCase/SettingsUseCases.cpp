#include "SettingsFeature/Domain/UseCase/SettingsUseCases.h"

#include "SettingsFeature/Data/LocalDataSource/PermissionsLocalDataSource.h"

#include <AsyncKit/Executor.h>
#include <MappingKit/StreamMapping.h>
#include <StoreKit/DependencyValues.h>

namespace SettingsFeature {

namespace {

AsyncKit::Task<void> askFor(std::shared_ptr<const PermissionsLocalDataSourcing> permissions, PermissionKind kind)
{
    co_await permissions->askForPermission(settingsPermission(kind));
}

} // namespace

SettingsUseCases SettingsUseCases::live(std::shared_ptr<const PermissionsLocalDataSourcing> permissions)
{
    SettingsUseCases made;
    made.streamPermissions = {[permissions] {
        // Repeats pass: the section drops them after mapping, where they count.
        return MappingKit::mapped(permissions->permissions(), AsyncKit::BufferingPolicy::newest(1),
                                  [](const SettingsFeatureInterface::SettingsPermissions& read) {
                                      return PermissionsStanding::from(read);
                                  });
    }};
    made.requestPermission = {[permissions](PermissionKind kind) { return askFor(permissions, kind); }};
    made.relaunchApp = {[permissions] {
        AsyncKit::expectMainThread("RelaunchAppUseCase");
        permissions->relaunchApp();
    }};
    return made;
}

void SettingsUseCases::inject(StoreKit::DependencyValues& values) const
{
    values.set(streamPermissions);
    values.set(requestPermission);
    values.set(relaunchApp);
}

} // namespace SettingsFeature
