#include "EditorFeature/UI/Carrying/CarryingReducer.h"

namespace EditorFeature {

CarryingReducer::State CarryingReducer::State::make(FoundationKit::Uuid id)
{
    State state;
    state.id = id;
    state.room = RoomReducer::State::make(id);
    state.picture.id = id;
    return state;
}

StoreKit::Effect<CarryingReducer::Action> CarryingReducer::reduce(State& state, const Action& action) const
{
    return StoreKit::compose(state, action, StoreKit::child(picture_, &State::picture),
                             [](State& state, const Action& action) {
                                 if (const auto* laid = StoreKit::match<Internal, Laid>(action)) {
                                     state.input = laid->input;
                                     state.frame = laid->frame;
                                 }
                                 return StoreKit::Effect<Action>();
                             });
}

} // namespace EditorFeature
