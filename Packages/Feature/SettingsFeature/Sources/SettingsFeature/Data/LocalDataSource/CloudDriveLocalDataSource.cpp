/*
 * Answers questions about the copies folder from the launch's SettingsCloudDrive, and forwards
 * file work to CloudDrive after switching executors. The folder variant decides both where copies
 * go and whether the system is asked for free room. The coroutines take their paths by value, so
 * these stay valid across the switch.
 */
#include "SettingsFeature/Data/LocalDataSource/CloudDriveLocalDataSource.h"

#include <AsyncKit/Executor.h>

namespace SettingsFeature {

using CloudDriveKit::CloudDrive;
using SettingsFeatureInterface::SettingsCloudDrive;

CloudDriveLocalDataSource::CloudDriveLocalDataSource(SettingsCloudDrive drive) : drive_(std::move(drive)) {}

std::optional<std::filesystem::path> CloudDriveLocalDataSource::folder() const
{
    if (const auto* standIn = std::get_if<SettingsCloudDrive::Folder::StandIn>(&drive_.folder.value))
        return std::filesystem::path(standIn->path);
    if (std::holds_alternative<SettingsCloudDrive::Folder::ICloudDrive>(drive_.folder.value))
        return CloudDrive::folder("Vantrel");
    return std::nullopt;
}

AsyncKit::Task<CloudDriveKit::Reach> CloudDriveLocalDataSource::reach(std::filesystem::path folder) const
{
    co_await AsyncKit::onPool();
    co_return CloudDrive::reach(folder);
}

AsyncKit::Task<std::optional<std::int64_t>> CloudDriveLocalDataSource::roomLeft() const
{
    // A given figure is returned without touching the disk or changing threads.
    if (drive_.roomLeft) co_return drive_.roomLeft;
    if (!std::holds_alternative<SettingsCloudDrive::Folder::ICloudDrive>(drive_.folder.value)) co_return std::nullopt;
    co_await AsyncKit::onPool();
    co_return CloudDrive::roomLeft();
}

AsyncKit::Task<CloudDriveKit::Seen> CloudDriveLocalDataSource::look(std::filesystem::path copy) const
{
    // The switch has to precede the call, or CloudDrive would do its work on the caller's thread.
    co_await AsyncKit::onPool();
    co_return CloudDrive::look(copy);
}

AsyncKit::Task<CloudDriveKit::CopyOutcome> CloudDriveLocalDataSource::copy(std::filesystem::path file, std::string named,
                                                                           std::filesystem::path folder,
                                                                           std::optional<std::int64_t> room,
                                                                           std::stop_token stop) const
{
    // A long copy must not hold the pool that export and the window's pictures use.
    co_await AsyncKit::on(AsyncKit::utilityExecutor());
    co_return CloudDrive::copy(file, named, folder, room, stop);
}

} // namespace SettingsFeature
