/*
 * Turns cut and delete commands into recording changes and handles their answers. Each command
 * starts an effect that applies one change and sends the outcome back as an internal action, and
 * the handler of that answer decides what follows: a beep, a seek or a message to the parent. The
 * state itself is not altered here; it just supplies the recording's id.
 */
#include "EditorFeature/UI/Timeline/KeysReducer.h"

#include "EditorFeature/Domain/Model/SelectionKeys.h"
#include "EditorFeature/Domain/UseCase/ChangeRecordingUseCase.h"
#include "EditorFeature/Domain/UseCase/GetPlayheadUseCase.h"
#include "EditorFeature/Domain/UseCase/SeekUseCase.h"
#include "EditorFeature/Domain/UseCase/SignalRefusalUseCase.h"

namespace EditorFeature {

using AsyncKit::Task;
using StoreKit::dependency;
using StoreKit::Send;

StoreKit::Effect<KeysReducer::Action> KeysReducer::reduce(State& state, const Action& action) const
{
    // Delegate actions are messages for whoever embeds this reducer, so they end here without an
    // effect.
    if (const auto* internal = std::get_if<Internal>(&action))
        return std::visit([&](const auto& a) { return on(state, a); }, *internal);
    return {};
}

// The playhead is read when the effect runs, so a cut right after a seek splits where the player now is.
auto KeysReducer::on(State& state, const Cut& action) const -> Effect
{
    // Everything the coroutine needs is captured by value, because the state reference is not
    // valid once reduce() has returned.
    return Effect::run([playhead = dependency<GetPlayheadUseCase>(), apply = dependency<ChangeRecordingUseCase>(),
                        selection = action.selection, id = state.id](Send<Action> send) -> Task<> {
        const auto moment = co_await playhead.execute();
        const auto change = SelectionKeys::cut(selection, moment.time);
        const auto outcome = co_await apply.execute(change, id, EditStep::single());
        send(Internal{CutAnswered{outcome}});
    });
}

auto KeysReducer::on(State& state, const Delete& action) const -> Effect
{
    // Unlike a cut, a deletion does not depend on the playhead, so it is worked out immediately.
    // Whether the pick should go is known only here, so that flag travels with the answer.
    const auto deletion = SelectionKeys::remove(action.selection);
    return Effect::run([apply = dependency<ChangeRecordingUseCase>(), change = deletion.change, id = state.id,
                        clears = deletion.clearsSelection](Send<Action> send) -> Task<> {
        const auto outcome = co_await apply.execute(change, id, EditStep::single());
        send(Internal{DeleteAnswered{outcome, clears}});
    });
}

auto KeysReducer::on(State&, const CutAnswered& action) const -> Effect
{
    return refusal(action.outcome);
}

// The pick is dropped only once the player has gone where the answer says.
auto KeysReducer::on(State&, const DeleteAnswered& action) const -> Effect
{
    const auto* done = std::get_if<ChangeOutcome::Done>(&action.outcome.value);
    if (!done) return refusal(action.outcome);
    Effect seeking;
    // Without a moment to look at, the seek stays an empty effect and the clearing follows
    // directly.
    if (const auto lookAt = done->lookAt) {
        seeking = Effect::run([seek = dependency<SeekUseCase>(), time = *lookAt]() -> Task<> {
            co_await seek.execute(time);
        });
    }
    Effect clearing = action.clears ? Effect::send(Delegate{PickingCleared{}}) : Effect();
    // Concatenated, not merged: the second effect starts after the first has finished, which keeps
    // the seek ahead of the clearing.
    return Effect::concatenate(std::move(seeking), std::move(clearing));
}

auto KeysReducer::refusal(const ChangeOutcome& outcome) -> Effect
{
    const auto* refused = std::get_if<ChangeOutcome::Refused>(&outcome.value);
    // A completed change also leaves here without a sound, so both answers can pass their outcome
    // in unchecked.
    if (!refused || refused->refusal == ChangeRefusal::told) return {};
    return Effect::run([refuse = dependency<SignalRefusalUseCase>()]() -> Task<> { co_await refuse.execute(); });
}

} // namespace EditorFeature
