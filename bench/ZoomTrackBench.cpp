// The zoom row on a two-hour take with 200 zooms (100 on clicks, 100 placed), tracks 1,200 points wide:
// - the row's view model per call as a share of a 60 Hz frame (goal below 1%: it is remade on every lay-out);
// - one paint of the whole row as a share of a 60 Hz frame (goal below 5%), warm and the first right after a
//   scroll (magnified 4 times, each scroll 37.3 points on, so blocks land between pixels, the row laid anew and painted once);
// - a lay-out that only makes the band stand paints the row nothing (paints counted; goal 0);
// - one step of a placed block's drag end to end, in the timeline's own store with a stand-in engine that answers
//   every move at once: the mouse event, the change, the answer, the parts, the relay, the models and the row's
//   paint (goal below 25% of a frame).
// Usage: ZoomTrackBench [rounds, default 5]: the best round of each counts. Runs offscreen.

#include "BenchExit.h"
#include "BenchGoals.h"

#include <EditorFeature/Domain/UseCase/ChangeRecordingUseCase.h>
#include <EditorFeature/Domain/UseCase/GetPlayheadUseCase.h>
#include <EditorFeature/Domain/UseCase/SeekUseCase.h>
#include <EditorFeature/UI/Log/EditorLogging.h>
#include <EditorFeature/UI/Timeline/TimelineReducer.h>
#include <EditorFeature/UI/Zooms/ZoomTrackView.h>

#include <StoreKit/Store.h>

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>
#include <memory>

using namespace EditorFeature;
using TL = TimelineReducer;

