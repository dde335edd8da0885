#include "EditorFeature/UI/Clips/ClipsReducer.h"

namespace EditorFeature {

ClipsReducer::State ClipsReducer::State::make(FoundationKit::Uuid id)
{
    State state;
    state.id = id;
    return state;
}

StoreKit::Effect<ClipsReducer::Action> ClipsReducer::reduce(State& state, const Action& action) const
{
    if (const auto* laid = StoreKit::match<Internal, Laid>(action)) {
        state.part = laid->part;
        state.frame = laid->frame;
    } else if (const auto* pictured = StoreKit::match<Internal, Pictured>(action)) {
        state.waveforms = pictured->waveforms;
    }
    return {};
}

} // namespace EditorFeature
