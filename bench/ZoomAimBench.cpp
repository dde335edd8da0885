// Aiming a placed zoom, with a 1920 × 1080 still in an aim picture 300 points wide:
// - a repaint during an aim drag (only the frame moved) against the first paint, which scales the still
//   (goal below 0.3: the still is scaled once per picture and size);
// - one aim drag step end to end (the reducer, the change handed to a stand-in engine answering at once, the
//   lay-out that brings the new spot back, the model) as a share of a 60 Hz frame (goal below 2%).
// Usage: ZoomAimBench [rounds, default 5]: the best round of each counts. Runs offscreen.

#include "BenchExit.h"
#include "BenchGoals.h"

#include <EditorFeature/Domain/UseCase/ChangeRecordingUseCase.h>
#include <EditorFeature/Domain/UseCase/GetPlayerPictureUseCase.h>
#include <EditorFeature/Domain/UseCase/GetPlayheadUseCase.h>
#include <EditorFeature/Domain/UseCase/SeekUseCase.h>
#include <EditorFeature/UI/Zooms/ZoomAimPictureView.h>

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>

using namespace EditorFeature;

namespace {

constexpr double frameBudget = 1.0 / 60;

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

Picture fullHdStill()
{
    auto image = std::make_shared<QImage>(1920, 1080, QImage::Format_RGB32);
    QPainter painter(image.get());
    for (int y = 0; y < 1080; y += 60)
        for (int x = 0; x < 1920; x += 60) painter.fillRect(x, y, 60, 60, QColor::fromHsv((x / 60 * 11 + y / 60 * 7) % 360, 140, 200));
    return {std::move(image)};
}

ZoomAimReducer::Action aimStep(ZoomAimDragReducer::View action)
{
    return ZoomAimReducer::Action(std::in_place_type<ZoomAimDragReducer::Action>, ZoomAimDragReducer::Action(std::move(action)));
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    const Picture still = fullHdStill();
    const FoundationKit::Uuid zoom = FoundationKit::Uuid::random();

    // The engine stand-in: every aim change lands in the part at once.
    ZoomAimPart part;
    part.placed[zoom] = AimPart{10, 14, 2, FoundationKit::Point{0.5, 0.5}};
    part.hasPointer = true;
    part.shape = {1920, 1080};
    TrackFrameInput input;
    input.reel = ReelMap{{{0, 60}}};
    input.duration = 60;
    input.width = 1200;
    input.selection = EditorSelection::zoom(ZoomStretchID::placed(zoom));
    const TrackFrame frame = TrackFrameMapper().map(input);
    StoreKit::Store<ZoomAimReducer> store(
        ZoomAimReducer::State::make(FoundationKit::Uuid::random()), ZoomAimReducer{}, [&](StoreKit::DependencyValues& values) {
            values.set(ChangeRecordingUseCase{
                [&](RecordingChange change, FoundationKit::Uuid, EditStep) -> AsyncKit::Task<ChangeOutcome> {
                    const auto& placed = std::get<RecordingChange::PlacedZoom>(change.value);
                    part.placed[placed.zoom].focus = std::get<PlacedZoomChange::Aim>(placed.change.value).aim;
                    co_return ChangeOutcome::done();
                }});
            values.set(GetPlayheadUseCase{[]() -> AsyncKit::Task<PlayheadMoment> { co_return PlayheadMoment{12, 12}; }});
            values.set(SeekUseCase{[](double) -> AsyncKit::Task<void> { co_return; }});
            values.set(GetPlayerPictureUseCase{[&](double) -> AsyncKit::Task<std::optional<Picture>> { co_return still; }});
        });
    store.send(ZoomAimReducer::Internal{ZoomAimReducer::Laid{part, frame}});
    QApplication::processEvents();
    const double width = 300, height = 300 * 1080.0 / 1920;
    store.send(ZoomAimReducer::View{ZoomAimReducer::AimSized{{width, height}}});
    QApplication::processEvents();
    if (!store.state().view.aim || !store.state().view.aim->picture) {
        std::printf("the aim picture was not made\n");
        return BenchExit::broken;
    }
    const AimFrameViewModel aim = *store.state().view.aim;

    QImage canvas(300, int(std::ceil(height)), QImage::Format_ARGB32_Premultiplied);
    const auto paint = [&](ZoomAimPictureView& view) {
        canvas.fill(Qt::transparent);
        QPainter painter(&canvas);
        view.render(&painter);
    };
    // A first paint scales the still: two copies of it by turns make every paint a first one.
    const AimFrameViewModel other = [&] {
        AimFrameViewModel copy = aim;
        copy.picture = Picture{std::make_shared<const QImage>(*still.image)};
        return copy;
    }();
    ZoomAimPictureView fresh(store.view(), aim);
    fresh.resize(300, int(std::ceil(height)));
    const double first = best(rounds, 20, [&](int i) {
        fresh.setAim(i % 2 ? aim : other);
        paint(fresh);
    });
    ZoomAimPictureView dragged(store.view(), aim);
    dragged.resize(300, int(std::ceil(height)));
    paint(dragged);
    const double repaint = best(rounds, 200, [&](int i) {
        AimFrameViewModel moved = aim;
        moved.frame.origin.x = (i % 50) * 1.5;
        dragged.setAim(moved);
        paint(dragged);
    });
    const double ratio = repaint / first;

    const double step = best(rounds, 2000, [&](int i) {
        store.send(aimStep(ZoomAimDragReducer::AimDragged{{75 + (i % 100) * 1.5, 40.0 + (i % 30)}}));
        QApplication::processEvents();
        store.send(ZoomAimReducer::Internal{ZoomAimReducer::Laid{part, frame}});
    });
    store.send(aimStep(ZoomAimDragReducer::AimLetGo{}));
    QApplication::processEvents();
    const double share = step / frameBudget;

    BenchGoals goals("ZoomAimBench");
    goals.atMost("aim picture: a repaint during a drag / the first paint", ratio, 0.3);
    goals.atMost("one aim drag step end to end, % of a 60 Hz frame", share * 100, 2);
    goals.equals("scalings of the still during the drag", dragged.scalings(), 1);
    const bool met = !goals.missed();
    std::printf("aim picture: first paint %.1f us, a repaint during a drag %.1f us = %.3f of the first (goal below 0.3), "
                "%d scaling(s) of the still over %d paints\n",
                first * 1e6, repaint * 1e6, ratio, dragged.scalings(), dragged.paints());
    std::printf("one aim drag step end to end: %.2f us = %.3f%% of a 60 Hz frame (goal below 2%%) %s\n", step * 1e6,
                share * 100, met ? "all goals met" : "A GOAL IS MISSED");
    return goals.end();
}
