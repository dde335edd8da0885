#pragma once

#include "SettingsFeature/Domain/NoRoomNotice.h"
#include "SettingsFeature/Domain/UseCase/SettingsUseCases.h"

#include <SettingsFeatureInterface/SettingsDependencies.h>
#include <SettingsFeatureInterface/SettingsFeatureProtocol.h>

#include <AsyncKit/TaskHandle.h>

#include <QMetaObject>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

namespace SettingsFeature {

class CloudCopiesRepositoring;

// The settings feature's root: the one copy keeper, the permission source and the use cases every settings
// window shares. From its making until it goes away it tends the keeper (runs it and shows each notice of want
// of room in the main window); at quit it stops the keeper's copy in flight. GUI thread.
class SettingsModule : public SettingsFeatureInterface::SettingsFeatureProtocol {
public:
    explicit SettingsModule(std::shared_ptr<const SettingsFeatureInterface::SettingsDependencies> dependencies);
    // Without `reviseNotice` each finding is shown once as it came; with it the notice shown follows the keeper.
    SettingsModule(SettingsUseCases useCases, std::shared_ptr<CloudCopiesRepositoring> repository,
                   std::function<void(std::string)> showNotice,
                   SettingsFeatureInterface::SettingsDependencies::ReviseNotice reviseNotice = {});
    ~SettingsModule() override;

    std::shared_ptr<SettingsFeatureInterface::SettingsCommandingCoordinator>
    getSettingsCoordinator(std::shared_ptr<CoordinatorsKit::PresentationSlot> slot,
                           SettingsFeatureInterface::SettingsSection section) override;
    SettingsFeatureInterface::StreamCloudCopiesStatusUseCase getStreamCloudCopiesStatusUseCase() override;
    SettingsFeatureInterface::StreamMissingPermissionUseCase getStreamMissingPermissionUseCase() override;

    // The notice shown for one finding: "No copy of talk.mp4 was made in the cloud folder: …".
    static std::string noticeText(const NoRoomNotice& notice);
    // The tending task, for tests that watch it end.
    const AsyncKit::TaskHandle<void>& tending() const { return tending_; }
    // How many tending tasks the program holds (started and not yet ended); the program wants one.
    static std::size_t tendingTasks();
    // How many readers the keeper's standing has now; none when the keeper is not the program's own.
    std::optional<std::size_t> keeperReaders() const;

private:
    SettingsModule(std::pair<SettingsUseCases, std::shared_ptr<CloudCopiesRepositoring>> made,
                   std::function<void(std::string)> showNotice,
                   SettingsFeatureInterface::SettingsDependencies::ReviseNotice reviseNotice);

    SettingsUseCases useCases_;
    std::shared_ptr<CloudCopiesRepositoring> repository_;
    AsyncKit::TaskHandle<void> tending_;
    QMetaObject::Connection quitting_;
};

} // namespace SettingsFeature
