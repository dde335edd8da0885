/*
 * Builds the live use cases over one shared copy keeper and one shared permission source, and
 * writes them into a store's dependencies. Copy calls pass through small coroutines that await the
 * repository, while permission calls go to the data source, with kinds and readings translated on
 * the way.
 */
#include "SettingsFeature/Domain/UseCase/SettingsUseCases.h"

#include "SettingsFeature/Data/LocalDataSource/PermissionsLocalDataSource.h"
#include "SettingsFeature/Data/Repository/CloudCopiesRepositoring.h"

#include <AsyncKit/Executor.h>
#include <MappingKit/StreamMapping.h>
#include <StoreKit/DependencyValues.h>

namespace SettingsFeature {

namespace {

// The pointer is taken by value so that the coroutine's frame owns a share across the suspension;
// a reference could outlive what it refers to. The same holds for the three coroutines below.
AsyncKit::Task<void> askFor(std::shared_ptr<const PermissionsLocalDataSourcing> permissions, PermissionKind kind)
{
    co_await permissions->askForPermission(settingsPermission(kind));
}

AsyncKit::Task<AsyncKit::AsyncStream<CloudCopies>> updatesOf(std::shared_ptr<CloudCopiesRepositoring> repository)
{
    auto updates = co_await repository->updates();
    co_return updates;
}

AsyncKit::Task<void> switchOn(std::shared_ptr<CloudCopiesRepositoring> repository, bool on)
{
    co_await repository->setOn(on);
}

AsyncKit::Task<void> measureAgain(std::shared_ptr<CloudCopiesRepositoring> repository)
{
    co_await repository->measure();
}

} // namespace

SettingsUseCases SettingsUseCases::live(std::shared_ptr<CloudCopiesRepositoring> repository,
                                        std::shared_ptr<const PermissionsLocalDataSourcing> permissions)
{
    SettingsUseCases made;
    // Each lambda holds its own share, so the keeper lives at least as long as any copy of these
    // use cases.
    made.streamCloudCopies = {[repository] { return updatesOf(repository); }};
    made.toggleCloudCopies = {[repository](bool on) { return switchOn(repository, on); }};
    made.measureCloudRoom = {[repository] { return measureAgain(repository); }};
    made.streamPermissions = {[permissions] {
        // Repeats pass here.
        return MappingKit::mapped(permissions->permissions(), AsyncKit::BufferingPolicy::newest(1),
                                  [](const SettingsFeatureInterface::SettingsPermissions& read) {
                                      return PermissionsStanding::from(read);
                                  });
    }};
    made.requestPermission = {[permissions](PermissionKind kind) { return askFor(permissions, kind); }};
    made.relaunchApp = {[permissions] {
        // The relaunch runs directly on the caller's thread with no hop to the main one, hence the
        // check before it.
        AsyncKit::expectMainThread("RelaunchAppUseCase");
        permissions->relaunchApp();
    }};
    return made;
}

void SettingsUseCases::inject(StoreKit::DependencyValues& values) const
{
    // The argument's type is the only key given, so a use case added to the struct stays out of
    // the store until it gets a line here.
    values.set(streamCloudCopies);
    values.set(toggleCloudCopies);
    values.set(measureCloudRoom);
    values.set(streamPermissions);
    values.set(requestPermission);
    values.set(relaunchApp);
}

} // namespace SettingsFeature
