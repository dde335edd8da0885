#include "EditorFeature/UI/Zooms/ZoomAimReducer.h"

namespace EditorFeature {

ZoomAimReducer::State ZoomAimReducer::State::make(FoundationKit::Uuid id)
{
    State state;
    state.id = id;
    state.drag.id = id;
    return state;
}

StoreKit::Effect<ZoomAimReducer::Action> ZoomAimReducer::reduce(State& state, const Action& action) const
{
    return StoreKit::compose(state, action, StoreKit::child(drag_, &State::drag), [](State& state, const Action& action) {
        if (const auto* laid = StoreKit::match<Internal, Laid>(action)) {
            state.part = laid->part;
            state.frame = laid->frame;
        }
        return StoreKit::Effect<Action>();
    });
}

} // namespace EditorFeature
