#pragma once

#include "SettingsFeature/Data/LocalDataSource/CloudDriveLocalDataSourcing.h"

#include <SettingsFeatureInterface/SettingsCloudDrive.h>

namespace SettingsFeature {

// The folder the launch gave over CloudDrive. A given room always wins; the system is asked for room only for
// the account drive. Reads run on the shared pool, copies on the low-priority pool.
class CloudDriveLocalDataSource final : public CloudDriveLocalDataSourcing {
public:
    explicit CloudDriveLocalDataSource(SettingsFeatureInterface::SettingsCloudDrive drive);

    std::optional<std::filesystem::path> folder() const override;
    AsyncKit::Task<CloudDriveKit::Reach> reach(std::filesystem::path folder) const override;
    AsyncKit::Task<std::optional<std::int64_t>> roomLeft() const override;
    AsyncKit::Task<CloudDriveKit::Seen> look(std::filesystem::path copy) const override;
    AsyncKit::Task<CloudDriveKit::CopyOutcome> copy(std::filesystem::path file, std::string named,
                                                    std::filesystem::path folder, std::optional<std::int64_t> room,
                                                    std::stop_token stop) const override;

private:
    const SettingsFeatureInterface::SettingsCloudDrive drive_;
};

} // namespace SettingsFeature
