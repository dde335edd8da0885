/*
 * Keeps where a carried thing would land in `State` and tells the parent of it through delegates.
 * `reduce` hands each internal action to its `on` overload; a pointer move makes an aim only once
 * `Laid` has stored a frame. Leaving the lanes or a refusal starts a timed `window`, whose end
 * comes back as another internal action that clears what was held.
 */
#include "EditorFeature/UI/Carrying/AimReducer.h"

#include "EditorFeature/UI/Log/EditorLogging.h"

namespace EditorFeature {

using AsyncKit::Task;
using StoreKit::dependency;
using StoreKit::Send;

std::optional<DropAim> AimReducer::State::aimed() const
{
    if (aim) return aim;
    if (isLastAimRecent) return lastAim;
    return std::nullopt;
}

StoreKit::Effect<AimReducer::Action> AimReducer::reduce(State& state, const Action& action) const
{
    const auto* internal = std::get_if<Internal>(&action);
    // Delegates pass through here too; they are meant for the parent and change nothing.
    if (!internal) return {};
    return std::visit([&](const auto& a) { return on(state, a); }, *internal);
}

auto AimReducer::on(State& state, const Laid& action) const -> Effect
{
    state.receiving = action.receiving;
    state.frame = action.frame;
    return {};
}

// The delegate goes up on every move, also when the target stays: the parent keeps its room in step with it.
auto AimReducer::on(State& state, const AimAt& action) const -> Effect
{
    if (!action.carrying || !state.frame) {
        state.aim.reset();
        return Effect::send(Delegate{CarriedAway{}});
    }
    TrackLanes lanes = state.frame->lanes();
    DropTarget target = TrackDrop::target(*action.carrying, action.point, lanes, state.receiving);
    const auto& log = dependency<EditorLogging>();
    if (!state.aim) log.drag("over the tracks: " + action.carrying->logged());
    // Both log checks compare with the previous aim, so they must run before `state.aim` is
    // replaced below.
    if (!state.aim || !(state.aim->target == target)) log.drag("aim: " + target.logged());

    Effect told = Effect::send(Delegate{CarriedAway{}});
    if (const auto* between = std::get_if<DropTarget::Between>(&target.value))
        told = Effect::send(Delegate{CarriedTo{between->place, action.length}});
    state.aim = DropAim{std::move(target), action.point, std::move(lanes)};
    state.refusedHere.reset();
    // `refusedHere` is already empty, so its running wait has nothing left to end.
    return Effect::merge(Effect::cancel(CancelID::refusal), std::move(told));
}

auto AimReducer::on(State& state, const Refused& action) const -> Effect
{
    state.refusedHere = action.aim;
    return window(CancelID::refusal, refusalShown, RefusalOver{action.aim});
}

// A late end of an earlier refusal leaves a newer one standing.
auto AimReducer::on(State& state, const RefusalOver& action) const -> Effect
{
    if (state.refusedHere == action.aim) state.refusedHere.reset();
    return {};
}

auto AimReducer::on(State& state, const Left&) const -> Effect
{
    // A second `Left` without an aim in between neither overwrites `lastAim` nor restarts its
    // time.
    if (!state.aim) return {};
    state.lastAim = std::move(state.aim);
    // A moved-from optional still holds a value, so without this reset `aimed()` would go on
    // returning the emptied aim.
    state.aim.reset();
    state.isLastAimRecent = true;
    return window(CancelID::lastAim, lastAimKept, LastAimStale{});
}

auto AimReducer::on(State& state, const Cleared&) const -> Effect
{
    state.aim.reset();
    return {};
}

auto AimReducer::on(State& state, const LastAimStale&) const -> Effect
{
    state.isLastAimRecent = false;
    state.lastAim.reset();
    return {};
}

auto AimReducer::on(State&, const SceneFinished&) const -> Effect
{
    return Effect::merge(Effect::cancel(CancelID::lastAim), Effect::cancel(CancelID::refusal));
}

auto AimReducer::window(CancelID id, double seconds, Internal then) -> Effect
{
    // The clock is looked up while the effect is built, and `then` is sent only if the sleep
    // reports true.
    return Effect::run([clock = dependency<StoreKit::EffectClock>(), seconds,
                        then = std::move(then)](Send<Action> send) -> Task<> {
               if (co_await clock->sleep(seconds)) send(then);
           })
        .cancellable(id, true);
}

} // namespace EditorFeature
