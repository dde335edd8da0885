/*
 * Lets a test play the settings feature: each request for a coordinator is recorded with its
 * section, and two streams give the cloud copies' status and whether a permission is missing. Both
 * have starting values, so a new reader gets an element at once.
 */
#pragma once

#include "FeatureFakes/FakeCoordinator.h"
#include "FeatureFakes/FakeStream.h"

#include <SettingsFeatureInterface/SettingsFeatureProtocol.h>

#include <vector>

namespace FeatureFakes {

// The settings feature as a test drives it: its coordinator presents the scene "settings".
class FakeSettingsFeature : public SettingsFeatureInterface::SettingsFeatureProtocol {
public:
    FakeStream<SettingsFeatureInterface::SettingsCloudCopiesStatus> cloudCopies{SettingsFeatureInterface::SettingsCloudCopiesStatus{}};
    FakeStream<bool> missingPermission{false};
    bool failsBuild = false;

    // The section each coordinator was asked for, and the coordinators.
    std::vector<SettingsFeatureInterface::SettingsSection> sections;
    // Each one keeps the sections it is told to show later in its own list; the vector above has
    // only the section given at the request.
    std::vector<std::shared_ptr<FakeSettingsCoordinator>> coordinators;

    std::shared_ptr<SettingsFeatureInterface::SettingsCommandingCoordinator>
    getSettingsCoordinator(std::shared_ptr<CoordinatorsKit::PresentationSlot> slot,
                           SettingsFeatureInterface::SettingsSection section) override
    {
        sections.push_back(section);
        // Given a slot and not a place, into() picks the presenting style, or no target when the
        // build is to fail.
        coordinators.push_back(std::make_shared<FakeSettingsCoordinator>("settings", into(std::move(slot), failsBuild)));
        return coordinators.back();
    }
    SettingsFeatureInterface::StreamCloudCopiesStatusUseCase getStreamCloudCopiesStatusUseCase() override
    {
        return cloudCopies.useCase();
    }
    SettingsFeatureInterface::StreamMissingPermissionUseCase getStreamMissingPermissionUseCase() override
    {
        return missingPermission.useCase();
    }
};

} // namespace FeatureFakes
