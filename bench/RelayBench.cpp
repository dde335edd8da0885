// The timeline's relay through its own store, on a two-hour take cut into 500 pieces with 200 placed zooms and
// six sound rows (two recorded sounds, four clip lanes), tracks 1,200 points wide:
// (a) the first lay of every child when the recording arrives, (b) a re-lay with nothing changed,
// (c) a selection change (every child that draws the selection laid again), (d) new parts with one piece end
// moved (the frame's scale changes, so every child is laid). Each as a share of a 60 Hz frame, and b ÷ a.
// Goals: b ÷ a below 0.05 (nothing is sent), a and d below 10% of a frame.
// Usage: RelayBench [rounds, default 5]: the best round of each counts.

#include "BenchExit.h"
#include "BenchGoals.h"

#include <EditorFeature/UI/Log/EditorLogging.h>
#include <EditorFeature/UI/Timeline/TimelineReducer.h>

#include <StoreKit/Store.h>

#include <QCoreApplication>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

using namespace EditorFeature;
using TL = TimelineReducer;

namespace {

constexpr double twoHours = 7200;
constexpr int pieceCount = 500;
constexpr int zoomCount = 200;
constexpr double frameBudget = 1.0 / 60;
const FoundationKit::Uuid editorID = FoundationKit::Uuid::random();

// Pieces of equal length, each after the first behind a cut that left 1.4 s out; `moved` shortens one end.
TimelineParts twoHourParts(double moved = 0)
{
    TimelineParts parts;
    parts.videoID = "screen.mov";
    parts.duration = twoHours;
    parts.fps = 60;
    const double step = twoHours / pieceCount;
    double at = 0;
    for (int i = 0; i < pieceCount; ++i) {
        ReelPiece piece;
        piece.from = i * step + (i == 0 ? 0 : 1.4);
        piece.to = (i + 1) * step - (i == pieceCount / 2 ? moved : 0);
        piece.at = at;
        if (i > 0) piece.cutBefore = FoundationKit::Uuid{{static_cast<std::uint8_t>(i % 256), static_cast<std::uint8_t>(i / 256)}};
        at += piece.to - piece.from;
        parts.reel.pieces.push_back(piece);
    }
    parts.soundKinds = {OwnSoundKind::system, OwnSoundKind::microphone};
    for (int lane = 0; lane < 4; ++lane) parts.lanes.push_back(FoundationKit::Uuid{{0xC0, static_cast<std::uint8_t>(lane)}});
    for (int z = 0; z < zoomCount; ++z) {
        const FoundationKit::Uuid id{{0x20, static_cast<std::uint8_t>(z)}};
        const double start = z * (twoHours / zoomCount) + 5;
        parts.zooms.stretches.push_back({ZoomStretchID::placed(id), start, start + 4, false, id});
        parts.zoomAim.placed[id] = AimPart{start, start + 4};
    }
    parts.zooms.firstPlaced = parts.zooms.stretches.front().placed;
    parts.pieces.pieceCount = pieceCount;
    return parts;
}

std::unique_ptr<StoreKit::Store<TL>> makeStore()
{
    auto state = TL::State::make(editorID, EditorLayout{}, std::nullopt);
    state.layout.zoom.width = 1200;
    return std::make_unique<StoreKit::Store<TL>>(std::move(state), TL("Ctrl+Alt+Meta+R"), [](StoreKit::DependencyValues& values) {
        values.set(EditorLogging{[](const std::string&) {}, [](const std::string&) {}});
    });
}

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

TL::Action picked(int piece)
{
    return TL::child<PiecesReducer>(
        PiecesReducer::Delegate{PiecesReducer::Picked{{EditorSelection::piece(piece), PickWay::pressed}}});
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    const TimelineParts parts = twoHourParts();
    const TimelineParts movedParts = twoHourParts(0.5);

    // (a) A fresh store per call; only the first recording's send is timed.
    constexpr int firstCalls = 40;
    double first = 1e9;
    for (int r = 0; r < rounds; ++r) {
        std::vector<std::unique_ptr<StoreKit::Store<TL>>> stores;
        for (int i = 0; i < firstCalls; ++i) stores.push_back(makeStore());
        const auto start = std::chrono::steady_clock::now();
        for (auto& store : stores) store->send(TL::Internal{TL::RecordingUpdated{parts}});
        first = std::min(first, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        if (!stores.back()->state().pieces.frame) {
            std::printf("the first recording laid nothing\n");
            return BenchExit::broken;
        }
    }
    first /= firstCalls;

    auto store = makeStore();
    store->send(TL::Internal{TL::RecordingUpdated{parts}});
    const PicturesViewModel pictures = store->state().pictures;
    const double same = best(rounds, 200, [&](int) { store->send(TL::Internal{TL::PicturesUpdated{pictures}}); });
    const double selection = best(rounds, 100, [&](int i) { store->send(picked(i % 2)); });
    const double moved =
        best(rounds, 100, [&](int i) { store->send(TL::Internal{TL::RecordingUpdated{i % 2 ? parts : movedParts}}); });

    const auto share = [](double seconds) { return seconds / frameBudget * 100; };
    const double ratio = same / first;
    BenchGoals goals("RelayBench");
    goals.atMost("(a) first lay of every child, % of a 60 Hz frame", share(first), 10);
    goals.atMost("(d) one piece end moved, % of a frame", share(moved), 10);
    goals.atMost("(b) re-lay with nothing changed / (a)", ratio, 0.05);
    const bool met = !goals.missed();
    std::printf("(a) first lay of every child: %.1f us = %.2f%% of a 60 Hz frame (goal below 10%%)\n", first * 1e6,
                share(first));
    std::printf("(b) re-lay with nothing changed: %.2f us = %.3f%% of a frame\n", same * 1e6, share(same));
    std::printf("(c) selection change: %.1f us = %.2f%% of a frame\n", selection * 1e6, share(selection));
    std::printf("(d) one piece end moved: %.1f us = %.2f%% of a frame (goal below 10%%)\n", moved * 1e6, share(moved));
    std::printf("b / a = %.4f (goal below 0.05) %s\n", ratio, met ? "all goals met" : "A GOAL IS MISSED");
    return goals.end();
}
