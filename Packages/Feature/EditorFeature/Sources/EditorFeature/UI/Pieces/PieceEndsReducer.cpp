/*
 * Turns the dragging of a piece's start or end into changes of the recording. The first drag event
 * only takes hold and stores the grip, a gesture id and the cut opened beside it; each later one
 * works out a place, snapped or not, and sends a move under that gesture. Letting go either joins
 * the cut or sends the last move again, then clears the gesture. Nothing happens until a frame has
 * been laid, since it maps between x and time. Outcomes come back as actions and may lead to a
 * seek or a refusal signal.
 */
#include "EditorFeature/UI/Pieces/PieceEndsReducer.h"

#include "EditorFeature/Domain/UseCase/ChangeRecordingUseCase.h"
#include "EditorFeature/Domain/UseCase/SeekUseCase.h"
#include "EditorFeature/Domain/UseCase/SignalRefusalUseCase.h"

#include <cmath>
#include <utility>

namespace EditorFeature {

using AsyncKit::Task;
using StoreKit::dependency;
using StoreKit::Send;

namespace {

// Measured in x, not in seconds, so the pull feels the same at every zoom.
constexpr double pieceSnapReach = 7;
// A gap this short or shorter has nothing to close.
constexpr double pieceClosableGap = 0.05;

} // namespace

StoreKit::Effect<PieceEndsReducer::Action> PieceEndsReducer::reduce(State& state, const Action& action) const
{
    if (const auto* view = std::get_if<View>(&action))
        return std::visit([&](const auto& a) { return on(state, a); }, *view);
    if (const auto* internal = std::get_if<Internal>(&action))
        return std::visit([&](const auto& a) { return on(state, a); }, *internal);
    // Other actions, such as the delegate ones sent from here, change nothing in this reducer.
    return {};
}

auto PieceEndsReducer::on(State& state, const PieceEndDragged& action) const -> Effect
{
    return dragged(state, {action.index, action.starts, action.startX, action.x, false});
}

auto PieceEndsReducer::on(State& state, const PieceEndDraggedBypassingSnap& action) const -> Effect
{
    return dragged(state, {action.index, action.starts, action.startX, action.x, true});
}

auto PieceEndsReducer::dragged(State& state, const Drag& drag) -> Effect
{
    if (!state.frame) return {};
    if (!state.grip) return taking(state, drag);

    const auto& frame = *state.frame;
    const auto& pieces = frame.reel.pieces;
    const auto& plain = frame.plain;
    const int count = static_cast<int>(pieces.size());
    const int i = drag.index;
    // Keeps the end at the distance from the pointer it had when taken: an end at 100 gripped at
    // 103 has a hold of 3, so a pointer at 120 puts it at 117.
    const double p = drag.x - state.grip->hold;
    std::optional<FoundationKit::Uuid> closing;
    std::optional<double> snapped;

    // The index is checked on each move, because a new frame with other pieces may be laid during
    // the drag.
    if (!drag.bypassesSnap && state.opened && i >= 0 && i < count) {
        const auto& piece = pieces[std::size_t(i)];
        if (drag.starts && i > 0 && piece.from - pieces[std::size_t(i) - 1].to > pieceClosableGap) {
            const double a = plain.x(pieces[std::size_t(i) - 1].to);
            const double b = plain.x(piece.from);
            // Snaps only when the end has moved into the gap and the gap is wider than 1 on
            // screen. With a = 100 and b = 140, p = 105 snaps to 100 and marks the cut for
            // closing, while p = 110 is out of reach.
            if (b - a > 1 && p < b && std::abs(p - a) <= pieceSnapReach) snapped = a;
        } else if (!drag.starts && i + 1 < count && pieces[std::size_t(i) + 1].from - piece.to > pieceClosableGap) {
            const double a = plain.x(piece.to);
            const double b = plain.x(pieces[std::size_t(i) + 1].from);
            if (b - a > 1 && p > a && std::abs(p - b) <= pieceSnapReach) snapped = b;
        }
        if (snapped) closing = state.opened->cut;
    }

    // A closing snap goes before the playhead and the clicks, which are not even considered then.
    if (!snapped && !drag.bypassesSnap) {
        double best = pieceSnapReach;
        // Of equally near candidates the later wins.
        const auto consider = [&](double candidate) {
            const double distance = std::abs(candidate - p);
            if (distance <= best) {
                best = distance;
                snapped = candidate;
            }
        };
        // Offered before the clicks, so with p = 100, a playhead at 96 and a click at 104, the
        // click wins.
        if (state.snapPlayhead) consider(plain.x(*state.snapPlayhead));
        for (const double click : state.snapClicks)
            if (frame.reel.index(click)) consider(plain.x(click));
    }

    // Both are written on every move, also with nothing, so dragging away from a closing snap
    // takes back the join.
    state.snapGuideX = snapped;
    state.closingCut = closing;
    const RecordingChange change{RecordingChange::MovePieceEnd{i, drag.starts, plain.time(snapped.value_or(p))}};
    return changing(change, state);
}

// The first event only takes hold: it picks the piece and opens the cut beside the end.
auto PieceEndsReducer::taking(State& state, const Drag& drag) -> Effect
{
    const auto& frame = *state.frame;
    const auto& pieces = frame.reel.pieces;
    const int i = drag.index;
    // Returning before the grip is set leaves the next drag event to try again.
    if (i < 0 || i >= static_cast<int>(pieces.size()) || !(frame.width > 0)) return {};
    const auto& piece = pieces[std::size_t(i)];
    const double end = drag.starts ? piece.from : piece.to;
    // The hold is measured from where the end is drawn now, before the cut opens.
    state.grip = PieceGrip{i, drag.starts, drag.startX - frame.drawn.x(end)};
    state.gesture = dependency<StoreKit::UuidGenerator>()();

    std::optional<FoundationKit::Uuid> cut;
    // A cut belongs to the piece after it: a start uses its own piece's, an end the next piece's.
    // The last piece's end has none, so nothing opens.
    if (drag.starts) cut = piece.cutBefore;
    else if (std::size_t(i) + 1 < pieces.size()) cut = pieces[std::size_t(i) + 1].cutBefore;
    if (cut) {
        // With this pace and offset the gripped piece keeps its place while the cut's stretch opens beside it.
        const double pace = frame.plain.pointsPerSecond();
        // Opening the stretch before a piece would push it right by the gap's width, so the offset
        // grows by as much: 2 seconds at 30 points each give 60. An end needs no shift, as the
        // stretch opens after it.
        const double shift = drag.starts && i > 0 ? (piece.from - pieces[std::size_t(i) - 1].to) * pace : 0;
        state.opened = OpenedCut{*cut, pace, frame.plain.offset + shift};
    } else {
        state.opened.reset();
    }

    auto pick = Effect::send(Delegate{Picked{
        {state.isCut ? std::optional(EditorSelection::piece(i)) : std::nullopt, PickWay::pressed}}});
    if (!state.opened) return pick;
    return Effect::concatenate(std::move(pick), Effect::send(Delegate{OpenedChanged{}}));
}

auto PieceEndsReducer::changing(const RecordingChange& change, State& state) -> Effect
{
    // Remembered only during a gesture, for `finished` to send again.
    if (state.gesture) state.lastSent = change;
    // Everything is captured by value, since the effect must not refer to the state passed to this
    // call.
    return Effect::run([apply = dependency<ChangeRecordingUseCase>(), change, id = state.id,
                        step = EditStep{state.gesture}](Send<Action> send) -> Task<> {
        const auto outcome = co_await apply.execute(change, id, step);
        send(Internal{Answered{outcome}});
    });
}

// Let go on a closing snap joins the cut as a step of its own, and the last move is not sent again.
auto PieceEndsReducer::on(State& state, const PieceEndLetGo&) const -> Effect
{
    state.grip.reset();
    state.snapPlayhead.reset();
    state.snapGuideX.reset();
    // Read and cleared at once, so a closing cut cannot carry over into the next drag.
    const auto closing = std::exchange(state.closingCut, std::nullopt);
    Effect opened;
    if (state.opened) {
        state.opened.reset();
        opened = Effect::send(Delegate{OpenedChanged{}});
    }
    if (!closing) return Effect::concatenate(std::move(opened), finished(state));

    // Dropped without sending the last move, so the join does not run under the drag's gesture.
    state.gesture.reset();
    state.lastSent.reset();
    auto unpick = Effect::send(Delegate{Picked{{std::nullopt, PickWay::pressed}}});
    auto join = Effect::run([apply = dependency<ChangeRecordingUseCase>(), cut = *closing,
                             id = state.id](Send<Action> send) -> Task<> {
        const RecordingChange change{RecordingChange::Join{cut}};
        const auto outcome = co_await apply.execute(change, id, EditStep::single());
        send(Internal{Answered{outcome}});
    });
    // The steps are chained in order: the opened cut is reported closed and the pick is cleared
    // before the join runs.
    return Effect::concatenate(Effect::concatenate(std::move(opened), std::move(unpick)), std::move(join));
}

// The last move once more under the gesture, so the step ends where the end was let go.
auto PieceEndsReducer::finished(State& state) -> Effect
{
    Effect effect;
    // Has to come before the resets, because `changing` reads the gesture for its step. A grip
    // that never moved has nothing to send, and the effect stays empty.
    if (state.lastSent) effect = changing(*state.lastSent, state);
    state.gesture.reset();
    state.lastSent.reset();
    return effect;
}

auto PieceEndsReducer::on(State& state, const Laid& action) const -> Effect
{
    // Grip and opened cut are left alone, so a drag goes on over the new frame.
    state.isCut = action.isCut;
    state.frame = action.frame;
    return {};
}

auto PieceEndsReducer::on(State& state, const SnapPlayheadCaptured& action) const -> Effect
{
    // Lasts until the end is let go, whereas the clicks stay until they are replaced.
    state.snapPlayhead = action.time;
    return {};
}

auto PieceEndsReducer::on(State& state, const SnapClicksUpdated& action) const -> Effect
{
    state.snapClicks = action.times;
    return {};
}

auto PieceEndsReducer::on(State&, const Answered& action) const -> Effect
{
    if (const auto* done = std::get_if<ChangeOutcome::Done>(&action.outcome.value)) {
        // A change that names no place to look at leaves the playhead where it is.
        if (!done->lookAt) return {};
        return Effect::run([seek = dependency<SeekUseCase>(), t = *done->lookAt]() -> Task<> { co_await seek.execute(t); });
    }
    // Only this refusal is signalled; the others end here silently.
    if (std::get<ChangeOutcome::Refused>(action.outcome.value).refusal != ChangeRefusal::nothingThere) return {};
    return Effect::run([refuse = dependency<SignalRefusalUseCase>()]() -> Task<> { co_await refuse.execute(); });
}

} // namespace EditorFeature
