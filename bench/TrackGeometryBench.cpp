// The timeline's geometry on a two-hour 60 fps take cut into 500 pieces, tracks 1,200 points wide, at
// magnification 1 and at 40 scrolled half-way:
// - a track frame with its marks (ruler and gaps) and the tracks layout's view model, per call, as a share of
//   a 60 Hz frame (goal below 2%: it is rebuilt on every scroll step, zoom step and carry step);
// - the ruler of that take divided by the ruler of a one-minute take at the same points per second (goal below
//   3: ticks are made only from five before the left edge to the right edge, so the length of the take costs a
//   lookup, not a tick per second). The goal is judged where a minute fills the tracks, so both rulers show as
//   many ticks; at magnification 40 (7.2 points a second) the minute covers a third of the width, and that
//   ratio, printed too, mostly counts the ticks the longer take has on screen.
// - the ruler row's paint (1,200 × 24 points, its marks from the tracks layout's store) at magnification 40
//   scrolled half-way, as a share of a 60 Hz frame (goal below 3%), magnification 1 printed beside it.
// Usage: TrackGeometryBench [rounds, default 5]: the best round of each counts.

#include "BenchGoals.h"

#include <EditorFeature/UI/TrackViews/TrackFrame.h>
#include <EditorFeature/UI/TrackViews/TrackMarksViewModelMapper.h>
#include <EditorFeature/UI/TracksLayout/TracksLayoutViewModelMapper.h>

#include <EditorFeature/Domain/UseCase/GetEditorLayoutUseCase.h>
#include <EditorFeature/Domain/UseCase/KeepEditorLayoutUseCase.h>
#include <EditorFeature/UI/Log/EditorLogging.h>
#include <EditorFeature/UI/Tracks/TrackMarkLayers.h>

#include <StoreKit/Store.h>

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

using namespace EditorFeature;

namespace {

constexpr double twoHours = 7200;
constexpr int pieceCount = 500;
constexpr double width = 1200;
constexpr double frameBudget = 1.0 / 60;

// Pieces of equal length, each after the first behind a cut that left 1.4 s out.
ReelMap cutTake()
{
    ReelMap reel;
    const double step = twoHours / pieceCount;
    double at = 0;
    for (int i = 0; i < pieceCount; ++i) {
        ReelPiece piece;
        piece.from = i * step + (i == 0 ? 0 : 1.4);
        piece.to = (i + 1) * step;
        piece.at = at;
        if (i > 0) piece.cutBefore = FoundationKit::Uuid::random();
        at += piece.to - piece.from;
        reel.pieces.push_back(piece);
    }
    return reel;
}

TrackFrameInput takeInput(double magnified)
{
    TrackFrameInput input;
    input.reel = cutTake();
    input.duration = twoHours;
    input.fps = 60;
    input.width = width;
    input.magnified = magnified;
    input.soundKinds = {OwnSoundKind::system, OwnSoundKind::microphone};
    input.angleFiles = {"angle.mov"};
    if (magnified > 1) input.offset = TrackFrameMapper().map(input).plain.reach() / 2;
    return input;
}

template <class Work>
double best(int rounds, int calls, Work work)
{
    double fastest = 1e9;
    for (int r = 0; r < rounds; ++r) {
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < calls; ++i) work();
        fastest = std::min(fastest, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    return fastest / calls;
}

volatile std::size_t sink;

} // namespace

// One paint of the ruler row laid at that magnification, best of the rounds.
double rulerPaint(int rounds, const TrackFrame& frame)
{
    StoreKit::Store<TracksLayoutReducer> store(
        TracksLayoutReducer::State::make(FoundationKit::Uuid::random()), TracksLayoutReducer{},
        [](StoreKit::DependencyValues& values) {
            values.set(EditorLogging{[](const std::string&) {}, [](const std::string&) {}});
            values.set(GetEditorLayoutUseCase{[]() -> AsyncKit::Task<EditorLayout> { co_return EditorLayout{}; }});
            values.set(KeepEditorLayoutUseCase{[](EditorLayout) -> AsyncKit::Task<void> { co_return; }});
        });
    store.send(TracksLayoutReducer::Internal{TracksLayoutReducer::Laid{frame}});
    TrackRulerView view(store.view());
    view.resize(int(width), 24);
    QImage canvas(view.size(), QImage::Format_ARGB32_Premultiplied);
    return best(rounds, 200, [&] {
        canvas.fill(Qt::transparent);
        QPainter painter(&canvas);
        view.render(&painter);
    });
}

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    const TrackFrameMapper frames;
    const TrackMarksViewModelMapper marks;
    const TracksLayoutViewModelMapper views("Ctrl+Alt+Meta+R");

