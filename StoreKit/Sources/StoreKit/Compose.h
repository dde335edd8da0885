#pragma once

#include <StoreKit/Effect.h>

#include <type_traits>
#include <variant>
#include <vector>

namespace StoreKit {

// One child screen inside a parent's reduce: its reducer, the field holding its state, and (by default) the
// case of the parent's Action that holds the child's Action.
template <class ParentState, class ChildReducer>
struct ChildStep {
    const ChildReducer& reducer;
    typename ChildReducer::State ParentState::*field;
};

template <class ParentState, class ChildReducer>
ChildStep<ParentState, ChildReducer> child(const ChildReducer& reducer, typename ChildReducer::State ParentState::*field)
{
    return {reducer, field};
}

namespace detail {

template <class State, class Action, class ParentState, class ChildReducer>
Effect<Action> runStep(const ChildStep<ParentState, ChildReducer>& step, State& state, const Action& action)
{
    using ChildAction = typename ChildReducer::Action;
    const auto* childAction = std::get_if<ChildAction>(&action);
    if (!childAction) return Effect<Action>();
    return step.reducer.reduce(state.*step.field, *childAction).template map<Action>();
}

template <class State, class Action, class Step>
    requires std::is_invocable_v<const Step&, State&, const Action&>
Effect<Action> runStep(const Step& step, State& state, const Action& action)
{
    return step(state, action);
}

} // namespace detail

// A parent's reduce: the steps run one after another on the same state and action, in the order given
// (children first, then the parent's own step, which therefore sees a child's delegate action after the
// child has handled it), and their effects are merged.
//
//     return compose(state, action,
//                    child(search_, &State::search),
//                    child(notice_, &State::notice),
//                    [this](State& state, const Action& action) { return reduceOwn(state, action); });
template <class State, class Action, class... Steps>
Effect<Action> compose(State& state, const Action& action, const Steps&... steps)
{
    std::vector<Effect<Action>> effects;
    effects.reserve(sizeof...(Steps));
    (effects.push_back(detail::runStep(steps, state, action)), ...); // a comma fold runs left to right
    return Effect<Action>::merge(std::move(effects));
}

} // namespace StoreKit