namespace {

constexpr double twoHours = 7200;
constexpr double frameBudget = 1.0 / 60;

TrackFrameInput takeInput(bool bandStands = false, double magnified = 1, double offset = 0)
{
    TrackFrameInput input;
    input.reel = ReelMap{{{0, twoHours}}};
    input.duration = twoHours;
    input.fps = 60;
    input.width = 1200;
    input.bandStands = bandStands;
    input.magnified = magnified;
    input.offset = offset;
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

// The same 200 zooms as the engine holds them.
EditedRecording twoHundredZoomsRecording()
{
    EditedRecording recording;
    recording.duration = twoHours;
    recording.fps = 60;
    recording.reel = ReelMap{{{0, twoHours}}};
    recording.zoom.isOn = true;
    recording.zoom.level = 2;
    for (int i = 0; i < 200; ++i) {
        const double start = i * 36.0;
        if (i % 2 == 0) {
            recording.zoom.stretches.push_back({ZoomStretchID::clicks(start), start, start + 30, i % 4 == 0, std::nullopt});
        } else {
            const FoundationKit::Uuid id = FoundationKit::Uuid::random();
            recording.zoom.stretches.push_back({ZoomStretchID::placed(id), start, start + 30, false, id});
            recording.zoom.placed.push_back({id, start, start + 30, 2.5, std::nullopt, {start - 6, start + 36}});
        }
    }
    return recording;
}

// The engine's part: the held zoom moves whole by how far the drag has gone.
void moveZoom(EditedRecording& recording, const RecordingChange::MoveZoom& move)
{
    for (PlacedZoom& zoom : recording.zoom.placed) {
        if (zoom.id != move.zoom) continue;
        zoom.start = move.held.lower + move.by;
        zoom.end = move.held.upper + move.by;
        for (ZoomStretch& stretch : recording.zoom.stretches)
            if (stretch.placed == zoom.id) {
                stretch.start = zoom.start;
                stretch.back = zoom.end;
            }
    }
}

void benchMouse(QWidget& view, QEvent::Type type, QPointF at)
{
    QMouseEvent event(type, at, view.mapToGlobal(at), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&view, &event);
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    const ZoomsPart part = twoHundredZooms();
    const TrackFrame frame = TrackFrameMapper().map(takeInput());
    BenchGoals goals("ZoomTrackBench");

    const ZoomsTrackViewModelMapper mapper;
    const double modelSeconds = best(rounds, 2000, [&] {
        const ZoomsTrackViewModel model = mapper.map({part, frame});
        sink = model.clickBlocks.size() + model.placedBlocks.size();
    });
    const double modelShare = modelSeconds / frameBudget;
    goals.atMost("track model, a call, % of a 60 Hz frame", modelShare * 100, 1);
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
    goals.atMost("row paint, % of a 60 Hz frame", paintShare * 100, 5);
    std::printf("row paint: %.1f us = %.3f%% of a 60 Hz frame (goal below 5%%) %s\n", paintSeconds * 1e6,
                paintShare * 100, paintShare < 0.05 ? "met" : "MISSED");

    // The first paint after each scroll: only that paint is timed, the lay-out before it is not.
    std::vector<TrackFrame> scrolled;
    for (int i = 0; i < 40; ++i) scrolled.push_back(TrackFrameMapper().map(takeInput(false, 4, 1000 + i * 37.3)));
    double scrolledSeconds = 1e9, firstRound = 0;
    for (int r = 0; r < rounds; ++r) {
        double total = 0;
        for (const TrackFrame& at : scrolled) {
            store.send(ZoomsReducer::Internal{ZoomsReducer::Laid{part, at}});
            canvas.fill(Qt::transparent);
            const auto start = std::chrono::steady_clock::now();
            {
                QPainter painter(&canvas);
                view.render(&painter);
            }
            total += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        }
        scrolledSeconds = std::min(scrolledSeconds, total / double(scrolled.size()));
        if (r == 0) firstRound = total / double(scrolled.size());
    }
    // Judged on the first round: later rounds find the looks the first one kept.
    const double scrolledShare = firstRound / frameBudget;
    goals.atMost("row paint right after a scroll, % of a 60 Hz frame", scrolledShare * 100, 5);
    std::printf("row paint right after a scroll, first round: %.1f us = %.3f%% of a 60 Hz frame (goal below 5%%; "
                "best round %.3f%%) %s\n",
                firstRound * 1e6, scrolledShare * 100, scrolledSeconds / frameBudget * 100,
                scrolledShare < 0.05 ? "met" : "MISSED");
    store.send(ZoomsReducer::Internal{ZoomsReducer::Laid{part, frame}});

    view.show();
    QApplication::processEvents();
    const int before = view.paints();
    store.send(ZoomsReducer::Internal{ZoomsReducer::Laid{part, TrackFrameMapper().map(takeInput(true))}});
    QApplication::processEvents();
    const int extra = view.paints() - before;
    goals.atMost("paints of the row for a lay-out that only makes the band stand", extra, 0);
    std::printf("a lay-out that only makes the band stand: %d paints of the row (goal 0) %s\n", extra,
                extra == 0 ? "met" : "MISSED");

    EditedRecording recording = twoHundredZoomsRecording();
    const TimelinePartsMapper partsMapper;
    std::unique_ptr<StoreKit::Store<TL>> timeline;
    int answers = 0;
    auto state = TL::State::make(FoundationKit::Uuid::random(), EditorLayout{}, std::nullopt);
    state.layout.zoom.width = 1200;
    timeline = std::make_unique<StoreKit::Store<TL>>(std::move(state), TL("Ctrl+Alt+Meta+R"), [&](StoreKit::DependencyValues& values) {
        values.set(EditorLogging{[](const std::string&) {}, [](const std::string&) {}});
        values.set(GetPlayheadUseCase{[]() -> AsyncKit::Task<PlayheadMoment> { co_return PlayheadMoment{0, 0}; }});
        values.set(SeekUseCase{[](double) -> AsyncKit::Task<void> { co_return; }});
        values.set(ChangeRecordingUseCase{[&](RecordingChange change, FoundationKit::Uuid, EditStep) -> AsyncKit::Task<ChangeOutcome> {
            if (const auto* move = std::get_if<RecordingChange::MoveZoom>(&change.value)) moveZoom(recording, *move);
            timeline->send(TL::Internal{TL::RecordingUpdated{partsMapper.map(recording)}});
            ++answers;
            co_return ChangeOutcome::done();
        }});
    });
    timeline->send(TL::Internal{TL::RecordingUpdated{partsMapper.map(recording)}});
    QApplication::processEvents();
    ZoomTrackView row(timeline->view().scope<ZoomsReducer::Action>(&TL::State::zooms));
    row.resize(1200, ZoomTrackView::rowHeight);
    row.show();
    QApplication::processEvents();
    const auto& blocks = timeline->state().zooms.track.placedBlocks;
    if (blocks.size() != 100) {
        std::printf("the timeline's zoom row is not the take's: %zu placed blocks\n", blocks.size());
        return BenchExit::broken;
    }
    // The middle placed block, held in its middle; each step moves it half a point to a point further.
    const PlacedZoomBlockViewModel& middle = blocks[blocks.size() / 2];
    const QPointF press(middle.x + middle.width / 2, 17);
    benchMouse(row, QEvent::MouseButtonPress, press);
    QApplication::processEvents();
    benchMouse(row, QEvent::MouseMove, press + QPointF(3, 0));
    for (int turn = 0; turn < 100 && answers == 0; ++turn) QApplication::processEvents();
    const double step = best(rounds, 40, [&, i = 0]() mutable {
        const int before = answers;
        benchMouse(row, QEvent::MouseMove, press + QPointF(4 + (i++ % 20) * 0.5, 0));
        for (int turn = 0; turn < 100 && answers == before; ++turn) QApplication::processEvents();
        row.repaint();
    });
    benchMouse(row, QEvent::MouseButtonRelease, press + QPointF(4, 0));
    QApplication::processEvents();
    const double stepShare = step / frameBudget;
    goals.atMost("one placed block's drag step end to end, % of a 60 Hz frame", answers > 1 ? stepShare * 100 : -1, 25);
    std::printf("one placed block's drag step end to end: %.1f us = %.2f%% of a 60 Hz frame (%d answers; goal below "
                "25%%) %s\n", step * 1e6, stepShare * 100, answers, stepShare < 0.25 && answers > 1 ? "met" : "MISSED");
    return goals.end();
}
