#pragma once

#include "SettingsFeature/Domain/UseCase/MeasureCloudRoomUseCase.h"
#include "SettingsFeature/Domain/UseCase/RelaunchAppUseCase.h"
#include "SettingsFeature/Domain/UseCase/RequestPermissionUseCase.h"
#include "SettingsFeature/Domain/UseCase/StreamCloudCopiesUseCase.h"
#include "SettingsFeature/Domain/UseCase/StreamPermissionsUseCase.h"
#include "SettingsFeature/Domain/UseCase/ToggleCloudCopiesUseCase.h"

#include <memory>

namespace StoreKit {
class DependencyValues;
}

namespace SettingsFeature {

class CloudCopiesRepositoring;
class PermissionsLocalDataSourcing;

// The ways the settings window's sections reach the copy keeper and the permissions. The module builds the live
// set once; each coordinator's store gets it through inject().
struct SettingsUseCases {
    StreamCloudCopiesUseCase streamCloudCopies;
    ToggleCloudCopiesUseCase toggleCloudCopies;
    MeasureCloudRoomUseCase measureCloudRoom;
    StreamPermissionsUseCase streamPermissions;
    RequestPermissionUseCase requestPermission;
    RelaunchAppUseCase relaunchApp;

    // Making them calls nothing on the keeper or the data source; the copy use cases forward to the keeper.
    static SettingsUseCases live(std::shared_ptr<CloudCopiesRepositoring> repository,
                                 std::shared_ptr<const PermissionsLocalDataSourcing> permissions);

    // Writes them into a store's dependencies, each under its own type, in field order.
    void inject(StoreKit::DependencyValues& values) const;
};

} // namespace SettingsFeature
