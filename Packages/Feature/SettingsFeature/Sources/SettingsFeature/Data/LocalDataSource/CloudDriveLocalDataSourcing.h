#pragma once

#include <CloudDriveKit/CloudDrive.h>

#include <AsyncKit/Task.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <stop_token>
#include <string>

namespace SettingsFeature {

// The folder of copies. folder() answers at once; the others leave the caller's executor before they block
// and resume the caller where it was.
class CloudDriveLocalDataSourcing {
public:
    virtual ~CloudDriveLocalDataSourcing() = default;
    virtual std::optional<std::filesystem::path> folder() const = 0;
    virtual AsyncKit::Task<CloudDriveKit::Reach> reach(std::filesystem::path folder) const = 0;
    virtual AsyncKit::Task<std::optional<std::int64_t>> roomLeft() const = 0;
    virtual AsyncKit::Task<CloudDriveKit::Seen> look(std::filesystem::path copy) const = 0;
    virtual AsyncKit::Task<CloudDriveKit::CopyOutcome> copy(std::filesystem::path file, std::string named,
                                                            std::filesystem::path folder,
                                                            std::optional<std::int64_t> room,
                                                            std::stop_token stop) const = 0;
};

} // namespace SettingsFeature
