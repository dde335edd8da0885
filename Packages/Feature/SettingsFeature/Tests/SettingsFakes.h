#pragma once

#include <SettingsFeature/Data/LocalDataSource/PermissionsLocalDataSource.h>

#include <AsyncKit/Executor.h>

#include <vector>

namespace SettingsTests {

// The application's permission closures, recorded; each permissions() call opens a stream the test feeds.
struct FakePermissionsSource : SettingsFeature::PermissionsLocalDataSourcing {
    using Permissions = SettingsFeatureInterface::SettingsPermissions;

    mutable std::vector<AsyncKit::AsyncStream<Permissions>::Continuation> feeds;
    mutable std::vector<SettingsFeatureInterface::SettingsPermission> asked;
    mutable int relaunches = 0;
    mutable int relaunchesOffMain = 0;
    AsyncKit::BufferingPolicy policy = AsyncKit::BufferingPolicy::unbounded();

    AsyncKit::AsyncStream<Permissions> permissions() const override
    {
        auto [stream, feed] = AsyncKit::AsyncStream<Permissions>::makeStream(policy);
        feeds.push_back(feed);
        return std::move(stream);
    }
    AsyncKit::Task<void> askForPermission(SettingsFeatureInterface::SettingsPermission permission) const override
    {
        asked.push_back(permission);
        co_return;
    }
    void relaunchApp() const override
    {
        ++relaunches;
        if (!AsyncKit::isMainThread()) ++relaunchesOffMain;
    }
};

} // namespace SettingsTests
