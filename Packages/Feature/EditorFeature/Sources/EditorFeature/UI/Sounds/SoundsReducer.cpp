#include "EditorFeature/UI/Sounds/SoundsReducer.h"

#include "EditorFeature/Domain/UseCase/ChangeRecordingUseCase.h"
#include "EditorFeature/Domain/UseCase/SeekUseCase.h"
#include "EditorFeature/Domain/UseCase/SignalRefusalUseCase.h"
#include "EditorFeature/UI/Sounds/SoundLevels.h"

#include <cmath>
#include <utility>
#include <vector>

namespace EditorFeature {

using AsyncKit::Task;
using StoreKit::dependency;
using StoreKit::Send;
using Sounds = SoundsReducer;

namespace {

Sounds::Action soundsPicked(OwnSoundKind kind, FoundationKit::Uuid part)
{
    return Sounds::Delegate{Sounds::Picked{{EditorSelection::sound(kind, part), PickWay::pressed}}};
}

StoreKit::Effect<Sounds::Action> soundsSeeking(double time)
{
    return StoreKit::Effect<Sounds::Action>::run([seek = dependency<SeekUseCase>(), time]() -> Task<> {
        co_await seek.execute(time);
    });
}

StoreKit::Effect<Sounds::Action> soundsSending(RecordingChange change, FoundationKit::Uuid recording, EditStep step)
{
    return StoreKit::Effect<Sounds::Action>::run([apply = dependency<ChangeRecordingUseCase>(), change = std::move(change),
                                                  recording, step](Send<Sounds::Action> send) -> Task<> {
        const auto outcome = co_await apply.execute(change, recording, step);
        send(Sounds::Internal{Sounds::Answered{outcome}});
    });
}

RecordingChange soundsChange(OwnSoundKind kind, OwnSoundChange change)
{
    return {RecordingChange::OwnSound{kind, std::move(change)}};
}

} // namespace

SoundsReducer::State SoundsReducer::State::make(FoundationKit::Uuid id)
{
    State state;
    state.id = id;
    return state;
}

StoreKit::Effect<SoundsReducer::Action> SoundsReducer::reduce(State& state, const Action& action) const
{
    return std::visit([&](const auto& group) { return reduce(state, group); }, action);
}

auto SoundsReducer::reduce(State& state, const View& action) const -> Effect
{
    return std::visit([&](const auto& a) { return on(state, a); }, action);
}

auto SoundsReducer::reduce(State& state, const Internal& action) const -> Effect
{
    return std::visit([&](const auto& a) { return on(state, a); }, action);
}

// The first event of a press picks the part; every event moves the playhead to the time under the pointer.
auto SoundsReducer::on(State& state, const PartPressed& action) const -> Effect
{
    if (!state.frame) return {};
    const double time = state.frame->drawn.time(action.x);
    if (!action.isPress) return soundsSeeking(time);
    return Effect::merge(Effect::send(soundsPicked(action.kind, action.part)), soundsSeeking(time));
}

// The first event grips the edge the track shows and sends nothing; later events place that edge at the
// pointer less the hold, whatever part they name, converted with the frame laid last.
auto SoundsReducer::on(State& state, const PartEndDragged& action) const -> Effect
{
    if (!state.grip) {
        const SoundLaneViewModel* lane = state.tracks.lane(action.kind);
        const SoundBlockViewModel* block = lane ? lane->block(action.part) : nullptr;
        if (!block) return {};
        const double edge = block->x + (action.starts ? 0 : block->width);
        state.grip = SoundGrip{action.kind, action.part, action.starts, action.startX - edge};
        state.gesture = dependency<StoreKit::UuidGenerator>()();
        return Effect::send(soundsPicked(action.kind, action.part));
    }
    if (!state.frame) return {};
    const SoundGrip grip = *state.grip;
    const double to = state.frame->drawn.time(action.x - grip.hold);
    return changing(soundsChange(grip.kind, {OwnSoundChange::MovePartEnd{grip.part, grip.starts, to}}), state);
}

// The first event holds the part, moved or not; only a drag past the slack sends.
auto SoundsReducer::on(State& state, const PartVolumeDragged& action) const -> Effect
{
    if (!state.volumeHeld) {
        state.volumeHeld = SoundPartKey{action.kind, action.part};
        state.gesture = dependency<StoreKit::UuidGenerator>()();
        relaid(state);
    }
    if (!(std::abs(action.dy) > SoundLevels::dragSlack)) return {};
    const double volume = SoundLevels::volumeAt(action.y);
    return changing(soundsChange(action.kind, {OwnSoundChange::PartVolume{action.part, volume}}), state);
}

auto SoundsReducer::on(State& state, const TrackMuteTapped& action) const -> Effect
{
    return muting(action.kind, state);
}

auto SoundsReducer::on(State& state, const PanelMuteTapped& action) const -> Effect
{
    return muting(action.kind, state);
}

// As the slider gives it: limits and steps belong to the slider and the edit engine.
auto SoundsReducer::on(State& state, const PanelVolumeChanged& action) const -> Effect
{
    return changing(soundsChange(action.kind, {OwnSoundChange::Volume{action.value}}), state);
}

auto SoundsReducer::on(State& state, const PartEndLetGo&) const -> Effect
{
    state.grip.reset();
    return lettingGo(state);
}

auto SoundsReducer::on(State& state, const PartVolumeLetGo&) const -> Effect
{
    state.volumeHeld.reset();
    relaid(state);
    return lettingGo(state);
}

// A lay-out during a drag leaves the drag as it is.
auto SoundsReducer::on(State& state, const Laid& action) const -> Effect
{
    state.part = action.part;
    state.frame = action.frame;
    relaid(state);
    return {};
}

auto SoundsReducer::on(State& state, const Pictured& action) const -> Effect
{
    state.waveforms = action.waveforms;
    relaid(state);
    return {};
}

// Only a recording that is gone sounds; the other refusals pass silently and nothing is rolled back.
auto SoundsReducer::on(State&, const Answered& action) const -> Effect
{
    if (const auto* refused = std::get_if<ChangeOutcome::Refused>(&action.outcome.value)) {
        if (refused->refusal != ChangeRefusal::nothingThere) return {};
        return Effect::run([refuse = dependency<SignalRefusalUseCase>()]() -> Task<> { co_await refuse.execute(); });
    }
    const auto& done = std::get<ChangeOutcome::Done>(action.outcome.value);
    if (!done.lookAt) return {};
    return soundsSeeking(*done.lookAt);
}

// Every change is sent, even one equal to the last: the lanes follow only what comes back.
auto SoundsReducer::changing(RecordingChange change, State& state) -> Effect
{
    if (state.gesture) state.lastSent = change;
    return soundsSending(std::move(change), state.id, EditStep{state.gesture});
}

// The drag's last change once more under its gesture, so the undo step ends where the hand let go; a drag that
// never sent ends without a send.
auto SoundsReducer::lettingGo(State& state) -> Effect
{
    const auto gesture = std::exchange(state.gesture, std::nullopt);
    const auto last = std::exchange(state.lastSent, std::nullopt);
    if (!gesture || !last) return {};
    return soundsSending(*last, state.id, EditStep{gesture});
}

// The opposite of what was last laid: two taps before the next lay-out send the same value twice.
auto SoundsReducer::muting(OwnSoundKind kind, State& state) -> Effect
{
    const OwnSoundPart* lane = state.part.lane(kind);
    if (!lane) return {};
    return changing(soundsChange(kind, {OwnSoundChange::Muted{!lane->muted}}), state);
}

// Equal models notify nobody, so a lay-out that changes nothing about the sounds redraws nothing.
void SoundsReducer::relaid(State& state) const
{
    state.names = nameMapper_.map(state.part);
    state.section = sectionMapper_.map(state.part);
    if (!state.frame) return;
    // The waveforms go into the input and back, rather than copying a recording's worth of peaks each time.
    SoundsTrackInput input{state.part, *state.frame, std::move(state.waveforms), state.volumeHeld};
    state.tracks = trackMapper_.map(input);
    state.waveforms = std::move(input.waveforms);
}

} // namespace EditorFeature
