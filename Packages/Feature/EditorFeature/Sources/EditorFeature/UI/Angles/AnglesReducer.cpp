#include "EditorFeature/UI/Angles/AnglesReducer.h"

#include "EditorFeature/EditorStrings.h"

namespace EditorFeature {

AnglesReducer::State AnglesReducer::State::make(FoundationKit::Uuid id)
{
    State state;
    state.id = id;
    return state;
}

StoreKit::Effect<AnglesReducer::Action> AnglesReducer::reduce(State& state, const Action& action) const
{
    using StoreKit::match;
    if (const auto* laid = match<Internal, Laid>(action)) {
        state.part = laid->part;
        state.frame = laid->frame;
    } else if (const auto* working = match<Internal, Working>(action)) {
        state.anglingHere = working->anglingHere;
        state.tracks.addingNote.reset();
        if (const auto& work = state.anglingHere)
            state.tracks.addingNote = EditorStrings::Angles::adding(work->name, work->importing, work->percent);
    } else if (const auto* pictured = match<Internal, Pictured>(action)) {
        state.strips = pictured->strips;
    }
    return {};
}

} // namespace EditorFeature
