#include "EditorFeature/UI/Looks/LooksReducer.h"

#include "EditorFeature/Domain/UseCase/ChangeRecordingUseCase.h"
#include "EditorFeature/Domain/UseCase/SignalRefusalUseCase.h"

namespace EditorFeature {

using AsyncKit::Task;
using StoreKit::dependency;
using StoreKit::Send;

StoreKit::Effect<LooksReducer::Action> LooksReducer::reduce(State& state, const Action& action) const
{
    return std::visit([&](const auto& group) { return std::visit([&](const auto& a) { return on(state, a); }, group); },
                      action);
}

auto LooksReducer::on(State& state, const ResetCursorTapped&) const -> Effect
{
    return asking({RecordingChange::Cursor{{CursorChange::Reset{}}}}, state, EditStep::single());
}

auto LooksReducer::on(State& state, const ResetBackdropTapped&) const -> Effect
{
    return asking({RecordingChange::Backdrop{{BackdropChange::Reset{}}}}, state, EditStep::single());
}

auto LooksReducer::on(State& state, const ResetCameraTapped&) const -> Effect
{
    return asking({RecordingChange::Camera{{CameraChange::Reset{}}}}, state, EditStep::single());
}

// The drag of the camera picture, one undo step per drag, comes with the looks inspector's own screens.
auto LooksReducer::on(State&, const FaceDragged&) const -> Effect
{
    return {};
}

auto LooksReducer::on(State&, const FaceLetGo&) const -> Effect
{
    return {};
}

auto LooksReducer::on(State& state, const Updated& action) const -> Effect
{
    state.part = action.part;
    return {};
}

// Only a recording that is gone sounds; the other refusals say nothing here.
auto LooksReducer::on(State&, const Answered& action) const -> Effect
{
    if (action.outcome != ChangeOutcome::refused(ChangeRefusal::nothingThere)) return {};
    return Effect::run([refuse = dependency<SignalRefusalUseCase>()]() -> Task<> { co_await refuse.execute(); });
}

// No picture is being chosen yet, so there is nothing to cancel; changes already asked for run to their end.
auto LooksReducer::on(State&, const SceneFinished&) const -> Effect
{
    return {};
}

auto LooksReducer::asking(RecordingChange change, const State& state, EditStep step) -> Effect
{
    return Effect::run([apply = dependency<ChangeRecordingUseCase>(), change = std::move(change), id = state.id,
                        step](Send<Action> send) -> Task<> {
        const auto outcome = co_await apply.execute(change, id, step);
        send(Internal{Answered{outcome}});
    });
}

} // namespace EditorFeature
