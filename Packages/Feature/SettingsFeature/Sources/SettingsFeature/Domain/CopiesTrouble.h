#pragma once

namespace SettingsFeature {

// Why no copies can be made now.
enum class CopiesTrouble {
    noCloudDrive, // there is no folder of copies
    refused,      // the system refuses the program the folder
};

} // namespace SettingsFeature
