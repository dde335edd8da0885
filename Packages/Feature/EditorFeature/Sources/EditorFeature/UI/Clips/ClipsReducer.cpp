#include "EditorFeature/UI/Clips/ClipsReducer.h"

#include "EditorFeature/Domain/UseCase/AddSoundUseCase.h"
#include "EditorFeature/Domain/UseCase/ChangeRecordingUseCase.h"
#include "EditorFeature/Domain/UseCase/ChooseFileUseCase.h"
#include "EditorFeature/Domain/UseCase/GetPlayheadUseCase.h"
#include "EditorFeature/Domain/UseCase/SeekUseCase.h"
#include "EditorFeature/Domain/UseCase/SignalRefusalUseCase.h"

#include <utility>

namespace EditorFeature {

using AsyncKit::Task;
using StoreKit::dependency;
using StoreKit::Send;
using Clips = ClipsReducer;

namespace {

RecordingChange clipsChange(FoundationKit::Uuid clip, ClipChange change)
{
    return {RecordingChange::Clip{clip, std::move(change)}};
}

Clips::Action clipsPicked(std::optional<EditorSelection> selection, PickWay way)
{
    return Clips::Delegate{Clips::Picked{{std::move(selection), way}}};
}

} // namespace

ClipsReducer::State ClipsReducer::State::make(FoundationKit::Uuid id)
{
    State state;
    state.id = id;
    state.drag = ClipDragReducer::State::make(id);
    return state;
}

StoreKit::Effect<ClipsReducer::Action> ClipsReducer::reduce(State& state, const Action& action) const
{
    return StoreKit::compose(state, action, StoreKit::child(drag_, &State::drag),
                             [this](State& state, const Action& action) { return reduceOwn(state, action); });
}

auto ClipsReducer::reduceOwn(State& state, const Action& action) const -> Effect
{
    if (const auto* view = std::get_if<View>(&action))
        return std::visit([&](const auto& a) { return on(state, a); }, *view);
    if (const auto* internal = std::get_if<Internal>(&action))
        return std::visit([&](const auto& a) { return on(state, a); }, *internal);
    if (const auto* drag = std::get_if<ClipDragReducer::Action>(&action)) {
        const auto* delegate = std::get_if<ClipDragReducer::Delegate>(drag);
        if (!delegate) return {};
        if (const auto* picked = std::get_if<ClipDragReducer::Picked>(delegate))
            return Effect::send(Delegate{Picked{picked->pick}});
        state.volumeHeld = std::get<ClipDragReducer::LineHeld>(*delegate).clip;
        relaid(state);
    }
    return {};
}

// The lane as last laid: two taps before the next lay-out send the same value twice.
auto ClipsReducer::on(State& state, const LaneMuteTapped& action) const -> Effect
{
    const ClipLanePart* lane = state.part.lane(action.lane);
    if (!lane) return {};
    return changing({RecordingChange::LaneMuted{lane->lane, !lane->isMuted}}, state);
}

auto ClipsReducer::on(State&, const RowTapped& action) const -> Effect
{
    return Effect::send(clipsPicked(EditorSelection::clip(action.id), PickWay::pressed));
}

// As the slider gives it: limits belong to the slider and the edit engine, and a clip gone changes nothing there.
auto ClipsReducer::on(State& state, const PanelVolumeChanged& action) const -> Effect
{
    return changing(clipsChange(action.id, {ClipChange::Volume{action.value}}), state);
}

auto ClipsReducer::on(State& state, const PanelMuteTapped& action) const -> Effect
{
    const ClipPart* clip = state.part.clip(action.id);
    if (!clip) return {};
    return changing(clipsChange(clip->id, {ClipChange::Muted{!clip->muted}}), state);
}

auto ClipsReducer::on(State& state, const RemoveTapped& action) const -> Effect
{
    return Effect::run([apply = dependency<ChangeRecordingUseCase>(), id = state.id,
                        clip = action.id](Send<Action> send) -> Task<> {
        const RecordingChange change = clipsChange(clip, {ClipChange::Remove{}});
        const auto outcome = co_await apply.execute(change, id, EditStep::single());
        send(Internal{Removed{clip, outcome}});
    });
}

auto ClipsReducer::on(State& state, const AddTapped&) const -> Effect
{
    return adding(state);
}

// The drag learns part, frame and lanes only here, with the lanes just mapped.
auto ClipsReducer::on(State& state, const Laid& action) const -> Effect
{
    state.part = action.part;
    state.frame = action.frame;
    relaid(state);
    return Effect::send(ClipDragReducer::Action{
        ClipDragReducer::Internal{ClipDragReducer::Laid{state.part, *state.frame, state.tracks.lanes}}});
}

auto ClipsReducer::on(State& state, const Pictured& action) const -> Effect
{
    state.waveforms = action.waveforms;
    relaid(state);
    return {};
}

auto ClipsReducer::on(State&, const Answered& action) const -> Effect
{
    return answering(action.outcome);
}

// A removed clip that was picked is picked no longer; a refused removal keeps the pick.
auto ClipsReducer::on(State& state, const Removed& action) const -> Effect
{
    Effect answered = answering(action.outcome);
    const bool done = std::holds_alternative<ChangeOutcome::Done>(action.outcome.value);
    const bool picked = state.frame && state.frame->selection == EditorSelection::clip(action.clip);
    if (!done || !picked) return answered;
    return Effect::merge(std::move(answered), Effect::send(clipsPicked(std::nullopt, PickWay::pressed)));
}

auto ClipsReducer::on(State& state, const SoundAsked&) const -> Effect
{
    return adding(state);
}

auto ClipsReducer::on(State& state, const AddEnded&) const -> Effect
{
    state.isAdding = false;
    return {};
}

// Equal models notify nobody, so a lay-out that changes nothing about the clips redraws nothing.
void ClipsReducer::relaid(State& state) const
{
    state.section = sectionMapper_.map({state.part, state.frame ? state.frame->selection : std::nullopt});
    if (!state.frame) return;
    // The waveforms go into the input and back, rather than copying every clip's peaks each time.
    ClipsTrackInput input{state.part, *state.frame, std::move(state.waveforms), state.volumeHeld};
    state.tracks = trackMapper_.map(input);
    state.waveforms = std::move(input.waveforms);
}

// Section changes are each their own: the edit engine joins a quick run of them into one undo step.
auto ClipsReducer::changing(RecordingChange change, const State& state) -> Effect
{
    return Effect::run([apply = dependency<ChangeRecordingUseCase>(), change = std::move(change),
                        id = state.id](Send<Action> send) -> Task<> {
        const auto outcome = co_await apply.execute(change, id, EditStep::single());
        send(Internal{Answered{outcome}});
    });
}

// One flow at a time. A cancelled chooser ends it quietly; otherwise the sound goes in at the playhead.
auto ClipsReducer::adding(State& state) -> Effect
{
    if (state.isAdding) return {};
    state.isAdding = true;
    return Effect::run([choose = dependency<ChooseFileUseCase>(), playhead = dependency<GetPlayheadUseCase>(),
                        add = dependency<AddSoundUseCase>(), id = state.id](Send<Action> send) -> Task<> {
        const auto file = co_await choose.execute(PickedFileKind::sound);
        if (!file) {
            send(Internal{AddEnded{}});
            co_return;
        }
        const PlayheadMoment moment = co_await playhead.execute();
        const auto outcome = co_await add.execute(*file, id, moment.time);
        send(Internal{Answered{outcome}});
        send(Internal{AddEnded{}});
    });
}

// Only a recording that is gone sounds; a placed clip is the timeline's to pick.
auto ClipsReducer::answering(const ChangeOutcome& outcome) -> Effect
{
    if (const auto* refused = std::get_if<ChangeOutcome::Refused>(&outcome.value)) {
        if (refused->refusal != ChangeRefusal::nothingThere) return {};
        return Effect::run([refuse = dependency<SignalRefusalUseCase>()]() -> Task<> { co_await refuse.execute(); });
    }
    const auto& done = std::get<ChangeOutcome::Done>(outcome.value);
    Effect seeking;
    if (done.lookAt)
        seeking = Effect::run([seek = dependency<SeekUseCase>(), time = *done.lookAt]() -> Task<> { co_await seek.execute(time); });
    if (!done.placed) return seeking;
    return Effect::merge(std::move(seeking), Effect::send(Delegate{PlacedReport{*done.placed}}));
}

} // namespace EditorFeature
