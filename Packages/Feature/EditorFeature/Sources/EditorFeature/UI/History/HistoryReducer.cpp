#include "EditorFeature/UI/History/HistoryReducer.h"

#include "EditorFeature/Domain/UseCase/RedoUseCase.h"
#include "EditorFeature/Domain/UseCase/SaveRecordingUseCase.h"
#include "EditorFeature/Domain/UseCase/SignalRefusalUseCase.h"
#include "EditorFeature/Domain/UseCase/UndoUseCase.h"

namespace EditorFeature {

using AsyncKit::Task;
using StoreKit::dependency;
using StoreKit::Send;

StoreKit::Effect<HistoryReducer::Action> HistoryReducer::reduce(State& state, const Action& action) const
{
    return std::visit([&](const auto& group) { return std::visit([&](const auto& a) { return on(state, a); }, group); },
                      action);
}

auto HistoryReducer::on(State& state, const PuttingInChanged& action) const -> Effect
{
    state.isPuttingIn = action.isPuttingIn;
    return {};
}

auto HistoryReducer::on(State&, const Answered& action) const -> Effect
{
    return action.tookStep ? Effect() : refusing();
}

// A change during the wait is written with it: restarting the wait at each change would write nothing for
// as long as a burst lasts. A cancelled wait saves nothing; the scene's end saves instead.
auto HistoryReducer::on(State& state, const RecordingChanged&) const -> Effect
{
    if (state.saveWaits) return {};
    state.saveWaits = true;
    return Effect::run([clock = dependency<StoreKit::EffectClock>()](Send<Action> send) -> Task<> {
               if (co_await clock->sleep(saveDelay)) send(Internal{SaveDue{}});
           })
        .cancellable(CancelID::save, true);
}

// The wait is over before the write begins, so a change made while it is written waits for a write of its own.
auto HistoryReducer::on(State& state, const SaveDue&) const -> Effect
{
    state.saveWaits = false;
    return Effect::run([save = dependency<SaveRecordingUseCase>(), id = state.id]() -> Task<> { co_await save.execute(id); });
}

// Each request is its own call with its own answer; two quick undos do not wait for each other.
auto HistoryReducer::on(State& state, const UndoAsked&) const -> Effect
{
    if (state.isPuttingIn) return refusing();
    return Effect::run([undo = dependency<UndoUseCase>(), id = state.id](Send<Action> send) -> Task<> {
        const bool tookStep = co_await undo.execute(id);
        send(Internal{Answered{tookStep}});
    });
}

auto HistoryReducer::on(State& state, const RedoAsked&) const -> Effect
{
    if (state.isPuttingIn) return refusing();
    return Effect::run([redo = dependency<RedoUseCase>(), id = state.id](Send<Action> send) -> Task<> {
        const bool tookStep = co_await redo.execute(id);
        send(Internal{Answered{tookStep}});
    });
}

// Written even when nothing was waiting. The run has no identity of its own and holds only the use case and
// the id: it must reach the disk after the store is gone (see the header).
auto HistoryReducer::on(State& state, const SceneFinished&) const -> Effect
{
    state.saveWaits = false;
    return Effect::merge(Effect::cancel(CancelID::save),
                         Effect::run([save = dependency<SaveRecordingUseCase>(), id = state.id]() -> Task<> {
                             co_await save.execute(id);
                         }));
}

auto HistoryReducer::refusing() -> Effect
{
    return Effect::run([refuse = dependency<SignalRefusalUseCase>()]() -> Task<> { co_await refuse.execute(); });
}

} // namespace EditorFeature
