#include "EditorFeature/UI/Header/HeaderReducer.h"

namespace EditorFeature {

StoreKit::Effect<HeaderReducer::Action> HeaderReducer::reduce(State& state, const Action& action) const
{
    if (const auto* view = std::get_if<View>(&action))
        return std::visit([&](const auto& a) { return on(state, a); }, *view);
    if (const auto* internal = std::get_if<Internal>(&action))
        return std::visit([&](const auto& a) { return on(state, a); }, *internal);
    return {}; // delegate actions are the root's
}

// A finished header never starts again.
auto HeaderReducer::on(State& state, const OnAppear&) const -> Effect
{
    if (state.isObserving || state.isFinished) return {};
    state.isObserving = true;
    return {};
}

auto HeaderReducer::on(State&, const UndoTapped&) const -> Effect
{
    return Effect::send(Delegate{Tells::UndoTapped{}});
}

auto HeaderReducer::on(State&, const RedoTapped&) const -> Effect
{
    return Effect::send(Delegate{Tells::RedoTapped{}});
}

auto HeaderReducer::on(State& state, const Updated& action) const -> Effect
{
    state.part = action.part;
    return {};
}

auto HeaderReducer::on(State& state, const SceneFinished&) const -> Effect
{
    state.isObserving = false;
    state.isFinished = true;
    return {};
}

} // namespace EditorFeature
