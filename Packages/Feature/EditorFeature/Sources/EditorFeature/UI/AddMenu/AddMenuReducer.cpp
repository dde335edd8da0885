#include "EditorFeature/UI/AddMenu/AddMenuReducer.h"

namespace EditorFeature {

AddMenuReducer::State AddMenuReducer::State::make(FoundationKit::Uuid id)
{
    State state;
    state.id = id;
    return state;
}

StoreKit::Effect<AddMenuReducer::Action> AddMenuReducer::reduce(State& state, const Action& action) const
{
    using StoreKit::match;
    if (const auto* laid = match<Internal, Laid>(action)) {
        state.part = laid->part;
        state.input = laid->input;
    } else if (const auto* tapped = match<View, ChoiceTapped>(action)) {
        return StoreKit::Effect<Action>::send(Delegate{Chosen{tapped->choice}});
    } else if (match<Internal, SceneFinished>(action)) {
        state.isFinished = true;
    }
    return {};
}

} // namespace EditorFeature
