#include "EditorFeature/UI/Zooms/ZoomsReducer.h"

namespace EditorFeature {

ZoomsReducer::State ZoomsReducer::State::make(FoundationKit::Uuid id)
{
    State state;
    state.id = id;
    return state;
}

StoreKit::Effect<ZoomsReducer::Action> ZoomsReducer::reduce(State& state, const Action& action) const
{
    if (const auto* laid = StoreKit::match<Internal, Laid>(action)) {
        state.part = laid->part;
        state.frame = laid->frame;
    }
    return {};
}

} // namespace EditorFeature
