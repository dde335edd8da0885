#include "EditorFeature/UI/Transitions/TransitionCarryReducer.h"

#include "EditorFeature/Domain/Model/TrackPlaces.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace EditorFeature {

using AsyncKit::Task;
using StoreKit::dependency;
using StoreKit::Send;
using Carry = TransitionCarryReducer;

namespace {

const JoinPart* carryJoin(const TransitionsPart& part, const FoundationKit::Uuid& cut)
{
    const auto found = std::find_if(part.joins.begin(), part.joins.end(), [&](const JoinPart& j) { return j.cut == cut; });
    return found == part.joins.end() ? nullptr : &*found;
}

StoreKit::Effect<Carry::Action> carryAfter(double seconds, Carry::Action then)
{
    return StoreKit::Effect<Carry::Action>::run([clock = dependency<StoreKit::EffectClock>(), seconds,
                               then = std::move(then)](Send<Carry::Action> send) -> Task<> {
               const bool woke = co_await clock->sleep(seconds);
               if (woke) send(then);
           })
        .cancellable(Carry::CancelID::scripted);
}

} // namespace

Carry::State Carry::State::make(std::optional<ScriptedCarry> scriptedCarry)
{
    State state;
    state.scriptedCarry = std::move(scriptedCarry);
    return state;
}

TransitionLook Carry::freshLook(TransitionKind kind)
{
    return {kind, 0.5, TransitionCurve::snappy, TransitionDirection::left, true};
}

StoreKit::Effect<Carry::Action> Carry::reduce(State& state, const Action& action) const
{
    if (const auto* view = std::get_if<View>(&action)) return reduce(state, *view);
    if (const auto* internal = std::get_if<Internal>(&action)) return reduce(state, *internal);
    return {};
}

auto Carry::reduce(State& state, const View& action) const -> Effect
{
    if (const auto* measured = std::get_if<GroundMeasured>(&action)) {
        // A carry keeps its aim until the pointer moves again.
        state.ground = measured->ground;
        return {};
    }
    if (const auto* dragged = std::get_if<BlockDragged>(&action)) return blockDragged(state, *dragged);
    if (std::holds_alternative<LetGo>(action)) return letGo(state);
    // The script plays once, however often the timeline appears.
    if (!state.scriptedCarry) return {};
    const ScriptedCarry script = *std::exchange(state.scriptedCarry, std::nullopt);
    return carryAfter(scriptedCarryDelay, Internal{ScriptedCarried{script}});
}

auto Carry::reduce(State& state, const Internal& action) const -> Effect
{
    if (const auto* laid = std::get_if<Laid>(&action)) {
        // A carry under way is neither aimed again nor dropped.
        state.part = laid->part;
        state.frame = laid->frame;
        return {};
    }
    if (const auto* carried = std::get_if<ScriptedCarried>(&action)) {
        const ScriptedCarry& script = carried->script;
        state.carried = CarriedTransition{freshLook(script.kind), std::nullopt, script.point, aim(state, script.point)};
        if (!script.letsGo) return {};
        return carryAfter(scriptedLetGoDelay, Internal{ScriptedLetGo{}});
    }
    if (std::holds_alternative<ScriptedLetGo>(action)) return letGo(state);
    return Effect::cancel(CancelID::scripted);
}

auto Carry::blockDragged(State& state, const BlockDragged& action) -> Effect
{
    Effect picked;
    if (action.translation.width == 0 && action.translation.height == 0)
        picked = Effect::send(Delegate{Picked{{EditorSelection::transition(action.cut), PickWay::pressed}}});
    if (!state.carried && std::abs(action.translation.width) + std::abs(action.translation.height) <= carrySlack)
        return picked;
    // A block without a transition is never carried.
    const JoinPart* join = carryJoin(state.part, action.cut);
    if (!join || !join->look) return picked;
    state.carried = CarriedTransition{*join->look, action.cut, action.location, aim(state, action.location)};
    return Effect::concatenate(std::move(picked), Effect::send(Delegate{CarriedOffACut{}}));
}

// The carry is cleared first, whatever the let-go means.
auto Carry::letGo(State& state) -> Effect
{
    if (!state.carried) return {};
    const CarriedTransition carried = *std::exchange(state.carried, std::nullopt);
    if (!carried.aim) {
        if (carried.from) return Effect::send(Delegate{DraggedOffCut{*carried.from}});
        if (state.part.hasTwoPieces) return {};
        return Effect::send(Delegate{LetGoWithNoCutToGoOn{}});
    }
    const JoinPart* onto = carryJoin(state.part, *carried.aim);
    // Back where it came from, unchanged: nothing to do.
    if (carried.from == carried.aim && onto && onto->look == carried.look) return {};
    return Effect::send(Delegate{LetGoOnACut{carried.look, carried.from, *carried.aim}});
}

std::optional<FoundationKit::Uuid> Carry::aim(const State& state, FoundationKit::Point at)
{
    if (!state.frame) return std::nullopt;
    return TransitionAim::cut(at, state.ground, state.frame->reel, state.frame->plain, state.frame->width);
}

} // namespace EditorFeature
