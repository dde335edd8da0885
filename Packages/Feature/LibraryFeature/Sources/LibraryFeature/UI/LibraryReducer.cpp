#include "LibraryFeature/UI/LibraryReducer.h"

namespace LibraryFeature {

using StoreKit::Effect;

Effect<LibraryReducer::Action> LibraryReducer::reduce(State& state, const Action& action) const
{
    return std::visit(
        [&](const auto& group) -> Effect<Action> {
            using Group = std::decay_t<decltype(group)>;
            if constexpr (std::is_same_v<Group, View>) {
                return std::visit(
                    [&](const OnAppear&) -> Effect<Action> {
                        if (state.isObserving || state.isFinished) return {};
                        state.isObserving = true;
                        return {};
                    },
                    group);
            } else {
                return std::visit(
                    [&](const SceneFinished&) -> Effect<Action> {
                        state.isObserving = false;
                        state.isFinished = true;
                        return {};
                    },
                    group);
            }
        },
        action);
}

} // namespace LibraryFeature
