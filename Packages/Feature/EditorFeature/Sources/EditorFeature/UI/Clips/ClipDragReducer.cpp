#include "EditorFeature/UI/Clips/ClipDragReducer.h"

#include "EditorFeature/Domain/UseCase/ChangeRecordingUseCase.h"
#include "EditorFeature/Domain/UseCase/SeekUseCase.h"
#include "EditorFeature/Domain/UseCase/SignalRefusalUseCase.h"
#include "EditorFeature/UI/Sounds/SoundLevels.h"

#include <cmath>
#include <utility>

namespace EditorFeature {

using AsyncKit::Task;
using StoreKit::dependency;
using StoreKit::Send;
using ClipDrag = ClipDragReducer;

namespace {

ClipDrag::Action clipDragPicked(FoundationKit::Uuid clip, PickWay way)
{
    return ClipDrag::Delegate{ClipDrag::Picked{{EditorSelection::clip(clip), way}}};
}

StoreKit::Effect<ClipDrag::Action> clipDragSending(RecordingChange change, FoundationKit::Uuid recording, EditStep step)
{
    return StoreKit::Effect<ClipDrag::Action>::run([apply = dependency<ChangeRecordingUseCase>(), change = std::move(change),
                                                    recording, step](Send<ClipDrag::Action> send) -> Task<> {
        const auto outcome = co_await apply.execute(change, recording, step);
        send(ClipDrag::Internal{ClipDrag::Answered{outcome}});
    });
}

RecordingChange clipDragChange(FoundationKit::Uuid clip, ClipChange change)
{
    return {RecordingChange::Clip{clip, std::move(change)}};
}

} // namespace

ClipDragReducer::State ClipDragReducer::State::make(FoundationKit::Uuid id)
{
    State state;
    state.id = id;
    return state;
}

StoreKit::Effect<ClipDragReducer::Action> ClipDragReducer::reduce(State& state, const Action& action) const
{
    return std::visit([&](const auto& group) { return reduce(state, group); }, action);
}

auto ClipDragReducer::reduce(State& state, const View& action) const -> Effect
{
    return std::visit([&](const auto& a) { return on(state, a); }, action);
}

auto ClipDragReducer::reduce(State& state, const Internal& action) const -> Effect
{
    return std::visit([&](const auto& a) { return on(state, a); }, action);
}

// The first event holds the clip as the part has it and picks it; only a drag past the slack moves it, from
// where its start was drawn when the move began, whatever later events name.
auto ClipDragReducer::on(State& state, const ClipDragged& action) const -> Effect
{
    Effect picked;
    if (!state.moveHeld) {
        const ClipPart* clip = state.part.clip(action.id);
        if (!clip || !state.frame) return {};
        state.moveHeld = MovedClip{clip->id, clip->start, state.frame->drawn.x(clip->start)};
        state.gesture = dependency<StoreKit::UuidGenerator>()();
        picked = Effect::send(clipDragPicked(clip->id, PickWay::moved));
    }
    if (!state.frame || !(std::abs(action.dx) > moveSlack)) return picked;
    const MovedClip held = *state.moveHeld;
    const double to = state.frame->drawn.time(held.startX + action.dx);
    return Effect::merge(std::move(picked), changing(clipDragChange(held.id, {ClipChange::Move{to}}), state));
}

// The first event grips the end the lanes draw and sends only the pick; later events place that end at the
// pointer less the hold, whatever clip and side they name.
auto ClipDragReducer::on(State& state, const ClipEndDragged& action) const -> Effect
{
    if (!state.grip) {
        const ClipBlockViewModel* block = nullptr;
        for (const ClipLaneViewModel& lane : state.lanes)
            if ((block = lane.block(action.id))) break;
        if (!block) return {};
        const double end = action.starts ? block->x : block->x + block->width;
        state.grip = ClipGrip{action.id, action.starts, action.startX - end};
        state.gesture = dependency<StoreKit::UuidGenerator>()();
        return Effect::send(clipDragPicked(action.id, PickWay::pressed));
    }
    if (!state.frame) return {};
    const ClipGrip grip = *state.grip;
    const double to = state.frame->drawn.time(action.x - grip.hold);
    return changing(clipDragChange(grip.id, {ClipChange::Trim{grip.starts, to}}), state);
}

// The first event holds the line of any clip it names; only a drag past the slack sends, in hundredths.
auto ClipDragReducer::on(State& state, const ClipVolumeDragged& action) const -> Effect
{
    Effect held;
    if (!state.lineHeld) {
        state.lineHeld = action.id;
        state.gesture = dependency<StoreKit::UuidGenerator>()();
        held = Effect::send(Delegate{LineHeld{action.id}});
    }
    if (!(std::abs(action.dy) > SoundLevels::dragSlack)) return held;
    const double volume = SoundLevels::volumeAt(action.y);
    return Effect::merge(std::move(held), changing(clipDragChange(action.id, {ClipChange::Volume{volume}}), state));
}

auto ClipDragReducer::on(State& state, const ClipLetGo&) const -> Effect
{
    state.moveHeld.reset();
    return lettingGo(state);
}

auto ClipDragReducer::on(State& state, const ClipEndLetGo&) const -> Effect
{
    state.grip.reset();
    return lettingGo(state);
}

// Always tells that no line is held, also when none was.
auto ClipDragReducer::on(State& state, const ClipVolumeLetGo&) const -> Effect
{
    state.lineHeld.reset();
    return Effect::merge(Effect::send(Delegate{LineHeld{std::nullopt}}), lettingGo(state));
}

// A drag under way keeps its hold: its start x and hold are not measured again.
auto ClipDragReducer::on(State& state, const Laid& action) const -> Effect
{
    state.part = action.part;
    state.frame = action.frame;
    state.lanes = action.lanes;
    return {};
}

// Only a recording that is gone sounds; the other refusals pass silently and nothing is rolled back.
auto ClipDragReducer::on(State&, const Answered& action) const -> Effect
{
    if (const auto* refused = std::get_if<ChangeOutcome::Refused>(&action.outcome.value)) {
        if (refused->refusal != ChangeRefusal::nothingThere) return {};
        return Effect::run([refuse = dependency<SignalRefusalUseCase>()]() -> Task<> { co_await refuse.execute(); });
    }
    const auto& done = std::get<ChangeOutcome::Done>(action.outcome.value);
    if (!done.lookAt) return {};
    return Effect::run([seek = dependency<SeekUseCase>(), time = *done.lookAt]() -> Task<> { co_await seek.execute(time); });
}

// Every change is sent, even one equal to the last: the lanes follow only what comes back.
auto ClipDragReducer::changing(RecordingChange change, State& state) -> Effect
{
    if (state.gesture) state.lastSent = change;
    return clipDragSending(std::move(change), state.id, EditStep{state.gesture});
}

// The drag's last change once more under its gesture, so the undo step ends where the hand let go.
auto ClipDragReducer::lettingGo(State& state) -> Effect
{
    const auto gesture = std::exchange(state.gesture, std::nullopt);
    const auto last = std::exchange(state.lastSent, std::nullopt);
    if (!gesture || !last) return {};
    return clipDragSending(*last, state.id, EditStep{gesture});
}

} // namespace EditorFeature
