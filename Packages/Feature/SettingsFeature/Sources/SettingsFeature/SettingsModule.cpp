#include "SettingsFeature/SettingsModule.h"

#include "SettingsFeature/StandInSettingsCoordinator.h"

namespace SettingsFeature {

using namespace SettingsFeatureInterface;

namespace {

template <class T>
AsyncKit::Task<AsyncKit::AsyncStream<T>> ready(AsyncKit::AsyncStream<T> stream)
{
    co_return std::move(stream);
}

// Screen recording counts as missing only when the first standing read says it is not allowed.
AsyncKit::Task<AsyncKit::AsyncStream<bool>> missingPermission(std::function<AsyncKit::AsyncStream<SettingsPermissions>()> permissions,
                                                              std::shared_ptr<AsyncKit::Fanout<bool>> missing)
{
    bool isMissing = false;
    if (permissions) {
        auto standings = permissions();
        if (auto first = co_await standings.next()) isMissing = !first->isScreenRecordingAllowed;
    }
    co_return missing->stream(AsyncKit::BufferingPolicy::unbounded(), isMissing);
}

} // namespace

SettingsModule::SettingsModule(std::shared_ptr<const SettingsDependencies> dependencies)
    : dependencies_(std::move(dependencies)),
      status_(std::make_shared<AsyncKit::Fanout<SettingsCloudCopiesStatus>>()),
      missing_(std::make_shared<AsyncKit::Fanout<bool>>())
{
}

std::shared_ptr<SettingsCommandingCoordinator>
SettingsModule::getSettingsCoordinator(std::shared_ptr<CoordinatorsKit::PresentationSlot> slot, SettingsSection)
{
    return std::make_shared<StandInSettingsCoordinator>(std::move(slot));
}

StreamCloudCopiesStatusUseCase SettingsModule::getStreamCloudCopiesStatusUseCase()
{
    return [status = status_] {
        return ready(status->stream(AsyncKit::BufferingPolicy::unbounded(), SettingsCloudCopiesStatus{}));
    };
}

StreamMissingPermissionUseCase SettingsModule::getStreamMissingPermissionUseCase()
{
    return [permissions = dependencies_->permissions(), missing = missing_] {
        return missingPermission(permissions, missing);
    };
}

} // namespace SettingsFeature
