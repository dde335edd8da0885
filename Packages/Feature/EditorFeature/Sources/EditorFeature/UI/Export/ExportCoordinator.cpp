/*
 * Builds the store of one export sheet, hands out the scene that shows it in the slot, and tells
 * the reducer when the sheet is over.
 */
#include "EditorFeature/UI/Export/ExportCoordinator.h"

#include "EditorFeature/UI/Export/ExportView.h"

namespace EditorFeature {

ExportCoordinator::ExportCoordinator(std::shared_ptr<CoordinatorsKit::PresentationSlot> slot,
                                     FoundationKit::Uuid recording, const EditorUseCases& useCases, bool savesAtOnce)
    : slot_(std::move(slot)),
      store_(ExportReducer::State(recording, savesAtOnce), ExportReducer{},
             [&useCases](StoreKit::DependencyValues& values) { useCases.inject(values); })
{
}

CoordinatorsKit::StartStrategy ExportCoordinator::build()
{
    // The factory holds the store's view and makes the widget only when it is run.
    CoordinatorsKit::HostedScene scene([view = store_.view()] { return new ExportView(view); });
    return CoordinatorsKit::StartStrategy::sync(
        CoordinatorsKit::DisplayType::scene(std::move(scene), CoordinatorsKit::SceneTransitionStyle::present(slot_)));
}

void ExportCoordinator::willFinish()
{
    // Ends the reducer's two streams; a save or export under way goes on.
    store_.send(ExportReducer::Internal{ExportReducer::SceneFinished{}});
}

} // namespace EditorFeature
