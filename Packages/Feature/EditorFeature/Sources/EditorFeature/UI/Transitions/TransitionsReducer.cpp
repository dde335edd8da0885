#include "EditorFeature/UI/Transitions/TransitionsReducer.h"

namespace EditorFeature {

TransitionsReducer::State TransitionsReducer::State::make(FoundationKit::Uuid id,
                                                         std::optional<ScriptedCarry> scriptedCarry)
{
    State state;
    state.id = id;
    state.scriptedCarry = std::move(scriptedCarry);
    return state;
}

StoreKit::Effect<TransitionsReducer::Action> TransitionsReducer::reduce(State& state, const Action& action) const
{
    using StoreKit::match;
    if (match<View, MenuTapped>(action)) {
        state.showsMenu = !state.showsMenu;
    } else if (match<View, MenuDismissed>(action)) {
        state.showsMenu = false;
    } else if (const auto* laid = match<Internal, Laid>(action)) {
        state.part = laid->part;
        state.frame = laid->frame;
    }
    state.view.showsMenu = state.showsMenu;
    return {};
}

} // namespace EditorFeature
