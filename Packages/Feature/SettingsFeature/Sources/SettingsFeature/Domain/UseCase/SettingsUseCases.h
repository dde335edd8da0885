#pragma once

#include "SettingsFeature/Domain/UseCase/RelaunchAppUseCase.h"
#include "SettingsFeature/Domain/UseCase/RequestPermissionUseCase.h"
#include "SettingsFeature/Domain/UseCase/StreamPermissionsUseCase.h"

#include <memory>

namespace StoreKit {
class DependencyValues;
}

namespace SettingsFeature {

class PermissionsLocalDataSourcing;

// The ways the settings window's sections reach the permissions. The module builds the live set once; each
// coordinator's store gets it through inject().
struct SettingsUseCases {
    StreamPermissionsUseCase streamPermissions;
    RequestPermissionUseCase requestPermission;
    RelaunchAppUseCase relaunchApp;

    // Making them calls nothing on the data source.
    static SettingsUseCases live(std::shared_ptr<const PermissionsLocalDataSourcing> permissions);

    // Writes them into a store's dependencies, each under its own type, in field order.
    void inject(StoreKit::DependencyValues& values) const;
};

} // namespace SettingsFeature
