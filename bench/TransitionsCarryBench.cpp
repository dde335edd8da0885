// The transitions reducer in a real store on a two-hour take cut into 500 pieces, 250 cuts with a transition,
// tracks 1,200 points wide: (a) a carry of 600 pointer moves across the row, (b) 600 lays with only a new
// selection. For each, one step through the store (reduce and remap together) and the remap alone, as shares
// of a 60 Hz frame, and how many moves left the view unchanged. Goals: both store steps below 0.05.
// Usage: TransitionsCarryBench [rounds, default 3]: the best round counts.

#include "BenchGoals.h"

#include <EditorFeature/Domain/UseCase/ChangeRecordingUseCase.h>
#include <EditorFeature/UI/Transitions/TransitionsReducer.h>

#include <StoreKit/Store.h>

#include <QCoreApplication>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>

using namespace EditorFeature;
using TR = TransitionsReducer;
using Carry = TransitionCarryReducer;

namespace {

constexpr double twoHours = 7200;
constexpr int pieceCount = 500;
constexpr int steps = 600;
constexpr double frameBudget = 1.0 / 60;

// Splits the index into a low and a high byte, so ids stay distinct past 255: 300 gives 44 and 1.
FoundationKit::Uuid cutId(int i)
{
    return FoundationKit::Uuid{{static_cast<std::uint8_t>(i % 256), static_cast<std::uint8_t>(i / 256), 0x7C}};
}

EditedRecording twoHourRecording()
{
    EditedRecording recording;
    recording.duration = twoHours;
    // 7200 / 500 makes each source slot 14.4 s long.
    const double step = twoHours / pieceCount;
    double at = 0;
    for (int i = 0; i < pieceCount; ++i) {
        ReelPiece piece;
        // Every piece but the first starts 1.4 s into its slot, which is the stretch its cut
        // leaves out: piece 1 runs from 15.8 to 28.8 and lasts 13 s.
        piece.from = i * step + (i == 0 ? 0 : 1.4);
        piece.to = (i + 1) * step;
        piece.at = at;
        if (i > 0) {
            // The piece and its cut mark carry the same id, so both must come from cutId with the
            // same index.
            piece.cutBefore = cutId(i);
            CutMark cut{cutId(i), i * step, piece.from, std::nullopt};
            // Odd indices from 1 to 499 give the 250 transitions.
            if (i % 2 == 1) {
                cut.transition = TransitionLook{TransitionKind::dissolve, 0.5, TransitionCurve::snappy,
                                                TransitionDirection::left, true};
                // The look and its length are held twice, on the cut and on the piece; change both
                // together, or the reel and the cut list disagree.
                piece.transition = cut.transition;
                piece.transitionLength = 0.5;
            }
            recording.cuts.push_back(cut);
        }
        // Counts only what is kept, so it falls behind the source time: piece 2 starts at 27.4
        // here, though its slot begins at 28.8.
        at += piece.to - piece.from;
        recording.reel.pieces.push_back(piece);
    }
    return recording;
}

double seconds(std::chrono::steady_clock::time_point since)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // Text that is not a number reads as 0 and is raised to one round.
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    const EditedRecording recording = twoHourRecording();
    const TransitionsPart part = TransitionsPartMapper{}.map(recording);
    TrackFrameInput laying;
    laying.reel = recording.reel;
    laying.duration = twoHours;
    laying.fps = 60;
    laying.width = 1200;
    const TrackFrame frame = TrackFrameMapper().map(laying);

