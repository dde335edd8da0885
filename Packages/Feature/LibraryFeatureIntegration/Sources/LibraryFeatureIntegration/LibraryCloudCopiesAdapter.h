#pragma once

#include <LibraryFeatureInterface/LibraryCloudCopies.h>
#include <SettingsFeatureInterface/SettingsCloudCopiesStatus.h>

namespace LibraryFeatureIntegration {

// The settings feature's copies status as the library receives it: the counts wanted, kept and gone are not
// passed on.
class LibraryCloudCopiesAdapter {
public:
    LibraryCloudCopiesAdapter() = delete;

    static LibraryFeatureInterface::LibraryCloudCopies map(const SettingsFeatureInterface::SettingsCloudCopiesStatus& status);
};

} // namespace LibraryFeatureIntegration
