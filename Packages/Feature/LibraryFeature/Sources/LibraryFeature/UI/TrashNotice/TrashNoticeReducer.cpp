#include "LibraryFeature/UI/TrashNotice/TrashNoticeReducer.h"

#include "LibraryFeature/Domain/UseCase/PutBackRecordingUseCase.h"
#include "LibraryFeature/Domain/UseCase/StreamTrashedRecordingsUseCase.h"

namespace LibraryFeature {

using AsyncKit::Task;
using StoreKit::dependency;
using StoreKit::Send;

StoreKit::Effect<TrashNoticeReducer::Action> TrashNoticeReducer::reduce(State& state, const Action& action) const
{
    return std::visit([&](const auto& group) { return std::visit([&](const auto& a) { return on(state, a); }, group); },
                      action);
}

auto TrashNoticeReducer::on(State& state, const OnAppear&) const -> Effect
{
    if (state.isObserving || state.isFinished) return {};
    state.isObserving = true;
    // An ended stream is not read again: later trashes then show no notice.
    return Effect::run([streamTrashed = dependency<StreamTrashedRecordingsUseCase>(),
                        mapper = mapper_](Send<Action> send) -> Task<> {
               auto trashed = streamTrashed.execute();
               while (auto next = co_await trashed.next()) send(Internal{Trashed{mapper.map(*next)}});
           })
        .cancellable(CancelID::trashed, true);
}

// The bar goes at once. The put back answers nothing: a failure is the application's notice to show.
auto TrashNoticeReducer::on(State& state, const UndoTapped&) const -> Effect
{
    if (!state.notice) return {};
    const auto id = state.notice->id;
    state.notice.reset();
    return Effect::merge(Effect::cancel(CancelID::clock),
                         Effect::run([putBack = dependency<PutBackRecordingUseCase>(), id]() -> Task<> {
                             co_await putBack.execute(id);
                         }).cancellable(TapID::undo, true));
}

// Every notice gets its full time from its own arrival: the wait of the one it replaces is cancelled.
auto TrashNoticeReducer::on(State& state, const Trashed& action) const -> Effect
{
    state.notice = action.notice;
    return Effect::run([clock = dependency<StoreKit::EffectClock>()](Send<Action> send) -> Task<> {
               if (co_await clock->sleep(shown)) send(Internal{TimedOut{}});
           })
        .cancellable(CancelID::clock, true);
}

auto TrashNoticeReducer::on(State& state, const TimedOut&) const -> Effect
{
    state.notice.reset();
    return {};
}

// The notice on show stays; a put back already asked for is let finish.
auto TrashNoticeReducer::on(State& state, const SceneFinished&) const -> Effect
{
    state.isObserving = false;
    state.isFinished = true;
    return Effect::merge(Effect::cancel(CancelID::trashed), Effect::cancel(CancelID::clock));
}

} // namespace LibraryFeature