    BenchGoals goals("TrackGeometryBench");
    for (const double magnified : {1.0, 40.0}) {
        const TrackFrameInput input = takeInput(magnified);
        // As the tracks layout does it: the frame kept, the marks and the view model made from it.
        std::optional<TrackFrame> frame;
        const double seconds = best(rounds, 2000, [&] {
            frame = frames.map(input);
            const TrackMarksViewModel shown = marks.map(frame);
            const TracksLayoutViewModel view = views.map(EditorLayout{}, 900, width, magnified, false, frame);
            sink = shown.ruler.size() + shown.gaps.size() + view.rows.size();
        });
        const double share = seconds / frameBudget;
        const bool met = goals.atMost("magnification " + std::to_string(int(magnified)) +
                                          ": frame, marks and view model, % of a 60 Hz frame",
                                      share * 100, 2);
        std::printf("magnification %g: frame, marks and view model %.1f us a call = %.3f%% of a 60 Hz frame "
                    "(goal below 2%%) %s\n",
                    magnified, seconds * 1e6, share * 100, met ? "met" : "MISSED");
    }

    const TrackFrame zoomed = frames.map(takeInput(40));
    const RulerMapper ruler;
    // The two-hour take scrolled half-way and one minute from its start, both at `pps`.
    const auto compare = [&](double pps, bool judged) {
        TimeScale longScale = zoomed.drawn;
        longScale.pace = pps;
        longScale.offset = 0;
        longScale.offset = longScale.reach() / 2;
        const RulerInput longRuler{zoomed.reel, longScale};
        ReelMap minute;
        minute.pieces.push_back(ReelPiece{0, 60, 0, std::nullopt, std::nullopt, std::nullopt});
        const RulerInput shortRuler{minute, TimeScale(60, width, 1, 0, {}, pps)};
        std::size_t longTicks = 0;
        std::size_t shortTicks = 0;
        const double longSeconds = best(rounds, 5000, [&] { longTicks = ruler.map(longRuler).size(); });
        const double shortSeconds = best(rounds, 5000, [&] { shortTicks = ruler.map(shortRuler).size(); });
        const double ratio = longSeconds / shortSeconds;
        std::printf("ruler at %.2f points a second: two hours %.1f us (%zu ticks), one minute %.1f us (%zu ticks), "
                    "ratio %.2f",
                    pps, longSeconds * 1e6, longTicks, shortSeconds * 1e6, shortTicks, ratio);
        if (judged) {
            std::printf(" (goal below 3)");
            goals.atMost("ruler over one minute's width: two hours / one minute", ratio, 3);
        }
        std::printf("\n");
    };
    compare(zoomed.drawn.pointsPerSecond(), false);
    compare((width - 2 * TimeScale::inset) / 60, true);

    const double plainPaint = rulerPaint(rounds, frames.map(takeInput(1)));
    const double zoomedPaint = rulerPaint(rounds, zoomed);
    const double paintShare = zoomedPaint / frameBudget;
    const bool met = goals.atMost("ruler row paint at magnification 40, % of a 60 Hz frame", paintShare * 100, 3);
    std::printf("ruler row paint at magnification 40: %.1f us = %.3f%% of a 60 Hz frame (goal below 3%%; at 1: "
                "%.3f%%) %s\n",
                zoomedPaint * 1e6, paintShare * 100, plainPaint / frameBudget * 100, met ? "met" : "MISSED");
    return goals.end();
}
