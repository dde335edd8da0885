#include "EditorFeature/UI/Export/ExportReducer.h"

namespace EditorFeature {

ExportReducer::State ExportReducer::State::make(FoundationKit::Uuid id, bool savesAtOnce)
{
    State state;
    state.id = id;
    state.savesAtOnce = savesAtOnce;
    return state;
}

StoreKit::Effect<ExportReducer::Action> ExportReducer::reduce(State& state, const Action& action) const
{
    if (const auto* internal = std::get_if<Internal>(&action)) {
        if (std::holds_alternative<SceneFinished>(*internal)) {
            state.isObserving = false;
            state.isFinished = true;
        }
        return {};
    }
    if (state.isObserving || state.isFinished) return {};
    state.isObserving = true;
    return {};
}

} // namespace EditorFeature
