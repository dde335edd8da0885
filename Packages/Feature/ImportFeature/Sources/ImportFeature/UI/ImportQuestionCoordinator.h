#pragma once

#include "ImportFeature/Domain/UseCase/ImportUseCases.h"
#include "ImportFeature/UI/ImportQuestionReducer.h"
#include "ImportFeature/UI/SceneOutput/ImportSceneOutput.h"

#include <CoordinatorsKit/Coordinator.h>
#include <CoordinatorsKit/PresentationSlot.h>
#include <CoordinatorsKit/SceneOutputRelay.h>
#include <StoreKit/Store.h>

#include <memory>

namespace ImportFeature {

// Presents the question sheet in its slot and finishes when the sheet says it is done, which it says once no
// question waits. The store's delegate sends through a relay that holds the coordinator weakly, so the store
// never keeps the coordinator alive. GUI thread only.
class ImportQuestionCoordinator final : public CoordinatorsKit::Coordinator,
                                        public CoordinatorsKit::SceneDelegating<ImportSceneOutput> {
    struct Key {};

public:
    using Store = StoreKit::Store<ImportQuestionReducer>;

    // Made, connected to its relay, not started.
    static std::shared_ptr<ImportQuestionCoordinator> make(std::shared_ptr<CoordinatorsKit::PresentationSlot> slot,
                                                           const ImportUseCases& useCases);
    ImportQuestionCoordinator(Key, std::shared_ptr<CoordinatorsKit::PresentationSlot> slot, const ImportUseCases& useCases);

    // The sheet over the store, presented in the slot; the user cannot close it by hand: it answers.
    CoordinatorsKit::StartStrategy build() override;
    // The sheet stops following the question and will not say done again.
    void willFinish() override;
    void handle(const ImportSceneOutput& output) override;

    Store& store() { return store_; }

private:
    using Relay = CoordinatorsKit::SceneOutputRelay<ImportSceneOutput>;

    ImportQuestionCoordinator(std::shared_ptr<CoordinatorsKit::PresentationSlot> slot, const ImportUseCases& useCases,
                              std::shared_ptr<Relay> relay);

    std::shared_ptr<Relay> relay_;
    std::shared_ptr<CoordinatorsKit::PresentationSlot> slot_;
    Store store_;
};

} // namespace ImportFeature
