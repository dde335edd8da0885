#include "EditorFeature/UI/Pieces/PieceEndsReducer.h"

namespace EditorFeature {

StoreKit::Effect<PieceEndsReducer::Action> PieceEndsReducer::reduce(State& state, const Action& action) const
{
    if (const auto* captured = StoreKit::match<Internal, SnapPlayheadCaptured>(action)) {
        state.snapPlayhead = captured->time;
    } else if (StoreKit::match<View, PieceEndLetGo>(action)) {
        state.grip.reset();
        state.snapPlayhead.reset();
        state.snapGuideX.reset();
    }
    return {};
}

} // namespace EditorFeature
