#pragma once

#include "SettingsFeatureInterface/SettingsCloudCopiesStatus.h"
#include "SettingsFeatureInterface/SettingsCommanding.h"
#include "SettingsFeatureInterface/SettingsSection.h"

#include <AsyncKit/AsyncStream.h>
#include <AsyncKit/Task.h>
#include <CoordinatorsKit/PresentationSlot.h>

#include <functional>
#include <memory>

namespace SettingsFeatureInterface {

// Any thread: a new stream of the iCloud copies status.
using StreamCloudCopiesStatusUseCase = std::function<AsyncKit::Task<AsyncKit::AsyncStream<SettingsCloudCopiesStatus>>()>;
// Any thread: a new stream of whether screen recording is not allowed.
using StreamMissingPermissionUseCase = std::function<AsyncKit::Task<AsyncKit::AsyncStream<bool>>()>;

// The settings feature as the application and the library reach it, resolved from the module registry.
class SettingsFeatureProtocol {
public:
    virtual ~SettingsFeatureProtocol();

    // Main thread: a new coordinator, not started, that presents the settings screen in the slot at that
    // section; the caller adds it as a child and starts it.
    virtual std::shared_ptr<SettingsCommandingCoordinator>
    getSettingsCoordinator(std::shared_ptr<CoordinatorsKit::PresentationSlot> slot, SettingsSection section) = 0;
    virtual StreamCloudCopiesStatusUseCase getStreamCloudCopiesStatusUseCase() = 0;
    virtual StreamMissingPermissionUseCase getStreamMissingPermissionUseCase() = 0;
};

} // namespace SettingsFeatureInterface