    double bestMove = 1e9, bestLay = 1e9, bestRemap = 1e9;
    int unchanged = 0;
    for (int r = 0; r < rounds; ++r) {
        // The let-go takes the transition off; the edit itself is not what is timed.
        StoreKit::Store<TR> store(TR::State::make(FoundationKit::Uuid::random()), TR{}, [](StoreKit::DependencyValues& values) {
            // Answers at once and leaves the recording alone, so part and frame stay valid for the
            // lays that follow and for the next round.
            values.set(ChangeRecordingUseCase{[](RecordingChange, FoundationKit::Uuid, EditStep) -> AsyncKit::Task<ChangeOutcome> {
                co_return ChangeOutcome::done();
            }});
        });
        store.send(TR::Internal{TR::Laid{part, frame}});
        // The pointer's height of 120 in the carry below lies within this ground, which is as wide
        // as the laid tracks.
        store.send(TR::Action(std::in_place_type<Carry::Action>, Carry::View{Carry::GroundMeasured{{0, 100, 1200, 48}}}));
        const FoundationKit::Uuid lifted = part.joins[0].cut;
        int same = 0;
        auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < steps; ++i) {
            // The copy and the comparison after the send fall inside the timed span, so the figure
            // for a move includes them.
            const TransitionsViewModel before = store.state().view;
            // Runs from 30 to 1168.1 over the 600 steps, staying within the 1,200 points.
            const double x = 30 + i * 1.9;
            store.send(TR::Action(std::in_place_type<Carry::Action>,
                                  Carry::View{Carry::BlockDragged{lifted, {x, 120}, {x - 30 + 5, 0}}}));
            if (store.state().view == before) ++same;
        }
        bestMove = std::min(bestMove, seconds(start) / steps);
        // Overwritten each round, so the count printed at the end is the last round's, not the
        // best round's.
        unchanged = same;
        // Ends the carry before the lays are timed, and after the move's time has been taken.
        store.send(TR::Action(std::in_place_type<Carry::Action>, Carry::View{Carry::LetGo{}}));

        start = std::chrono::steady_clock::now();
        for (int i = 0; i < steps; ++i) {
            TrackFrame picked = frame;
            // Going two joins on each time, wrapped at the end of the list, gives every lay a
            // selection other than the one before.
            picked.selection = EditorSelection::transition(part.joins[(i * 2) % part.joins.size()].cut);
            store.send(TR::Internal{TR::Laid{part, picked}});
        }
        bestLay = std::min(bestLay, seconds(start) / steps);

        const TransitionsViewModelMapper mapper;
        // Built once outside the clock; it needs at least three joins, and a look on the first,
        // which is dereferenced.
        TransitionsInput input{part, frame, CarriedTransition{*part.joins[0].look, lifted, {400, 120}, part.joins[2].cut},
                               std::nullopt, std::nullopt, false, false};
        start = std::chrono::steady_clock::now();
        // Summing the targets uses each result, so the mapping cannot be dropped as dead work.
        std::size_t kept = 0;
        for (int i = 0; i < steps; ++i) {
            // A new x for every call, 400 to 999, keeps the inputs from repeating.
            input.carried->at.x = 400 + i;
            kept += mapper.map(input).targets.size();
        }
        bestRemap = std::min(bestRemap, seconds(start) / steps);
        if (kept == 0) std::printf("no targets\n");
    }
    std::printf("a carry's move through the store: %.1f us, %.4f of a 60 Hz frame (goal below 0.05)\n", bestMove * 1e6,
                bestMove / frameBudget);
    std::printf("a lay with a new selection through the store: %.1f us, %.4f of a 60 Hz frame (goal below 0.05)\n",
                bestLay * 1e6, bestLay / frameBudget);
    std::printf("the remap alone: %.1f us, %.4f of a 60 Hz frame\n", bestRemap * 1e6, bestRemap / frameBudget);
    std::printf("moves that left the view unchanged: %d of %d\n", unchanged, steps);
    BenchGoals goals("TransitionsCarryBench");
    // A frame is about 16,667 us, so 0.05 allows some 833 us a step. The remap alone is printed
    // for comparison and has no goal.
    goals.atMost("a carry's move through the store, of a 60 Hz frame", bestMove / frameBudget, 0.05);
    goals.atMost("a lay with a new selection through the store, of a 60 Hz frame", bestLay / frameBudget, 0.05);
    return goals.end();
}
