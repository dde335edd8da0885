/*
 * Turns pointer reports, taps and lay-outs into state changes and effects for angle pieces. A drag
 * stores a grip and a fresh gesture id, sends its changes through changing(), and on release
 * clears both and repeats the last change through lettingGo(). The piece menu's edits go through
 * menu(), which asks for the playhead first. Results come back as Answered or MenuAnswered. Laid
 * has to bring the tracks before a drag can find its piece, and the frame before an x can become a
 * time.
 */
#include "EditorFeature/UI/Angles/AnglePieceDragReducer.h"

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
using Drag = AnglePieceDragReducer;

namespace {

// An empty selection is a valid pick here: it clears what was picked.
Drag::Action anglePieceDragPicked(std::optional<EditorSelection> selection)
{
    return Drag::Delegate{Drag::Picked{{std::move(selection), PickWay::pressed}}};
}

StoreKit::Effect<Drag::Action> anglePieceDragSeeking(double time)
{
    return StoreKit::Effect<Drag::Action>::run([seek = dependency<SeekUseCase>(), time]() -> Task<> {
        co_await seek.execute(time);
    });
}

// Gives null when no track holds the piece. The pointer leads into state.tracks, so it must not be
// kept past the next Laid, which replaces them.
const AnglePieceViewModel* anglePieceDragFound(const Drag::State& state, const FoundationKit::Uuid& piece)
{
    for (const AngleTrackViewModel& track : state.tracks)
        for (const AnglePieceViewModel& model : track.pieces)
            if (model.id == piece) return &model;
    return nullptr;
}

} // namespace

AnglePieceDragReducer::State AnglePieceDragReducer::State::make(FoundationKit::Uuid id)
{
    State state;
    state.id = id;
    return state;
}

// The visited type chooses the on() overload. Delegate actions match neither branch and have no
// effect here, since they are meant for whoever listens to this reducer.
StoreKit::Effect<AnglePieceDragReducer::Action> AnglePieceDragReducer::reduce(State& state, const Action& action) const
{
    if (const auto* view = std::get_if<View>(&action))
        return std::visit([&](const auto& a) { return on(state, a); }, *view);
    if (const auto* internal = std::get_if<Internal>(&action))
        return std::visit([&](const auto& a) { return on(state, a); }, *internal);
    return {};
}

// Within the first few points the playhead follows the pointer, and only a press that has not moved picks.
auto AnglePieceDragReducer::on(State& state, const PieceBodyDragged& action) const -> Effect
{
    if (!state.frame) return {};
    const TimeScale& scale = state.frame->drawn;
    // Once the grip is held the threshold no longer counts, so a piece can be dragged back to
    // within 3 points of its start. With the left edge drawn at 100 and a drag begun at 130, hold
    // is 30; a pointer at 150 puts the edge at 120.
    if (state.bodyGrip) {
        return changing({RecordingChange::MoveAnglePiece{state.bodyGrip->piece, scale.time(action.x - state.bodyGrip->hold)}},
                        state);
    }
    const double d = std::abs(action.x - action.startX);
    // Exactly 3 points still seeks: from 100, a pointer at 103 moves the playhead and one at 103.5
    // starts moving the piece.
    if (d <= moveThreshold) {
        Effect seeking = anglePieceDragSeeking(scale.time(action.x));
        // The small tolerance stands for "not moved": the press itself reports x equal to startX,
        // so it both picks and seeks.
        if (d >= 0.001) return seeking;
        return Effect::merge(Effect::send(anglePieceDragPicked(EditorSelection::angle(action.piece))), std::move(seeking));
    }
    const AnglePieceViewModel* found = anglePieceDragFound(state, action.piece);
    // The piece may have left the tracks since the press; no grip or gesture is set then, so the
    // next report looks again.
    if (!found) return {};
    state.bodyGrip = AngleBodyGrip{action.piece, action.startX - found->x};
    // Set before changing() runs, which reads the gesture for the undo step and to decide whether
    // to remember the change.
    state.gesture = dependency<StoreKit::UuidGenerator>()();
    const double to = scale.time(action.x - state.bodyGrip->hold);
    // Picks here as well, so that a drag whose first report is already past the threshold still
    // selects its piece.
    return Effect::merge(Effect::send(anglePieceDragPicked(EditorSelection::angle(action.piece))),
                         changing({RecordingChange::MoveAnglePiece{action.piece, to}}, state));
}

// The first report takes the grip and picks; it needs no lay-out and sends no change.
auto AnglePieceDragReducer::on(State& state, const PieceEndDragged& action) const -> Effect
{
    if (!state.grip) {
        const AnglePieceViewModel* found = anglePieceDragFound(state, action.piece);
        if (!found) return {};
        // For a piece at x 100 and 50 wide, the far end is at 150. A drag begun at 147 holds -3,
        // so a pointer at 160 later puts that end at 163 without a jump.
        const double end = action.starts ? found->x : found->x + found->width;
        state.grip = AngleGrip{action.piece, action.starts, action.startX - end};
        state.gesture = dependency<StoreKit::UuidGenerator>()();
        return Effect::send(anglePieceDragPicked(EditorSelection::angle(action.piece)));
    }
    if (!state.frame) return {};
    // The stored grip decides which piece and end move; later reports supply only the pointer's x.
    const AngleGrip grip = *state.grip;
    return changing({RecordingChange::MoveAnglePieceEnd{grip.piece, grip.starts, state.frame->drawn.time(action.x - grip.hold)}},
                    state);
}

