#pragma once

#include <SettingsFeature/Domain/CopyState.h>

#include <CloudDriveKit/CloudDrive.h>

#include <optional>

namespace SettingsFeature {

struct CloudCopyMapper {
    // The state one copy's outcome leaves; none for a refusal, which is the keeper's trouble, not a copy's.
    static std::optional<CopyState> map(const CloudDriveKit::CopyOutcome& outcome);
    // The state a look at a copy gives.
    static CopyState map(const CloudDriveKit::Standing& standing);
};

} // namespace SettingsFeature
