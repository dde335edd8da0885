/*
 * Holds one swap at a time in `pending` and lets it out as a single Ready. An arrival starts the
 * player's replacement, whose answer returns as another action. Arrivals, good answers and joined
 * spans all end in `finishing`, which checks what is still missing, so the answer and the span may
 * come in either order.
 */
#include "EditorFeature/UI/Timeline/VideoSwapReducer.h"

#include "EditorFeature/Domain/UseCase/ReplacePlayerUseCase.h"
#include "EditorFeature/Domain/UseCase/TellNoticeUseCase.h"

namespace EditorFeature {

using AsyncKit::Task;
using StoreKit::dependency;
using StoreKit::Send;

StoreKit::Effect<VideoSwapReducer::Action> VideoSwapReducer::reduce(State& state, const Action& action) const
{
    if (const auto* internal = std::get_if<Internal>(&action))
        return std::visit([&](const auto& a) { return on(state, a); }, *internal);
    return {};
}

auto VideoSwapReducer::on(State& state, const Arrived& action) const -> Effect
{
    if (state.pending) {
        // This arrival's own replacement is not sent to the player, and `waitsForJoin` keeps the
        // value set by the first arrival.
        state.pending->parts = action.parts;
        return finishing(state);
    }
    // An arrival with a replacement waits for a span; one kept early satisfies that at once.
    state.pending = PendingVideo{action.parts, false, action.replacement.has_value(), state.joinedEarly};
    state.joinedEarly.reset();
    return Effect::run([replace = dependency<ReplacePlayerUseCase>(),
                        replacement = action.replacement](Send<Action> send) -> Task<> {
               const bool shown = co_await replace.execute(replacement);
               send(Internal{PlayerAnswered{shown}});
           })
        .cancellable(CancelID::player, true);
}

auto VideoSwapReducer::on(State& state, const PlayerAnswered& action) const -> Effect
{
    if (action.shown) {
        // A good answer with no swap pending is ignored.
        if (!state.pending) return {};
        state.pending->playerReady = true;
        return finishing(state);
    }
    state.pending.reset();
    // Cleared as well, or the next swap would take up a span that belongs to the dropped one.
    state.joinedEarly.reset();
    auto telling = Effect::run([tell = dependency<TellNoticeUseCase>()]() -> Task<> {
        EditNotice notice{EditNotice::VideoNotShown{}};
        co_await tell.execute(std::move(notice));
    });
    return Effect::merge(Effect::send(Delegate{NotShown{}}), std::move(telling));
}

auto VideoSwapReducer::on(State& state, const Joined& action) const -> Effect
{
    if (!state.pending) {
        state.joinedEarly = action.span;
        return {};
    }
    state.pending->join = action.span;
    return finishing(state);
}

// A pending swap stays pending: the scene is gone.
auto VideoSwapReducer::on(State&, const SceneFinished&) const -> Effect
{
    return Effect::cancel(CancelID::player);
}

auto VideoSwapReducer::finishing(State& state) -> Effect
{
    if (!state.pending || !state.pending->playerReady) return {};
    if (state.pending->waitsForJoin && !state.pending->join) return {};
    // Built before the reset, because both values are read out of `pending`.
    auto ready = Delegate{Ready{std::move(state.pending->parts), state.pending->join}};
    state.pending.reset();
    return Effect::send(std::move(ready));
}

} // namespace EditorFeature
