// The screen row on a two-hour take: 500 pieces (499 cuts, each leaving 1.4 s out), 240 stills, 2,000 clicks,
// tracks 1,200 points wide. (a) the track's model for one call of its mapper; (b) one step of a piece-end drag
// through its own store, snapping against the playhead and every click. Each as a share of a 60 Hz frame.
// Goals: a below 2%, b below 0.5%.
// Usage: PiecesBench [rounds, default 5]: the best round of each counts.

#include "BenchGoals.h"

#include <EditorFeature/Domain/UseCase/ChangeRecordingUseCase.h>
#include <EditorFeature/UI/Pieces/PieceEndsReducer.h>
#include <EditorFeature/UI/Pieces/PiecesPartMapper.h>
#include <EditorFeature/UI/Pieces/PiecesTrackViewModelMapper.h>

#include <StoreKit/Store.h>

#include <QCoreApplication>
#include <QImage>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

using namespace EditorFeature;
using PE = PieceEndsReducer;

namespace {

constexpr double twoHours = 7200;
constexpr int pieceCount = 500;
constexpr int stillCount = 240;
constexpr int clickCount = 2000;
constexpr double frameBudget = 1.0 / 60;

// The index goes in low byte first, so ids stay distinct beyond 256 cuts: 250 gives bytes 250, 0
// and 300 gives 44, 1.
FoundationKit::Uuid cutID(int i)
{
    return FoundationKit::Uuid{{0xC0, static_cast<std::uint8_t>(i % 256), static_cast<std::uint8_t>(i / 256)}};
}

EditedRecording twoHourRecording()
{
    EditedRecording recording;
    recording.duration = twoHours;
    recording.fps = 60;
    // 7200 / 500 gives 14.4 s a piece. The first keeps all of it, the others 13 s, so the reel
    // adds up to 6501.4 s.
    const double step = twoHours / pieceCount;
    double at = 0;
    for (int i = 0; i < pieceCount; ++i) {
        ReelPiece piece;
        piece.from = i * step + (i == 0 ? 0 : 1.4);
        piece.to = (i + 1) * step;
        piece.at = at;
        if (i > 0) {
            piece.cutBefore = cutID(i);
            // The mark spans exactly what the piece leaves out and shares its id with cutBefore:
            // cut 1 runs from 14.4 s to 15.8 s.
            recording.cuts.push_back(CutMark{cutID(i), i * step, piece.from, std::nullopt});
        }
        // Kept lengths add up without the cuts, so piece 1 sits at 14.4 s on the reel and piece 2
        // at 27.4 s, though it is taken from 30.2 s.
        at += piece.to - piece.from;
        recording.reel.pieces.push_back(piece);
    }
    return recording;
}

TrackFrame frameOf(const EditedRecording& recording)
{
    TrackFrameInput input;
    input.reel = recording.reel;
    input.duration = recording.duration;
    input.fps = recording.fps;
    input.width = 1200;
    return TrackFrameMapper{}.map(input);
}

// Seconds per call in the fastest round. The clock is read only around a whole round, so its own
// cost is spread over the calls; rounds must be at least 1, or the starting 1e9 is what gets
// divided.
template <class Work>
double best(int rounds, int calls, Work work)
{
    double fastest = 1e9;
    for (int r = 0; r < rounds; ++r) {
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < calls; ++i) work(i);
        fastest = std::min(fastest, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    return fastest / calls;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // An argument that is not a number reads as 0 and is raised to 1, which best() needs.
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    const EditedRecording recording = twoHourRecording();
    const TrackFrame frame = frameOf(recording);

    PiecesTrackInput input{PiecesPartMapper{}.map(recording), frame, {}, {}, cutID(250), std::nullopt};
    // One picture shared by all the stills, each of which covers 30 s.
    const auto image = std::make_shared<const QImage>(160, 90, QImage::Format_ARGB32_Premultiplied);
    for (int s = 0; s < stillCount; ++s)
        input.stills.push_back({s * twoHours / stillCount, (s + 1) * twoHours / stillCount, Picture{image}});
    // One click each 3.6 s, in rising order. Every fourth after the first falls inside a cut, as
    // the one at 14.7 s does.
    for (int c = 0; c < clickCount; ++c) input.clicks.push_back(c * twoHours / clickCount + 0.3);

    const PiecesTrackViewModelMapper mapper;
    // Summing the pieces uses each mapped model, and lets the goal below fail if the mapper
    // returned nothing.
    std::size_t drawn = 0;
    const double model = best(rounds, 200, [&](int) { drawn += mapper.map(input).pieces.size(); });

    // A store whose changes answer at once; the playhead and every click are candidates at each step.
    PE::State state;
    state.isCut = true;
    state.frame = frame;
    state.snapClicks = input.clicks;
    state.snapPlayhead = 3600;
    StoreKit::Store<PE> store(state, PE{}, [](StoreKit::DependencyValues& values) {
        // The change itself is ignored, so the step's time holds no engine work.
        values.set(ChangeRecordingUseCase{[](RecordingChange, FoundationKit::Uuid, EditStep) -> AsyncKit::Task<ChangeOutcome> {
            co_return ChangeOutcome::done();
        }});
    });
    const double startX = frame.drawn.x(recording.reel.pieces[250].to);
    // The drag's first event, with no distance moved, is sent before the timing starts.
    store.send(PE::View{PE::PieceEndDragged{250, false, startX, startX}});
    const double step = best(rounds, 2000, [&](int i) {
        // The pointer goes from 0 to 9.75 points past the start in quarter points, then jumps
        // back.
        store.send(PE::View{PE::PieceEndDragged{250, false, startX, startX + (i % 40) * 0.25}});
        // Queued work runs inside the timed loop, 20 times a round, so its cost counts towards the
        // step.
        if (i % 100 == 99) QCoreApplication::processEvents();
    });
    store.send(PE::View{PE::PieceEndLetGo{}});
    QCoreApplication::processEvents();

    // A frame is about 16.7 ms, so 2% is about 333 us and 0.5% about 83 us.
    const auto share = [](double seconds) { return seconds / frameBudget * 100; };
    BenchGoals goals("PiecesBench");
    goals.atMost("(a) the track's model, % of a 60 Hz frame", share(model), 2);
    goals.atMost("(b) one piece-end drag step, % of a frame", share(step), 0.5);
    goals.atLeast("pieces drawn", drawn, 1);
    // Read after all three goals are entered; the verdict printed on the (b) line covers (a) and
    // the piece count too.
    const bool met = !goals.missed();
    std::printf("(a) the track's model: %.1f us = %.3f%% of a 60 Hz frame (goal below 2%%)\n", model * 1e6,
                share(model));
    std::printf("(b) one piece-end drag step: %.2f us = %.3f%% of a frame (goal below 0.5%%) %s\n", step * 1e6,
                share(step), met ? "all goals met" : "A GOAL IS MISSED");
    return goals.end();
}