auto AnglePieceDragReducer::on(State& state, const SlideTapped& action) const -> Effect
{
    // Shares changing() with the drags, so its answer comes back as Answered and may move the
    // playhead. Outside a drag there is no gesture, and nothing is kept to repeat.
    return changing({RecordingChange::SlideAngle{action.file, seconds(action.step, state.fps)}}, state);
}

auto AnglePieceDragReducer::on(State& state, const CutHereTapped& action) const -> Effect
{
    return menu(state, [piece = action.piece](double time) { return RecordingChange{RecordingChange::SplitAnglePiece{piece, time}}; });
}

// Giving back the picked piece clears the pick as well.
auto AnglePieceDragReducer::on(State& state, const ShowRecordingHereTapped& action) const -> Effect
{
    Effect removing = menu(state, [piece = action.piece](double) { return RecordingChange{RecordingChange::RemoveAnglePiece{piece}}; });
    // Another selection is left alone, and without a frame the current selection is unknown, so
    // only the removal is sent.
    if (!state.frame || state.frame->selection != EditorSelection::angle(action.piece)) return removing;
    return Effect::merge(Effect::send(anglePieceDragPicked(std::nullopt)), std::move(removing));
}

auto AnglePieceDragReducer::on(State& state, const PieceBodyLetGo&) const -> Effect
{
    state.bodyGrip.reset();
    return lettingGo(state);
}

auto AnglePieceDragReducer::on(State& state, const PieceEndLetGo&) const -> Effect
{
    state.grip.reset();
    return lettingGo(state);
}

// A drag under way keeps its hold: later reports land where the pointer is on the new scale.
auto AnglePieceDragReducer::on(State& state, const Laid& action) const -> Effect
{
    // Frame and tracks are replaced together, so that drawn edges and the scale that turns x into
    // time belong to the same lay-out.
    state.fps = action.fps;
    state.frame = action.frame;
    state.tracks = action.tracks;
    return {};
}

// Only a refusal for nothing there sounds; the others pass silently.
auto AnglePieceDragReducer::on(State&, const Answered& action) const -> Effect
{
    if (const auto* refused = std::get_if<ChangeOutcome::Refused>(&action.outcome.value)) {
        if (refused->refusal != ChangeRefusal::nothingThere) return {};
        return Effect::run([refuse = dependency<SignalRefusalUseCase>()]() -> Task<> { co_await refuse.execute(); });
    }
    // An outcome that is not a refusal must be Done here, as std::get throws on any other
    // alternative.
    const auto& done = std::get<ChangeOutcome::Done>(action.outcome.value);
    if (!done.lookAt) return {};
    return anglePieceDragSeeking(*done.lookAt);
}

// The menu's answers end here: unlike Answered, they neither sound a refusal nor seek.
auto AnglePieceDragReducer::on(State&, const MenuAnswered&) const -> Effect
{
    return {};
}

// Every report sends its change, equal or not: the edit engine stores nothing for one that changes nothing.
auto AnglePieceDragReducer::changing(RecordingChange change, State& state) -> Effect
{
    // Copied before the change is moved into the effect below. Only a change under a gesture is
    // kept, so lettingGo() never repeats a one-off edit.
    if (state.gesture) state.lastSent = change;
    return Effect::run([apply = dependency<ChangeRecordingUseCase>(), change = std::move(change), recording = state.id,
                        step = EditStep{state.gesture}](Send<Action> send) -> Task<> {
        const auto outcome = co_await apply.execute(change, recording, step);
        send(Internal{Answered{outcome}});
    });
}

// The last change once more under the drag's gesture, so the undo step ends where the piece was let go.
auto AnglePieceDragReducer::lettingGo(State& state) -> Effect
{
    // Takes both values and clears them in one go, so a second let-go finds nothing to send.
    const auto gesture = std::exchange(state.gesture, std::nullopt);
    const auto last = std::exchange(state.lastSent, std::nullopt);
    // A press on the body has no gesture yet, and a press on an end has a gesture but no change;
    // releasing either sends no edit.
    if (!gesture || !last) return {};
    return Effect::run([apply = dependency<ChangeRecordingUseCase>(), change = *last, recording = state.id,
                        step = EditStep{gesture}](Send<Action> send) -> Task<> {
        const auto outcome = co_await apply.execute(change, recording, step);
        send(Internal{Answered{outcome}});
    });
}

// The maker turns the playhead's time into the change, and gets it only once the playhead has
// answered. The effect captures copies, not the state, because it can outlast the reference passed
// in.
auto AnglePieceDragReducer::menu(const State& state, std::function<RecordingChange(double)> maker) -> Effect
{
    return Effect::run([playhead = dependency<GetPlayheadUseCase>(), apply = dependency<ChangeRecordingUseCase>(),
                        recording = state.id, maker = std::move(maker)](Send<Action> send) -> Task<> {
        const auto moment = co_await playhead.execute();
        const RecordingChange change = maker(moment.time);
        const EditStep step = EditStep::single();
        const auto outcome = co_await apply.execute(change, recording, step);
        send(Internal{MenuAnswered{outcome}});
    });
}

} // namespace EditorFeature
