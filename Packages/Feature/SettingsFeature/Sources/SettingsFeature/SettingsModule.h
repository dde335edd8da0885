#pragma once

#include <AsyncKit/Fanout.h>
#include <SettingsFeatureInterface/SettingsDependencies.h>
#include <SettingsFeatureInterface/SettingsFeatureProtocol.h>

#include <memory>

namespace SettingsFeature {

// Stands in for the settings feature until it is built, keeping the window's contracts: the settings screen
// is a labelled placeholder, copies are off, and the missing permission is read once from the dependencies'
// permissions; those streams stay open while the module lives.
class SettingsModule : public SettingsFeatureInterface::SettingsFeatureProtocol {
public:
    explicit SettingsModule(std::shared_ptr<const SettingsFeatureInterface::SettingsDependencies> dependencies);

    std::shared_ptr<SettingsFeatureInterface::SettingsCommandingCoordinator>
    getSettingsCoordinator(std::shared_ptr<CoordinatorsKit::PresentationSlot> slot,
                           SettingsFeatureInterface::SettingsSection section) override;
    SettingsFeatureInterface::StreamCloudCopiesStatusUseCase getStreamCloudCopiesStatusUseCase() override;
    SettingsFeatureInterface::StreamMissingPermissionUseCase getStreamMissingPermissionUseCase() override;

private:
    std::shared_ptr<const SettingsFeatureInterface::SettingsDependencies> dependencies_;
    // Never sent on: they keep their readers open.
    std::shared_ptr<AsyncKit::Fanout<SettingsFeatureInterface::SettingsCloudCopiesStatus>> status_;
    std::shared_ptr<AsyncKit::Fanout<bool>> missing_;
};

} // namespace SettingsFeature
