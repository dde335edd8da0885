#pragma once

#include "SettingsFeature/Data/LocalDataSource/CloudCopiesPreferenceLocalDataSourcing.h"

#include <FoundationKit/DefaultsSuite.h>

#include <atomic>
#include <filesystem>
#include <optional>
#include <string>

namespace SettingsFeature {

// The switch "cloudCopies" in the process's one object of the defaults suite (the program's own suite when
// none is named), read afresh each time. Off until switched on; a suite that cannot be written reads as off.
class CloudCopiesPreferenceLocalDataSource final : public CloudCopiesPreferenceLocalDataSourcing {
public:
    static constexpr const char* key = "cloudCopies";

    explicit CloudCopiesPreferenceLocalDataSource(std::optional<std::string> suiteName,
                                                  std::optional<std::filesystem::path> suiteFolder = std::nullopt);

    bool isOn() const override;
    void setOn(bool on) const override;

private:
    FoundationKit::DefaultsSuite& suite_;
    // The last write did not reach the file.
    mutable std::atomic<bool> unwritable_{false};
};

} // namespace SettingsFeature
