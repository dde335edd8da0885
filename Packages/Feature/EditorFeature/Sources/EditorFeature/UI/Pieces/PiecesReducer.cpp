/*
 * Answers the screen row's actions by updating its state and returning effects for whatever
 * reaches outside it. Handlers that touch the track's inputs store them first and then rebuild the
 * track, so the view model follows the state. Edits run as tasks through the change use case and
 * come back as internal actions, which may seek or signal a refusal. Picks are not stored here but
 * sent out as delegate actions.
 */
#include "EditorFeature/UI/Pieces/PiecesReducer.h"

#include "EditorFeature/Domain/UseCase/ChangeRecordingUseCase.h"
#include "EditorFeature/Domain/UseCase/GetPlayheadUseCase.h"
#include "EditorFeature/Domain/UseCase/SeekUseCase.h"
#include "EditorFeature/Domain/UseCase/SignalRefusalUseCase.h"

#include <cmath>
#include <utility>

namespace EditorFeature {

using AsyncKit::Task;
using StoreKit::dependency;
using StoreKit::Send;

PiecesReducer::State PiecesReducer::State::make(FoundationKit::Uuid id)
{
    State state;
    state.id = id;
    // The ends' state carries the same id, so both reducers speak of one recording.
    state.ends.id = id;
    return state;
}

StoreKit::Effect<PiecesReducer::Action> PiecesReducer::reduce(State& state, const Action& action) const
{
    // The ends' reducer works on State::ends, while reduceOwn handles this row's actions and also
    // listens to what the ends report.
    return StoreKit::compose(state, action, StoreKit::child(ends_, &State::ends),
                             [this](State& state, const Action& action) { return reduceOwn(state, action); });
}

auto PiecesReducer::reduceOwn(State& state, const Action& action) const -> Effect
{
    if (const auto* view = std::get_if<View>(&action))
        return std::visit([&](const auto& a) { return on(state, a); }, *view);
    if (const auto* internal = std::get_if<Internal>(&action))
        return std::visit([&](const auto& a) { return on(state, a); }, *internal);
    if (const auto* ends = std::get_if<PieceEndsReducer::Action>(&action)) {
        const auto* delegate = std::get_if<PieceEndsReducer::Delegate>(ends);
        // The ends' view and internal actions are their own business; only their delegates matter
        // here. A pick is wrapped anew as this reducer's Picked, and any other delegate is passed
        // on as OpenedChanged.
        if (!delegate) return {};
        if (const auto* picked = std::get_if<PieceEndsReducer::Picked>(delegate))
            return Effect::send(Delegate{Picked{picked->pick}});
        return Effect::send(Delegate{OpenedChanged{}});
    }
    // This reducer's own delegates end up here: they are for the parent and change nothing in this
    // state.
    return {};
}

// A press on a cut recording picks the piece, on an uncut one clears the pick; a moved press only seeks.
auto PiecesReducer::on(State& state, const PiecePressed& action) const -> Effect
{
    // Until the first Laid there is no frame to turn x into seconds, so the press is dropped.
    if (!state.frame) return {};
    const double time = state.frame->drawn.time(action.x);
    if (!action.isPress) return seeking(time);
    return Effect::concatenate(
        picking(state.part.isCut ? std::optional(EditorSelection::piece(action.piece)) : std::nullopt),
        seeking(time));
}

auto PiecesReducer::on(State& state, const LeaveOutTapped& action) const -> Effect
{
    // Piece and id are copied into the task, since state and action are only references and the
    // task may run after they are gone. The answer returns as LeftOut rather than Answered, so
    // that the pick is cleared only once the piece is really out.
    return Effect::run([apply = dependency<ChangeRecordingUseCase>(), piece = action.piece,
                        id = state.id](Send<Action> send) -> Task<> {
        const RecordingChange change{RecordingChange::RemovePiece{piece}};
        const auto outcome = co_await apply.execute(change, id, EditStep::single());
        send(Internal{LeftOut{outcome}});
    });
}

auto PiecesReducer::on(State& state, const CutMarkTapped& action) const -> Effect
{
    // Set before remap, which hands cutShown to the track's mapper; the other way round the track
    // would still show the old choice.
    state.cutShown = action.cut;
    remap(state);
    return picking(EditorSelection::cut(action.cut));
}

auto PiecesReducer::on(State& state, const JoinTapped& action) const -> Effect
{
    // The options close at once, without waiting for the answer, and the pick is cleared before
    // the change starts.
    state.cutShown.reset();
    remap(state);
    return Effect::concatenate(picking(std::nullopt), changing({RecordingChange::Join{action.cut}}, state.id));
}

// The transition is picked by its cut before the change goes out.
auto PiecesReducer::on(State& state, const QuickTransitionChosen& action) const -> Effect
{
    state.cutShown.reset();
    remap(state);
    return Effect::concatenate(picking(EditorSelection::transition(action.cut)),
                               changing({RecordingChange::PutTransition{action.kind, action.cut, 0}}, state.id));
}

auto PiecesReducer::on(State& state, const RippleTrimTapped& action) const -> Effect
{
    // fromStart is copied into the closure because the change is built only after the playhead has
    // been read, when the action may no longer exist.
    return trimming(state.id, [fromStart = action.fromStart](double t) {
        return RecordingChange{RecordingChange::RippleTrim{fromStart, t}};
    });
}

// A range shorter than 0.05 s is no range; one end not a number neither.
auto PiecesReducer::on(State& state, const RangeDragged& action) const -> Effect
{
    if (!state.frame) return {};
    const double a = state.frame->drawn.time(action.startX);
    const double b = state.frame->drawn.time(action.endX);
    // The drag may run either way: from 8 s back to 5 s gives lower 5 and upper 8. If either end
    // is not a number, both comparisons fail and both values become a, so the difference is 0 or
    // not a number and the test below clears the range.
    const double lower = b < a ? b : a;
    const double upper = a <= b ? b : a;
    if (upper - lower >= 0.05) state.selectedRange = RodeDid::ClosedRange{lower, upper};
    else state.selectedRange.reset();
    remap(state);
    return {};
}

auto PiecesReducer::on(State&, const CutHereTapped&) const -> Effect
{
    return Effect::send(Delegate{CutChosen{}});
}

auto PiecesReducer::on(State& state, const CutOptionsDismissed&) const -> Effect
{
    // Only the options close; no pick is sent, so the cut stays picked.
    state.cutShown.reset();
    remap(state);
    return {};
}

auto PiecesReducer::on(State& state, const RangeCleared&) const -> Effect
{
    state.selectedRange.reset();
    remap(state);
    return {};
}

// The range is gone at once, whatever the answer.
auto PiecesReducer::on(State& state, const CutSelectedRangeTapped&) const -> Effect
{
    // Without this check the dereference below would read an empty optional.
    if (!state.selectedRange) return {};
    // Takes the range out and empties the state in one step, so the remap that follows no longer
    // draws it and a second tap finds nothing to cut.
    const auto range = *std::exchange(state.selectedRange, std::nullopt);
    remap(state);
    return changing({RecordingChange::CutRange{range.lower, range.upper}}, state.id);
}

auto PiecesReducer::on(State& state, const TrimStartTapped&) const -> Effect
{
    return trimming(state.id, [](double t) { return RecordingChange{RecordingChange::TrimStart{t}}; });
}

auto PiecesReducer::on(State& state, const TrimEndTapped&) const -> Effect
{
    return trimming(state.id, [](double t) { return RecordingChange{RecordingChange::TrimEnd{t}}; });
}

auto PiecesReducer::on(State& state, const TrimResetTapped&) const -> Effect
{
    return changing({RecordingChange::TrimReset{}}, state.id);
}

auto PiecesReducer::on(State& state, const Laid& action) const -> Effect
{
    // Part and frame are both in place before remap, so the track is not built from a new part and
    // an old frame. The ends then get what they need of the same layout.
    state.part = action.part;
    state.frame = action.frame;
    remap(state);
    return Effect::send(PieceEndsReducer::Action{
        PieceEndsReducer::Internal{PieceEndsReducer::Laid{action.part.isCut, action.frame}}});
}

auto PiecesReducer::on(State& state, const Pictured& action) const -> Effect
{
    // Pictures may come before the first layout: they are kept, the track stays empty, and the
    // next Laid draws them.
    state.stills = action.stills;
    state.clicks = action.clicks;
    remap(state);
    return Effect::send(
        PieceEndsReducer::Action{PieceEndsReducer::Internal{PieceEndsReducer::SnapClicksUpdated{action.clicks}}});
}

auto PiecesReducer::on(State&, const Answered& action) const -> Effect
{
    return answered(action.outcome);
}

// A piece left out is no longer picked.
auto PiecesReducer::on(State&, const LeftOut& action) const -> Effect
{
    // A refused change leaves the piece where it was, so its pick stays too.
    if (std::holds_alternative<ChangeOutcome::Refused>(action.outcome.value)) return answered(action.outcome);
    return Effect::concatenate(picking(std::nullopt), answered(action.outcome));
}

// Rebuilds the track from everything it depends on. Call it after changing part, frame, stills,
// clicks, cutShown or selectedRange, or the track keeps showing the old values.
void PiecesReducer::remap(State& state) const
{
    if (!state.frame) {
        state.track = PiecesTrackViewModel::empty();
        return;
    }
    state.track = mapper_.map(
        PiecesTrackInput{state.part, *state.frame, state.stills, state.clicks, state.cutShown, state.selectedRange});
}

// Runs one change as a single edit step and sends its outcome back as Answered. The state is not
// touched here: an accepted change shows once the recording is laid again.
auto PiecesReducer::changing(const RecordingChange& change, const FoundationKit::Uuid& id) -> Effect
{
    return Effect::run([apply = dependency<ChangeRecordingUseCase>(), change, id](Send<Action> send) -> Task<> {
        const auto outcome = co_await apply.execute(change, id, EditStep::single());
        send(Internal{Answered{outcome}});
    });
}

// The playhead is read when the task runs, not when the key went down.
auto PiecesReducer::trimming(const FoundationKit::Uuid& id, std::function<RecordingChange(double)> make) -> Effect
{
    return Effect::run([apply = dependency<ChangeRecordingUseCase>(), playhead = dependency<GetPlayheadUseCase>(),
                        make = std::move(make), id](Send<Action> send) -> Task<> {
        // The time must be known before make can build the change; with the playhead at 3.2 s,
        // TrimStart gets 3.2.
        const auto moment = co_await playhead.execute();
        const auto change = make(moment.time);
        const auto outcome = co_await apply.execute(change, id, EditStep::single());
        send(Internal{Answered{outcome}});
    });
}

// Only a recording that is gone sounds; the other refusals say nothing here.
auto PiecesReducer::answered(const ChangeOutcome& outcome) -> Effect
{
    if (const auto* done = std::get_if<ChangeOutcome::Done>(&outcome.value)) {
        // A change done without a moment to look at leaves the playhead alone; otherwise the
        // playhead moves there.
        if (!done->lookAt) return {};
        return seeking(*done->lookAt);
    }
    // Reached only when the outcome is not Done, so std::get relies on Refused being what it holds
    // and would throw on anything else.
    if (std::get<ChangeOutcome::Refused>(outcome.value).refusal != ChangeRefusal::nothingThere) return {};
    return Effect::run([refuse = dependency<SignalRefusalUseCase>()]() -> Task<> { co_await refuse.execute(); });
}

auto PiecesReducer::seeking(double time) -> Effect
{
    return Effect::run([seek = dependency<SeekUseCase>(), time]() -> Task<> { co_await seek.execute(time); });
}

// An empty selection clears the pick. The pick way is pressed in either case.
auto PiecesReducer::picking(std::optional<EditorSelection> selection) -> Effect
{
    return Effect::send(Delegate{Picked{{std::move(selection), PickWay::pressed}}});
}

} // namespace EditorFeature
