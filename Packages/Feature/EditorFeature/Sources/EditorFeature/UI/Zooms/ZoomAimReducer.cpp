#include "EditorFeature/UI/Zooms/ZoomAimReducer.h"

#include "EditorFeature/Domain/UseCase/ChangeRecordingUseCase.h"
#include "EditorFeature/Domain/UseCase/GetPlayerPictureUseCase.h"
#include "EditorFeature/Domain/UseCase/GetPlayerViewUseCase.h"
#include "EditorFeature/Domain/UseCase/SeekUseCase.h"
#include "EditorFeature/Domain/UseCase/SignalRefusalUseCase.h"

#include <utility>

namespace EditorFeature {

using AsyncKit::Task;
using StoreKit::dependency;
using StoreKit::Send;
using ZoomAim = ZoomAimReducer;

namespace {

ZoomAim::Action zoomAimToDrag(ZoomAimDragReducer::Internal action)
{
    return ZoomAim::Action(std::in_place_type<ZoomAimDragReducer::Action>, ZoomAimDragReducer::Action(std::move(action)));
}

RecordingChange zoomAimChange(FoundationKit::Uuid zoom, std::optional<FoundationKit::Point> spot)
{
    return {RecordingChange::PlacedZoom{zoom, {PlacedZoomChange::Aim{spot}}}};
}

} // namespace

ZoomAimReducer::State ZoomAimReducer::State::make(FoundationKit::Uuid id)
{
    State state;
    state.id = id;
    state.drag.id = id;
    return state;
}

StoreKit::Effect<ZoomAim::Action> ZoomAimReducer::reduce(State& state, const Action& action) const
{
    return StoreKit::compose(state, action, StoreKit::child(drag_, &State::drag),
                             [this](State& state, const Action& action) { return own(state, action); });
}

// Everything a drag does is the child's.
auto ZoomAimReducer::own(State& state, const Action& action) const -> Effect
{
    if (const auto* view = std::get_if<View>(&action))
        return std::visit([&](const auto& a) { return on(state, a); }, *view);
    if (const auto* internal = std::get_if<Internal>(&action))
        return std::visit([&](const auto& a) { return on(state, a); }, *internal);
    return {};
}

// Neither the zoom's focus nor the pointer is read: choosing a mode again sends it again.
auto ZoomAimReducer::on(State& state, const ModeChosen& action) const -> Effect
{
    const auto id = pickedZoom(state);
    if (!id) return {};
    if (!action.fixed) return changing(zoomAimChange(*id, std::nullopt), state);
    // The spot where the zoom's camera looked at its middle, so choosing it moves nothing on the screen.
    const AimPart& aim = state.part.placed.at(*id);
    return Effect::run([playerView = dependency<GetPlayerViewUseCase>(), apply = dependency<ChangeRecordingUseCase>(),
                        zoom = *id, moment = (aim.start + aim.end) * 0.5,
                        recording = state.id](Send<Action> send) -> Task<> {
        const PlayerView view = co_await playerView.execute(moment);
        const RecordingChange change = zoomAimChange(zoom, view.centre);
        const EditStep step = EditStep::single();
        const auto outcome = co_await apply.execute(change, recording, step);
        send(Internal{Answered{outcome}});
    });
}

// Forwarded even when equal, so the child always holds what the view last measured.
auto ZoomAimReducer::on(State& state, const AimSized& action) const -> Effect
{
    state.aimSize = action.size;
    relaid(state);
    return Effect::send(zoomAimToDrag(ZoomAimDragReducer::AimSized{action.size}));
}

auto ZoomAimReducer::on(State& state, const ChooseTapped&) const -> Effect
{
    const auto id = pickedZoom(state);
    if (!id) return {};
    return changing(zoomAimChange(*id, FoundationKit::Point{0.5, 0.5}), state);
}

// The picture is judged against the new part before the model is rebuilt, so a model made right after the
// middle moved carries no stale still.
auto ZoomAimReducer::on(State& state, const Laid& action) const -> Effect
{
    state.part = action.part;
    state.frame = action.frame;
    Effect picture = remakingPicture(state);
    relaid(state);
    return Effect::merge(std::move(picture), Effect::send(zoomAimToDrag(ZoomAimDragReducer::Laid{action.part, action.frame})));
}

// Only a recording that is gone sounds; the other refusals pass silently.
auto ZoomAimReducer::on(State&, const Answered& action) const -> Effect
{
    if (const auto* refused = std::get_if<ChangeOutcome::Refused>(&action.outcome.value)) {
        if (refused->refusal != ChangeRefusal::nothingThere) return {};
        return Effect::run([refuse = dependency<SignalRefusalUseCase>()]() -> Task<> { co_await refuse.execute(); });
    }
    const auto& done = std::get<ChangeOutcome::Done>(action.outcome.value);
    if (!done.lookAt) return {};
    return Effect::run([seek = dependency<SeekUseCase>(), time = *done.lookAt]() -> Task<> { co_await seek.execute(time); });
}

// A still for a moment no longer wanted is dropped.
auto ZoomAimReducer::on(State& state, const AimPictureMade& action) const -> Effect
{
    if (state.aimMoment != action.moment) return {};
    state.aimPicture = action.picture;
    relaid(state);
    return {};
}

auto ZoomAimReducer::on(State&, const SceneFinished&) const -> Effect
{
    return Effect::cancel(CancelID::aimPicture);
}

std::optional<FoundationKit::Uuid> ZoomAimReducer::pickedZoom(const State& state)
{
    if (!state.frame || !state.frame->selection) return std::nullopt;
    const auto* zoom = std::get_if<EditorSelection::Zoom>(&state.frame->selection->value);
    const auto* placed = zoom ? std::get_if<ZoomStretchID::Placed>(&zoom->zoom.value) : nullptr;
    if (!placed || !state.part.placed.contains(placed->id)) return std::nullopt;
    return placed->id;
}

// Equal models notify nobody, so a lay-out that changes nothing here redraws nothing.
void ZoomAimReducer::relaid(State& state) const
{
    state.view = mapper_.map(
        {state.part, state.frame ? state.frame->selection : std::nullopt, state.aimSize, state.aimPicture});
}

// One still per middle moment of the picked spot zoom; none while nothing stays on a spot.
auto ZoomAimReducer::remakingPicture(State& state) -> Effect
{
    const auto id = pickedZoom(state);
    const AimPart* aim = id ? &state.part.placed.at(*id) : nullptr;
    if (aim && aim->focus) {
        const double moment = (aim->start + aim->end) * 0.5;
        if (state.aimMoment == moment) return {};
        state.aimMoment = moment;
        state.aimPicture.reset();
        return Effect::run([playerPicture = dependency<GetPlayerPictureUseCase>(), moment](Send<Action> send) -> Task<> {
                   auto picture = co_await playerPicture.execute(moment);
                   send(Internal{AimPictureMade{moment, std::move(picture)}});
               })
            .cancellable(CancelID::aimPicture, true);
    }
    if (!state.aimMoment) return {};
    state.aimMoment.reset();
    state.aimPicture.reset();
    return Effect::cancel(CancelID::aimPicture);
}

auto ZoomAimReducer::changing(RecordingChange change, const State& state) -> Effect
{
    return Effect::run([apply = dependency<ChangeRecordingUseCase>(), change = std::move(change),
                        recording = state.id](Send<Action> send) -> Task<> {
        const EditStep step = EditStep::single();
        const auto outcome = co_await apply.execute(change, recording, step);
        send(Internal{Answered{outcome}});
    });
}

} // namespace EditorFeature
