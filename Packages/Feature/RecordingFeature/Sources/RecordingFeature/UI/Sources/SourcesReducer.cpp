/*
 * Keeps the list of sources, the chosen kind and the chosen source in step with one another. User
 * actions and the results of asynchronous effects both arrive through reduce; handlers change the
 * state, have the cards rebuilt, and return effects that save the choice or tell the parent. On
 * first appearance two effects start: one reads the kept choice and then the list, the other
 * follows the cameras. settle is the central rule, replacing or clearing a choice that the current
 * kind and list no longer support.
 */
#include "RecordingFeature/UI/Sources/SourcesReducer.h"

#include "RecordingFeature/Domain/UseCase/GetSourceChoiceUseCase.h"
#include "RecordingFeature/Domain/UseCase/GetSourcesUseCase.h"
#include "RecordingFeature/Domain/UseCase/KeepSourceChoiceUseCase.h"
#include "RecordingFeature/Domain/UseCase/PickRegionUseCase.h"
#include "RecordingFeature/Domain/UseCase/StreamCamerasUseCase.h"

#include <algorithm>

namespace RecordingFeature {

using StoreKit::dependency;
using StoreKit::Send;
using AsyncKit::Task;

// Each action type is matched to its own on() overload at compile time, so adding an action
// without a handler breaks the build.
StoreKit::Effect<SourcesReducer::Action> SourcesReducer::reduce(State& state, const Action& action) const
{
    if (const auto* view = std::get_if<View>(&action))
        return std::visit([&](const auto& a) { return on(state, a); }, *view);
    if (const auto* internal = std::get_if<Internal>(&action))
        return std::visit([&](const auto& a) { return on(state, a); }, *internal);
    return {};  // delegate actions are the parent's
}

auto SourcesReducer::on(State& state, const KindChosen& action) const -> Effect
{
    if (action.kind == state.kind) return {};
    state.kind = action.kind;
    // A choice of the former kind does not fit the new one. With the list loaded, going from a
    // display to windows clears it, while going to cameras takes the first camera.
    settle(state);
    return changed(state);
}

// Any listed source may be chosen, also one of another kind than the tile's.
auto SourcesReducer::on(State& state, const SourceChosen& action) const -> Effect
{
    if (state.chosen == action.source) return {};
    state.chosen = action.source;
    // Only the cards are rebuilt here; settle would drop a source whose kind differs from
    // state.kind.
    refreshCards(state);
    return changed(state);
}

auto SourcesReducer::on(State& state, const RegionAsked& action) const -> Effect
{
    // One picker at a time. The flag is cleared when the picker's result arrives or the scene
    // finishes.
    if (state.isPicking) return {};
    state.isPicking = true;
    // The earlier area is handed to the picker only if it was drawn on the display now asked for;
    // its coordinates mean nothing on another one.
    std::optional<FoundationKit::Rect> current;
    if (state.chosen)
        if (const auto* region = std::get_if<SourceID::Region>(&state.chosen->value); region && region->display == action.display)
            current = region->area;
    // Display and area are captured by value, because the task outlives this call and must not
    // hold on to the state.
    return Effect::run([pick = dependency<PickRegionUseCase>(), display = action.display,
                        current](Send<Action> send) -> Task<> {
               auto area = co_await pick.execute(display, current);
               // Sent even without an area, as this message is what clears isPicking.
               send(Internal{RegionPicked{display, area}});
           })
        .cancellable(CancelID::pick);
}

auto SourcesReducer::on(State& state, const OnAppear&) const -> Effect
{
    // Repeated appearances start nothing new, and neither does one that comes after the scene has
    // finished.
    if (state.isObserving || state.isFinished) return {};
    state.isObserving = true;
    return Effect::merge(loading(), observingCameras());
}

auto SourcesReducer::on(State& state, const RefreshTapped&) const -> Effect
{
    // A list that arrived before the kept choice would make settle pick a default, and changed
    // would save it over the choice still being read. Skipping loses nothing, since loading()
    // fetches the list itself afterwards.
    if (!state.isObserving || !state.hasReadKept) return {};
    return refreshing();
}

auto SourcesReducer::on(State& state, const AppBecameActive&) const -> Effect
{
    if (!state.isObserving || !state.hasReadKept) return {};
    return refreshing();
}

// The restored choice is not kept again and the parent is not told: its own load follows at once.
auto SourcesReducer::on(State& state, const SourceChoiceKept& action) const -> Effect
{
    state.hasReadKept = true;
    state.kind = action.kind;
    state.chosen = action.source;
    settle(state);
    return {};
}

auto SourcesReducer::on(State& state, const SourcesUpdated& action) const -> Effect
{
    // Copies from before the update, compared afterwards to tell a repaired choice from a mere
    // change in the list.
    const auto kind = state.kind;
    const auto chosen = state.chosen;
    const auto listing = state.listing;
    state.listing = action.listing;
    settle(state);
    // Three outcomes. If the chosen window has closed, settle clears the choice, which is saved
    // and reported. If only other entries differ, the parent is told but nothing is saved. An
    // identical list has no effect at all.
    if (state.kind != kind || state.chosen != chosen) return changed(state);
    if (state.listing != listing) return Effect::send(Delegate{DidChange{}});
    return {};
}

// Cameras may arrive before the kept choice: a repair then is not kept, or it would overwrite the choice
// still being read.
auto SourcesReducer::on(State& state, const CamerasUpdated& action) const -> Effect
{
    // An unchanged set of cameras is dropped early, so the parent is not told of a change that did
    // not happen.
    if (action.cameras == state.listing.cameras) return {};
    const auto kind = state.kind;
    const auto chosen = state.chosen;
    state.listing.cameras = action.cameras;
    settle(state);
    if ((state.kind != kind || state.chosen != chosen) && state.hasReadKept) return changed(state);
    return Effect::send(Delegate{DidChange{}});
}

auto SourcesReducer::on(State& state, const RegionPicked& action) const -> Effect
{
    state.isPicking = false;
    // No area came back, so the earlier choice stands and nothing is saved.
    if (!action.area) return {};
    state.chosen = SourceID::region(action.display, *action.area);
    refreshCards(state);
    return changed(state);
}

// A keep under way is let finish, so the last choice is still remembered.
auto SourcesReducer::on(State& state, const SceneFinished&) const -> Effect
{
    state.isObserving = false;
    state.hasReadKept = false;
    state.isPicking = false;
    // Unlike the flags above, this one blocks a later OnAppear from starting the effects again.
    state.isFinished = true;
    return Effect::merge(Effect::cancel(CancelID::load), Effect::cancel(CancelID::refresh),
                         Effect::cancel(CancelID::cameras), Effect::cancel(CancelID::pick));
}

// Checks the choice against kind and list, falls back to a default if needed, and rebuilds the
// cards on both paths. With displays A and B and B chosen, a list holding only A moves the choice
// to A. It saves nothing itself; callers compare before and after and decide.
void SourcesReducer::settle(State& state) const
{
    const auto& listing = state.listing;
    // A restored choice survives until the list has been read; cameras need no list of screens.
    if (!listing.isLoaded && state.kind != SourceKind::camera) {
        refreshCards(state);
        return;
    }
    const auto onScreen = [&](const SourceID& source) {
        const auto is = [&](const auto& item) { return item.source == source; };
        return std::any_of(listing.displays.begin(), listing.displays.end(), is) ||
               std::any_of(listing.windows.begin(), listing.windows.end(), is);
    };
    // The type has to fit the current kind as well: a window that is still open does not count
    // while the kind is display.
    const auto stillListed = [&](const SourceID& chosen) {
        switch (state.kind) {
        case SourceKind::display:
            return std::holds_alternative<SourceID::Display>(chosen.value) && onScreen(chosen);
        case SourceKind::window:
            return std::holds_alternative<SourceID::Window>(chosen.value) && onScreen(chosen);
        case SourceKind::region: {
            const auto* region = std::get_if<SourceID::Region>(&chosen.value);
            // A region lives as long as its display is listed; the area itself is not compared
            // with the display's size.
            return region && std::any_of(listing.displays.begin(), listing.displays.end(), [&](const auto& item) {
                       return item.source == SourceID::display(region->display);
                   });
        }
        case SourceKind::camera: {
            const auto* camera = std::get_if<SourceID::Camera>(&chosen.value);
            return camera && std::any_of(listing.cameras.begin(), listing.cameras.end(),
                                         [&](const auto& item) { return item.id == camera->id; });
        }
        }
        return false;
    };
    if (!state.chosen || !stillListed(*state.chosen)) {
        state.chosen.reset();
        // Only displays and cameras have a default, the first in the list. A window or region
        // stays unchosen until the user picks one, and so does any kind whose list is empty.
        if (state.kind == SourceKind::display && !listing.displays.empty()) state.chosen = listing.displays.front().source;
        if (state.kind == SourceKind::camera && !listing.cameras.empty())
            state.chosen = SourceID::camera(listing.cameras.front().id);
    }
    refreshCards(state);
}

// The cards are derived data, so this must follow every change to the listing, kind or choice;
// otherwise the page shows the former state.
void SourcesReducer::refreshCards(State& state) const
{
    state.cards = cardsMapper_.map({state.listing, state.kind, state.chosen});
}

// Call it after the state has its new values, because keeping copies kind and choice from it at
// once.
auto SourcesReducer::changed(const State& state) const -> Effect
{
    return Effect::merge(keeping(state), Effect::send(Delegate{DidChange{}}));
}

// Saves a copy of kind and choice, so later changes to the state do not alter a save under way.
// Its cancel id is its own, which lets SceneFinished leave it out.
auto SourcesReducer::keeping(const State& state) const -> Effect
{
    return Effect::run([keep = dependency<KeepSourceChoiceUseCase>(),
                        choice = SourceChoice{state.kind, state.chosen}]() -> Task<> { co_await keep.execute(choice); })
        .cancellable(CancelID::keepChoice, true);
}

// The kept choice first, so it reaches the state before the list it is repaired against.
auto SourcesReducer::loading() const -> Effect
{
    return Effect::run([getChoice = dependency<GetSourceChoiceUseCase>(), getSources = dependency<GetSourcesUseCase>(),
                        mapper = mapper_](Send<Action> send) -> Task<> {
               const auto choice = co_await getChoice.execute();
               // Sent before the list is even requested, so hasReadKept is set by the time
               // SourcesUpdated is handled.
               send(Internal{SourceChoiceKept{choice.kind, choice.source}});
               const auto listing = co_await getSources.execute();
               send(Internal{SourcesUpdated{mapper.map(listing)}});
           })
        .cancellable(CancelID::load, true);
}

auto SourcesReducer::refreshing() const -> Effect
{
    return Effect::run([getSources = dependency<GetSourcesUseCase>(), mapper = mapper_](Send<Action> send) -> Task<> {
               const auto listing = co_await getSources.execute();
               send(Internal{SourcesUpdated{mapper.map(listing)}});
           })
        .cancellable(CancelID::refresh, true);
}

// Runs until the stream yields no value. Each batch replaces the whole camera list, and an empty
// batch still counts as a value, so it clears the list without ending the loop.
auto SourcesReducer::observingCameras() const -> Effect
{
    return Effect::run([streamCameras = dependency<StreamCamerasUseCase>()](Send<Action> send) -> Task<> {
               auto cameras = co_await streamCameras.execute();
               while (auto devices = co_await cameras.next()) {
                   std::vector<CameraViewModel> models;
                   for (const auto& device : *devices) models.push_back(SourcesViewModelMapper::camera(device));
                   send(Internal{CamerasUpdated{std::move(models)}});
               }
           })
        .cancellable(CancelID::cameras, true);
}

} // namespace RecordingFeature
