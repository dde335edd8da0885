/*
 * Runs the import question as a presented scene: a store holding the use cases, a view over that
 * store, and a relay that carries the scene's outputs back here. The relay is made before the
 * store, whose dependencies capture it, and is connected once the coordinator exists; the output
 * done then finishes the coordinator.
 */
#include "ImportFeature/UI/ImportQuestionCoordinator.h"

#include "ImportFeature/UI/ImportQuestionView.h"
#include "ImportFeature/UI/SceneOutput/ImportSceneDelegate.h"

namespace ImportFeature {

std::shared_ptr<ImportQuestionCoordinator> ImportQuestionCoordinator::make(std::shared_ptr<CoordinatorsKit::PresentationSlot> slot,
                                                                           const ImportUseCases& useCases)
{
    auto coordinator = std::make_shared<ImportQuestionCoordinator>(Key{}, std::move(slot), useCases);
    // Connecting takes the shared pointer to the coordinator, which does not exist yet while the
    // constructor runs.
    coordinator->relay_->connect(coordinator);
    return coordinator;
}

ImportQuestionCoordinator::ImportQuestionCoordinator(Key, std::shared_ptr<CoordinatorsKit::PresentationSlot> slot,
                                                     const ImportUseCases& useCases)
    : ImportQuestionCoordinator(std::move(slot), useCases, std::make_shared<Relay>())
{
}

// Taking the relay as a parameter lets the member and the store's closure share one object.
ImportQuestionCoordinator::ImportQuestionCoordinator(std::shared_ptr<CoordinatorsKit::PresentationSlot> slot,
                                                     const ImportUseCases& useCases, std::shared_ptr<Relay> relay)
    : relay_(relay),
      slot_(std::move(slot)),
      store_(ImportQuestionReducer::State{}, ImportQuestionReducer{}, [&useCases, relay](StoreKit::DependencyValues& values) {
          useCases.inject(values);
          // The relay only: the store must not keep its coordinator.
          values.set(ImportSceneDelegate{[relay](ImportSceneOutput output) { relay->send(output); }});
      })
{
}

CoordinatorsKit::StartStrategy ImportQuestionCoordinator::build()
{
    // The closure captures the store's view value, not the coordinator.
    CoordinatorsKit::HostedScene scene([view = store_.view()] { return new ImportQuestionView(view); });
    scene.setClosableByUser(false);
    return CoordinatorsKit::StartStrategy::sync(
        CoordinatorsKit::DisplayType::scene(std::move(scene), CoordinatorsKit::SceneTransitionStyle::present(slot_)));
}

void ImportQuestionCoordinator::willFinish()
{
    store_.send(ImportQuestionReducer::Internal{ImportQuestionReducer::SceneFinished{}});
}

void ImportQuestionCoordinator::handle(const ImportSceneOutput& output)
{
    // Has no default, so a compiler that warns about unhandled enumerators points here when an
    // output is added.
    switch (output) {
    case ImportSceneOutput::done: finish(true); return;
    }
}

} // namespace ImportFeature
