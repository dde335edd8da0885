/*
 * Turns drags on the aim picture and on the stage's picture into aim changes for one placed zoom.
 * A press on the aim picture gives the spot directly, but a stage drag must first fetch the
 * player's view, so its early moves wait in pendingDrag until AimHeld arrives. The first move
 * opens a gesture, every change is sent with it, and letting go closes it after sending the last
 * change again. Aim picture drags do nothing until Laid has brought a frame whose selection is a
 * placed zoom in the part.
 */
#include "EditorFeature/UI/Zooms/ZoomAimDragReducer.h"

#include "EditorFeature/Domain/Model/TrackPlaces.h"
#include "EditorFeature/Domain/UseCase/ChangeRecordingUseCase.h"
#include "EditorFeature/Domain/UseCase/GetPlayerViewUseCase.h"
#include "EditorFeature/Domain/UseCase/GetPlayheadUseCase.h"
#include "EditorFeature/Domain/UseCase/SeekUseCase.h"
#include "EditorFeature/Domain/UseCase/SignalRefusalUseCase.h"

#include <utility>

namespace EditorFeature {

using AsyncKit::Task;
using StoreKit::dependency;
using StoreKit::Send;
using AimDrag = ZoomAimDragReducer;

namespace {

std::optional<FoundationKit::Uuid> aimDragPicked(const AimDrag::State& state)
{
    if (!state.frame || !state.frame->selection) return std::nullopt;
    const auto* zoom = std::get_if<EditorSelection::Zoom>(&state.frame->selection->value);
    const auto* placed = zoom ? std::get_if<ZoomStretchID::Placed>(&zoom->zoom.value) : nullptr;
    // Checking the part here is what lets the caller look the id up with at() without a throw.
    if (!placed || !state.part.placed.contains(placed->id)) return std::nullopt;
    return placed->id;
}

// The spot moves against the drag: grabbing the picture pulls what lies under the pointer along with it.
// The caller has checked that the area and the scale are above 0.
FoundationKit::Point aimDragGrabbed(FoundationKit::Point centre, double scale, FoundationKit::Size by,
                                    FoundationKit::Size across)
{
    // Dividing by the picture's size times the scale turns points into a fraction of the whole
    // picture. With centre 0.5, a drag of 80 across 800 at scale 2 gives 0.5 - 80 / 1600 = 0.45.
    // The result is not clamped here.
    return {centre.x - by.width / (across.width * scale), centre.y - by.height / (across.height * scale)};
}

RecordingChange aimDragChange(FoundationKit::Uuid zoom, FoundationKit::Point spot)
{
    return {RecordingChange::PlacedZoom{zoom, {PlacedZoomChange::Aim{spot}}}};
}

} // namespace

StoreKit::Effect<AimDrag::Action> ZoomAimDragReducer::reduce(State& state, const Action& action) const
{
    // The outer visit picks the group, the inner one the action, and overloading picks the
    // handler; an action without an overload does not compile.
    return std::visit(
        [&](const auto& group) { return std::visit([&](const auto& a) { return on(state, a); }, group); }, action);
}

auto ZoomAimDragReducer::on(State& state, const AimDragged& action) const -> Effect
{
    const auto id = aimDragPicked(state);
    if (!id) return {};
    const AimPart aim = state.part.placed.at(*id);
    // Set before changing() runs, since that reads the gesture for the edit step and for lastSent.
    // Later moves keep the same id.
    if (!state.gesture) state.gesture = dependency<StoreKit::UuidGenerator>()();
    const FoundationKit::Point spot = ZoomAimRule::spot(action.location, state.aimSize, aim.level);
    const double middle = (aim.start + aim.end) * 0.5;
    // The player shows the zoom while it is aimed, so the frame's effect can be seen.
    auto seeking = Effect::run([playhead = dependency<GetPlayheadUseCase>(), seek = dependency<SeekUseCase>(), aim,
                                middle]() -> Task<> {
        const auto moment = co_await playhead.execute();
        // Both ends are excluded: for a zoom from 4 to 6, a playhead at 5.5 stays, while one at
        // exactly 4 is moved to 5.
        if (aim.start < moment.time && moment.time < aim.end) co_return;
        co_await seek.execute(middle);
    });
    return Effect::merge(changing(aimDragChange(*id, spot), state), std::move(seeking));
}

// Each move is measured from the centre held at the drag's start and its whole translation.
auto ZoomAimDragReducer::on(State& state, const PictureDragged& action) const -> Effect
{
    // Written as a negated comparison so that NaN is turned away along with zero and negative
    // sizes, before anything is divided by them.
    if (!(action.across.width > 0) || !(action.across.height > 0)) return {};
    if (state.held) {
        // A move for another zoom than the held one is ignored, as its centre would be the wrong
        // one to measure from.
        if (state.held->zoom != action.zoom || !(state.held->scale > 0)) return {};
        return changing(aimDragChange(action.zoom, aimDragGrabbed(state.held->centre, state.held->scale,
                                                                  action.translation, action.across)),
                        state);
    }
    // Overwriting loses nothing, because each translation covers the whole drag so far.
    state.pendingDrag = PendingAim{action.zoom, action.translation, action.across};
    // An open gesture keeps further moves from asking for the view again.
    if (state.gesture) return {};
    // Must be open before the view comes back, because AimHeld ignores a view that finds no
    // gesture.
    state.gesture = dependency<StoreKit::UuidGenerator>()();
    return Effect::run([playhead = dependency<GetPlayheadUseCase>(), playerView = dependency<GetPlayerViewUseCase>(),
                        zoom = action.zoom](Send<Action> send) -> Task<> {
        const auto moment = co_await playhead.execute();
        const PlayerView view = co_await playerView.execute(moment.time);
        send(Internal{AimHeld{zoom, view}});
    });
}

auto ZoomAimDragReducer::on(State& state, const AimLetGo&) const -> Effect
{
    return lettingGo(state);
}

auto ZoomAimDragReducer::on(State& state, const PictureLetGo&) const -> Effect
{
    // The next stage drag has to measure from a fresh view, so neither the old centre nor a
    // waiting move may outlive this one.
    state.held.reset();
    state.pendingDrag.reset();
    return lettingGo(state);
}

auto ZoomAimDragReducer::on(State& state, const Laid& action) const -> Effect
{
    state.part = action.part;
    state.frame = action.frame;
    return {};
}

auto ZoomAimDragReducer::on(State& state, const AimSized& action) const -> Effect
{
    state.aimSize = action.size;
    return {};
}

// Only a recording that is gone sounds; the other refusals pass silently.
auto ZoomAimDragReducer::on(State&, const Answered& action) const -> Effect
{
    if (const auto* refused = std::get_if<ChangeOutcome::Refused>(&action.outcome.value)) {
        if (refused->refusal != ChangeRefusal::nothingThere) return {};
        return Effect::run([refuse = dependency<SignalRefusalUseCase>()]() -> Task<> { co_await refuse.execute(); });
    }
    const auto& done = std::get<ChangeOutcome::Done>(action.outcome.value);
    // The playhead moves only when the finished edit names a moment to look at.
    if (!done.lookAt) return {};
    return Effect::run([seek = dependency<SeekUseCase>(), time = *done.lookAt]() -> Task<> { co_await seek.execute(time); });
}

// A view that comes after the let-go is dropped; one that comes in time applies the latest pending move.
auto ZoomAimDragReducer::on(State& state, const AimHeld& action) const -> Effect
{
    if (!state.gesture) return {};
    // Held before the pending move is considered, so later moves are sent directly even when
    // nothing was waiting.
    state.held = AimHold{action.zoom, action.view.centre, action.view.scale};
    if (!state.pendingDrag || state.pendingDrag->zoom != action.zoom) return {};
    // Taken out as it is read, so the waiting move is applied once.
    const PendingAim pending = *std::exchange(state.pendingDrag, std::nullopt);
    if (!(action.view.scale > 0)) return {};
    return changing(aimDragChange(action.zoom, aimDragGrabbed(action.view.centre, action.view.scale, pending.by,
                                                              pending.across)),
                    state);
}

auto ZoomAimDragReducer::changing(RecordingChange change, State& state) -> Effect
{
    // Copied here because the change is moved into the effect just below. Without a gesture
    // nothing is remembered, as there is no let-go to repeat it.
    if (state.gesture) state.lastSent = change;
    return Effect::run([apply = dependency<ChangeRecordingUseCase>(), change = std::move(change), recording = state.id,
                        step = EditStep{state.gesture}](Send<Action> send) -> Task<> {
        const auto outcome = co_await apply.execute(change, recording, step);
        send(Internal{Answered{outcome}});
    });
}

// The last move once more under the drag's gesture, so the step ends where the spot was let go.
auto ZoomAimDragReducer::lettingGo(State& state) -> Effect
{
    // Both are emptied before the check, so a second let-go, or one without any change sent,
    // produces no edit.
    const auto gesture = std::exchange(state.gesture, std::nullopt);
    const auto last = std::exchange(state.lastSent, std::nullopt);
    if (!gesture || !last) return {};
    // Uses the gesture taken out above; the state no longer has it, and a new drag may open
    // another while this runs.
    return Effect::run([apply = dependency<ChangeRecordingUseCase>(), change = *last, recording = state.id,
                        step = EditStep{gesture}](Send<Action> send) -> Task<> {
        const auto outcome = co_await apply.execute(change, recording, step);
        send(Internal{Answered{outcome}});
    });
}

} // namespace EditorFeature
