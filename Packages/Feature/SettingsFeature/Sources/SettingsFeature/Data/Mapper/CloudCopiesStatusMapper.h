#pragma once

#include <SettingsFeature/Domain/CloudCopies.h>

#include <SettingsFeatureInterface/SettingsCloudCopiesStatus.h>

namespace SettingsFeature {

// The keeper's standing as the rest of the program sees it: copying and rising are both on their way; the
// weight and the folder stay inside.
struct CloudCopiesStatusMapper {
    static SettingsFeatureInterface::SettingsCloudCopiesStatus map(const CloudCopies& copies);
};

} // namespace SettingsFeature
