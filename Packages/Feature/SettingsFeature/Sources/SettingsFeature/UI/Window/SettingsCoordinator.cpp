/*
 * Ties the settings window's store to the desktop. A section's output leaves the store through the
 * injected delegate, crosses the relay and arrives in handle, which picks the workspace function
 * to call. Commands go the other way: show and willFinish send internal actions into the store.
 * Make must be used to create a coordinator, because it also connects the relay.
 */
#include "SettingsFeature/UI/Window/SettingsCoordinator.h"

#include "SettingsFeature/UI/SceneOutput/SettingsSceneDelegate.h"
#include "SettingsFeature/UI/Window/SettingsView.h"

#include <AsyncKit/Executor.h>

namespace SettingsFeature {

using SettingsFeatureInterface::SettingsSection;

namespace {

SettingsReducer::State startingAt(SettingsSection section)
{
    SettingsReducer::State state;
    state.section = section;
    return state;
}

} // namespace

std::shared_ptr<SettingsCoordinator> SettingsCoordinator::make(std::shared_ptr<CoordinatorsKit::PresentationSlot> slot,
                                                               SettingsSection section, const SettingsUseCases& useCases,
                                                               SettingsWorkspace workspace)
{
    auto coordinator = std::make_shared<SettingsCoordinator>(Key{}, std::move(slot), section, useCases, std::move(workspace));
    // Connected only after make_shared returns: the relay is given a shared_ptr to the
    // coordinator, and none exists while the constructor runs. Until this line an output has no
    // coordinator to reach.
    coordinator->relay_->connect(coordinator);
    return coordinator;
}

SettingsCoordinator::SettingsCoordinator(Key, std::shared_ptr<CoordinatorsKit::PresentationSlot> slot, SettingsSection section,
                                         const SettingsUseCases& useCases, SettingsWorkspace workspace)
    : SettingsCoordinator(std::move(slot), section, useCases, std::move(workspace), std::make_shared<Relay>())
{
}

// Takes the relay as a parameter so that relay_ and the closure given to the store share the same
// one.
SettingsCoordinator::SettingsCoordinator(std::shared_ptr<CoordinatorsKit::PresentationSlot> slot, SettingsSection section,
                                         const SettingsUseCases& useCases, SettingsWorkspace workspace,
                                         std::shared_ptr<Relay> relay)
    : relay_(relay),
      slot_(std::move(slot)),
      workspace_(std::move(workspace)),
      store_(startingAt(section), SettingsReducer{}, [&useCases, relay](StoreKit::DependencyValues& values) {
          useCases.inject(values);
          // The relay only: the store must not keep its coordinator.
          values.set(SettingsSceneDelegate{[relay](SettingsSceneOutput output) { relay->send(output); }});
      })
{
}

CoordinatorsKit::StartStrategy SettingsCoordinator::build()
{
    // The closure captures a view of the store, not the coordinator, so the scene does not keep
    // the coordinator alive.
    CoordinatorsKit::HostedScene scene([view = store_.view()] { return new SettingsView(view); });
    return CoordinatorsKit::StartStrategy::sync(
        CoordinatorsKit::DisplayType::scene(std::move(scene), CoordinatorsKit::SceneTransitionStyle::present(slot_)));
}

void SettingsCoordinator::willFinish()
{
    store_.send(SettingsReducer::Internal{SettingsReducer::SceneFinished{}});
}

void SettingsCoordinator::show(SettingsSection section)
{
    AsyncKit::expectMainThread("SettingsCoordinator::show");
    // A section asked for while the coordinator is not active is dropped, not kept for later.
    if (!isActive()) return;
    store_.send(SettingsReducer::Internal{SettingsReducer::SectionCommanded{section}});
}

void SettingsCoordinator::handle(const SettingsSceneOutput& output)
{
    if (const auto* pane = std::get_if<SettingsSceneOutput::SystemSettings>(&output.value)) {
        // A workspace function left empty makes the request do nothing, here and below. For the
        // microphone pane the anchor is "Privacy_Microphone".
        if (workspace_.openSettings) workspace_.openSettings(QString::fromUtf8(address(pane->pane)));
        return;
    }
    // The output is one of two kinds and the first was ruled out above, so this get finds its
    // alternative. The same holds for Opening below.
    const auto& place = std::get<SettingsSceneOutput::Finder>(output.value).place;
    if (const auto* selecting = std::get_if<FinderPlace::Selecting>(&place.value)) {
        if (workspace_.reveal) workspace_.reveal(selecting->path);
        return;
    }
    if (workspace_.openFolder) workspace_.openFolder(std::get<FinderPlace::Opening>(place.value).path);
}

} // namespace SettingsFeature
