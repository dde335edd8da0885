// The transitions' two mappers on a two-hour take cut into 500 pieces, 250 of its cuts with a transition,
// tracks 1,200 points wide: (a) the view model of a carry, as each pointer move rebuilds it (a frame laid, a
// transition lifted off a cut and aimed at another, a length badge and open options), (b) the part of the
// recording, as each new recording rebuilds it. Each as a share of a 60 Hz frame.
// Goals: a below 0.02, b below 0.05.
// Usage: TransitionsMapBench [rounds, default 5]: the best round of each counts.

#include "BenchGoals.h"

#include <EditorFeature/UI/Transitions/TransitionsPart.h>
#include <EditorFeature/UI/Transitions/TransitionsViewModel.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>

using namespace EditorFeature;

namespace {

constexpr double twoHours = 7200;
constexpr int pieceCount = 500;
constexpr double frameBudget = 1.0 / 60;

FoundationKit::Uuid cutId(int i)
{
    return FoundationKit::Uuid{{static_cast<std::uint8_t>(i % 256), static_cast<std::uint8_t>(i / 256)}};
}

// Pieces of equal length, each after the first behind a cut that left 1.4 s out; every other cut has a fade.
EditedRecording twoHourRecording()
{
    EditedRecording recording;
    recording.duration = twoHours;
    const double step = twoHours / pieceCount;
    double at = 0;
    for (int i = 0; i < pieceCount; ++i) {
        ReelPiece piece;
        piece.from = i * step + (i == 0 ? 0 : 1.4);
        piece.to = (i + 1) * step;
        piece.at = at;
        if (i > 0) {
            piece.cutBefore = cutId(i);
            CutMark cut{cutId(i), i * step, piece.from, std::nullopt};
            if (i % 2 == 1) {
                cut.transition = TransitionLook{TransitionKind::fade, 0.75, TransitionCurve::smooth,
                                                TransitionDirection::left, false};
                piece.transition = cut.transition;
                piece.transitionLength = 0.75;
            }
            recording.cuts.push_back(cut);
        }
        at += piece.to - piece.from;
        recording.reel.pieces.push_back(piece);
    }
    return recording;
}

template <class Work>
double best(int rounds, int calls, Work work)
{
    double fastest = 1e9;
    for (int r = 0; r < rounds; ++r) {
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < calls; ++i) work(i);
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        fastest = std::min(fastest, took.count() / calls);
    }
    return fastest;
}

} // namespace

int main(int argc, char** argv)
{
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    const EditedRecording recording = twoHourRecording();
    const TransitionsPartMapper partMapper;
    const TransitionsPart part = partMapper.map(recording);

    TrackFrameInput laying;
    laying.reel = recording.reel;
    laying.duration = twoHours;
    laying.fps = 60;
    laying.width = 1200;
    laying.magnified = 4;
    laying.offset = 900;
    const TrackFrame frame = TrackFrameMapper().map(laying);

    TransitionsInput input;
    input.part = part;
    input.frame = frame;
    input.carried = CarriedTransition{*part.joins[0].look, part.joins[0].cut, {400, 60}, part.joins[2].cut};
    input.optionsShown = part.joins[4].cut;
    input.draggingCut = part.joins[6].cut;
    const TransitionsViewModelMapper mapper;

    std::size_t kept = 0;
    const double mapping = best(rounds, 200, [&](int i) {
        input.carried->at.x = 400 + i % 50;
        kept += mapper.map(input).blocks.size();
    });
    const double parting = best(rounds, 200, [&](int) { kept += partMapper.map(recording).joins.size(); });

    std::printf("joins %zu, blocks %zu (checksum %zu)\n", part.joins.size(), mapper.map(input).blocks.size(), kept);
    std::printf("view model of a carry: %.1f us, %.4f of a 60 Hz frame (goal below 0.02)\n", mapping * 1e6,
                mapping / frameBudget);
    std::printf("part of the recording: %.1f us, %.4f of a 60 Hz frame (goal below 0.05)\n", parting * 1e6,
                parting / frameBudget);
    BenchGoals goals("TransitionsMapBench");
    goals.atMost("view model of a carry, of a 60 Hz frame", mapping / frameBudget, 0.02);
    goals.atMost("part of the recording, of a 60 Hz frame", parting / frameBudget, 0.05);
    return goals.end();
}
