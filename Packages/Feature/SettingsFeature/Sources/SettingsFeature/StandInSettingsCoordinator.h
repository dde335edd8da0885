/*
 * Declares a settings coordinator that fulfils the commanding interface with a placeholder scene.
 */
#pragma once

#include <SettingsFeatureInterface/SettingsCommanding.h>

#include <memory>

namespace CoordinatorsKit {
// A forward declaration is enough, since the header only holds a shared_ptr to it.
class PresentationSlot;
}

namespace SettingsFeature {

// Presents a labelled placeholder in the slot; show() does nothing.
class StandInSettingsCoordinator : public SettingsFeatureInterface::SettingsCommandingCoordinator {
public:
    explicit StandInSettingsCoordinator(std::shared_ptr<CoordinatorsKit::PresentationSlot> slot);

    CoordinatorsKit::StartStrategy build() override;
    void show(SettingsFeatureInterface::SettingsSection section) override;

private:
    // Shared ownership: the slot lives at least as long as this coordinator.
    std::shared_ptr<CoordinatorsKit::PresentationSlot> slot_;
};

} // namespace SettingsFeature
