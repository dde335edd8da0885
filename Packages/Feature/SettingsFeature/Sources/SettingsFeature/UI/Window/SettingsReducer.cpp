/*
 * Runs the settings window's logic by composing the two section reducers, each on its own part of
 * the state, with reduceOwn for the window's actions. Its only effects of its own are the two
 * finish messages, which come back into the store as section actions.
 */
#include "SettingsFeature/UI/Window/SettingsReducer.h"

namespace SettingsFeature {

using namespace StoreKit;

Effect<SettingsReducer::Action> SettingsReducer::reduce(State& state, const Action& action) const
{
    return compose(state, action, child(cloudCopies_, &State::cloudCopies), child(permissions_, &State::permissions),
                   [this](State& state, const Action& action) { return reduceOwn(state, action); });
}

Effect<SettingsReducer::Action> SettingsReducer::reduceOwn(State& state, const Action& action) const
{
    if (const auto* chosen = match<View, SectionChosen>(action)) {
        state.section = chosen->section;
        return {};
    }
    if (const auto* commanded = match<Internal, SectionCommanded>(action)) {
        state.section = commanded->section;
        return {};
    }
    if (match<Internal, SceneFinished>(action)) {
        return Effect<Action>::concatenate(
            Effect<Action>::send(CloudCopiesReducer::Action(CloudCopiesReducer::Internal{CloudCopiesReducer::SceneFinished{}})),
            Effect<Action>::send(PermissionsReducer::Action(PermissionsReducer::Internal{PermissionsReducer::SceneFinished{}})));
    }
    // Section actions also pass through here and need nothing more from the window.
    return {};
}

} // namespace SettingsFeature
