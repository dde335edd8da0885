// The zoom row on a two-hour take with 200 zooms (100 on clicks, 100 placed), tracks 1,200 points wide:
// - the row's view model per call as a share of a 60 Hz frame (goal below 1%: it is remade on every lay-out);
// - one paint of the whole row as a share of a 60 Hz frame (goal below 5%);
// - a lay-out that only makes the band stand paints the row nothing (paints counted; goal 0).
// Usage: ZoomTrackBench [rounds, default 5]: the best round of each counts. Runs offscreen.

#include <EditorFeature/Domain/UseCase/ChangeRecordingUseCase.h>
#include <EditorFeature/UI/Zooms/ZoomTrackView.h>

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>

using namespace EditorFeature;

namespace {

constexpr double twoHours = 7200;
constexpr double frameBudget = 1.0 / 60;

TrackFrameInput takeInput(bool bandStands = false)
{
    TrackFrameInput input;
    input.reel = ReelMap{{{0, twoHours}}};
    input.duration = twoHours;
    input.fps = 60;
    input.width = 1200;
    input.bandStands = bandStands;
    return input;
}

// Every 36 s a zoom, clicks and placed by turns.
ZoomsPart twoHundredZooms()
{
    ZoomsPart part;
    part.isOn = true;
    part.level = 2;
    part.levelText = zoomLevelText(2);
    part.hasPointer = true;
    for (int i = 0; i < 200; ++i) {
        const double start = i * 36.0;
        if (i % 2 == 0) {
            part.stretches.push_back({ZoomStretchID::clicks(start), start, start + 30, i % 4 == 0, std::nullopt});
            ++part.clicks;
        } else {
            const FoundationKit::Uuid id = FoundationKit::Uuid::random();
            part.stretches.push_back({ZoomStretchID::placed(id), start, start + 30, false, id});
            part.placed.push_back({id, start, start + 30, 2.5, zoomLevelText(2.5), {start - 6, start + 36}});
        }
    }
    return part;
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

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    const ZoomsPart part = twoHundredZooms();
    const TrackFrame frame = TrackFrameMapper().map(takeInput());
    bool met = true;

    const ZoomsTrackViewModelMapper mapper;
    const double modelSeconds = best(rounds, 2000, [&] {
        const ZoomsTrackViewModel model = mapper.map({part, frame});
        sink = model.clickBlocks.size() + model.placedBlocks.size();
    });
    const double modelShare = modelSeconds / frameBudget;
    met = met && modelShare < 0.01;
    std::printf("track model: %.1f us a call = %.3f%% of a 60 Hz frame (goal below 1%%) %s\n", modelSeconds * 1e6,
                modelShare * 100, modelShare < 0.01 ? "met" : "MISSED");

    StoreKit::Store<ZoomsReducer> store(ZoomsReducer::State::make(FoundationKit::Uuid::random()), ZoomsReducer{},
                                        [](StoreKit::DependencyValues&) {});
    store.send(ZoomsReducer::Internal{ZoomsReducer::Laid{part, frame}});
    ZoomTrackView view(store.view());
    view.resize(1200, ZoomTrackView::rowHeight);
    QImage canvas(1200, ZoomTrackView::rowHeight, QImage::Format_ARGB32_Premultiplied);
    const double paintSeconds = best(rounds, 200, [&] {
        canvas.fill(Qt::transparent);
        QPainter painter(&canvas);
        view.render(&painter);
    });
    const double paintShare = paintSeconds / frameBudget;
    met = met && paintShare < 0.05;
    std::printf("row paint: %.1f us = %.3f%% of a 60 Hz frame (goal below 5%%) %s\n", paintSeconds * 1e6,
                paintShare * 100, paintShare < 0.05 ? "met" : "MISSED");

    view.show();
    QApplication::processEvents();
    const int before = view.paints();
    store.send(ZoomsReducer::Internal{ZoomsReducer::Laid{part, TrackFrameMapper().map(takeInput(true))}});
    QApplication::processEvents();
    const int extra = view.paints() - before;
    met = met && extra == 0;
    std::printf("a lay-out that only makes the band stand: %d paints of the row (goal 0) %s\n", extra,
                extra == 0 ? "met" : "MISSED");
    return met ? 0 : 1;
}
