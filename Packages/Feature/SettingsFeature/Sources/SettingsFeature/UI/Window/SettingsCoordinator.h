#pragma once

#include "SettingsFeature/Domain/UseCase/SettingsUseCases.h"
#include "SettingsFeature/UI/SceneOutput/SettingsSceneOutput.h"
#include "SettingsFeature/UI/SceneOutput/SettingsWorkspace.h"
#include "SettingsFeature/UI/Window/SettingsReducer.h"

#include <SettingsFeatureInterface/SettingsCommanding.h>

#include <CoordinatorsKit/PresentationSlot.h>
#include <CoordinatorsKit/SceneOutputRelay.h>
#include <StoreKit/Store.h>

#include <memory>

namespace SettingsFeature {

// Puts the settings window in its slot: owns the window's store (the use cases and a scene delegate injected),
// brings a section forward while it is active, and carries out what the sections ask for through the desktop's
// hands. The store's delegate sends through a relay that holds the coordinator weakly, so an output after the
// coordinator began to finish reaches nobody. GUI thread only.
class SettingsCoordinator final : public SettingsFeatureInterface::SettingsCommandingCoordinator,
                                  public CoordinatorsKit::SceneDelegating<SettingsSceneOutput> {
    struct Key {};

public:
    using Store = StoreKit::Store<SettingsReducer>;

    // Made, connected to its relay, not started.
    static std::shared_ptr<SettingsCoordinator> make(std::shared_ptr<CoordinatorsKit::PresentationSlot> slot,
                                                     SettingsFeatureInterface::SettingsSection section,
                                                     const SettingsUseCases& useCases, SettingsWorkspace workspace);
    SettingsCoordinator(Key, std::shared_ptr<CoordinatorsKit::PresentationSlot> slot,
                        SettingsFeatureInterface::SettingsSection section, const SettingsUseCases& useCases,
                        SettingsWorkspace workspace);

    // A new scene of the settings view over the store, presented in the slot.
    CoordinatorsKit::StartStrategy build() override;
    // The sections stop following the keeper and the permissions.
    void willFinish() override;
    void show(SettingsFeatureInterface::SettingsSection section) override;
    void handle(const SettingsSceneOutput& output) override;

    Store& store() { return store_; }

private:
    using Relay = CoordinatorsKit::SceneOutputRelay<SettingsSceneOutput>;

    SettingsCoordinator(std::shared_ptr<CoordinatorsKit::PresentationSlot> slot,
                        SettingsFeatureInterface::SettingsSection section, const SettingsUseCases& useCases,
                        SettingsWorkspace workspace, std::shared_ptr<Relay> relay);

    std::shared_ptr<Relay> relay_;
    std::shared_ptr<CoordinatorsKit::PresentationSlot> slot_;
    SettingsWorkspace workspace_;
    Store store_;
};

} // namespace SettingsFeature
