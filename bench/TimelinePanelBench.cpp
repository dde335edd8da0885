// The timeline panel, 1,280 × 330 points, on a two-hour take cut into 500 pieces with 200 placed zooms and
// six sound rows (two recorded sounds, four clip lanes), rendered offscreen:
// (a) one full paint of the panel (bar, names, every row and layer) as a share of a 60 Hz frame (goal below 25%);
// (b) after a piece is picked, the paints each row gets (counted per row; goal: none for a row whose view model
//     did not change);
// (c) a playhead step while playing (a report 10 s on, which moves it by about two points): what each widget painted, in the window's points
//     (goal: nothing outside the playhead's old and new strips and the clock).
// Usage: TimelinePanelBench [rounds, default 5]: the best round counts. Runs offscreen.

#include "BenchExit.h"
#include "BenchGoals.h"

#include <EditorFeature/Domain/UseCase/StreamAngleCandidatesUseCase.h>
#include <EditorFeature/Domain/UseCase/StreamCarriedGuestUseCase.h>
#include <EditorFeature/Domain/UseCase/StreamReleasedUseCase.h>
#include <EditorFeature/UI/Log/EditorLogging.h>
#include <EditorFeature/UI/Tracks/TimelineView.h>
#include <EditorFeature/UI/Tracks/TrackContentView.h>
#include <EditorFeature/UI/Tracks/TrackLanesView.h>
#include <EditorFeature/UI/Tracks/TracksView.h>

#include <StoreKit/Store.h>

#include <QApplication>
#include <QImage>
#include <QPaintEvent>
#include <QPainter>
#include <QRegion>
#include <QVBoxLayout>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <vector>

using namespace EditorFeature;
using TL = TimelineReducer;

namespace {

constexpr double twoHours = 7200;
constexpr int pieceCount = 500;
constexpr int zoomCount = 200;
constexpr double frameBudget = 1.0 / 60;
constexpr int panelWidth = 1280;
constexpr int panelHeight = 330;

TimelineParts twoHourParts()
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
        piece.to = (i + 1) * step;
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
        parts.zoomAim.placed[id] = AimPart{start, start + 4, 2, std::nullopt};
    }
    parts.zooms.firstPlaced = parts.zooms.stretches.front().placed;
    parts.pieces.pieceCount = pieceCount;
    return parts;
}

template <class T>
AsyncKit::Task<AsyncKit::AsyncStream<T>> endedStream()
{
    auto [stream, continuation] = AsyncKit::AsyncStream<T>::makeStream(AsyncKit::BufferingPolicy::unbounded());
    continuation.finish();
    co_return std::move(stream);
}

// Counts the paints a widget gets.
class PaintCounter : public QObject {
public:
    std::map<QObject*, int> paints;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) ++paints[watched];
        return false;
    }
};

// What every widget of the window painted, in the window's points, while it listens.
class PaintRecorder : public QObject {
public:
    explicit PaintRecorder(QWidget* window) : window_(window) {}
    std::map<QWidget*, QRegion> painted;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (event->type() == QEvent::Paint && widget && widget->window() == window_)
            painted[widget] += static_cast<QPaintEvent*>(event)->region().translated(widget->mapTo(window_, QPoint(0, 0)));
        return false;
    }

private:
    QWidget* window_;
};

void settle()
{
    for (int i = 0; i < 6; ++i) {
        QApplication::sendPostedEvents();
        QApplication::processEvents();
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;

    auto state = TL::State::make(FoundationKit::Uuid::random(), EditorLayout{}, std::nullopt);
    // No player here: the panel's appearing starts no subscription to one.
    state.playback.isObserving = true;
    StoreKit::Store<TL> store(std::move(state), TL("Ctrl+Alt+Meta+R"), [](StoreKit::DependencyValues& values) {
        values.set(EditorLogging{[](const std::string&) {}, [](const std::string&) {}});
        // Nothing is carried over the panel from a list, and no button is let go.
        values.set(StreamCarriedGuestUseCase{[](FoundationKit::Uuid) { return endedStream<std::optional<CarriedGuest>>(); }});
        values.set(StreamReleasedUseCase{[]() { return endedStream<Released>(); }});
        // No other recording could become an angle.
        values.set(StreamAngleCandidatesUseCase{
            [](FoundationKit::Uuid) { return endedStream<std::vector<AngleCandidate>>(); }});
    });
    store.send(TL::Internal{TL::RecordingUpdated{twoHourParts()}});

    QWidget window;
    auto* column = new QVBoxLayout(&window);
    column->setContentsMargins(0, 0, 0, 0);
    auto* panel = new TimelineView(store.view(), false, &window);
    column->addWidget(panel, 0, Qt::AlignTop);
    window.resize(panelWidth, panelHeight);
    window.show();
    settle();
    // The tracks take what the panel leaves them.
    if (!store.state().frame || store.state().layout.view.rows.size() != 9) {
        std::printf("the panel laid out %zu rows\n", store.state().layout.view.rows.size());
        return BenchExit::broken;
    }

    QImage canvas(QSize(panelWidth, panelHeight) * window.devicePixelRatio(), QImage::Format_ARGB32_Premultiplied);
    canvas.setDevicePixelRatio(window.devicePixelRatio());
    double fastest = 1e9;
    constexpr int calls = 20;
    for (int r = 0; r < rounds; ++r) {
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < calls; ++i) {
            canvas.fill(Qt::transparent);
            QPainter painter(&canvas);
            window.render(&painter);
        }
        fastest = std::min(fastest, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    const double paint = fastest / calls;
    const double share = paint / frameBudget * 100;

    // Every row's paints across one pick.
    auto* content = panel->tracks()->lanes()->content();
    PaintCounter counter;
    for (const auto& [row, view] : content->rows()) view->installEventFilter(&counter);
    const auto before = store.state();
    store.send(TL::child<PiecesReducer>(
        PiecesReducer::Delegate{PiecesReducer::Picked{{EditorSelection::piece(3), PickWay::pressed}}}));
    settle();
    const auto& after = store.state();
    if (after.selection == before.selection) {
        std::printf("the pick changed nothing\n");
        return BenchExit::broken;
    }
    int unchangedPainted = 0;
    const auto kind = [](const TrackRow& row) -> const char* {
        constexpr const char* names[] = {"ruler", "screen", "zoom", "sound", "clip", "angle", "addAngle"};
        return names[row.value.index()];
    };
    for (const auto& [row, view] : content->rows()) {
        // What each row draws from; rows still drawn elsewhere have nothing of their own to change here.
        bool changed = false;
        if (std::holds_alternative<TrackRow::Ruler>(row.value)) changed = before.layout.marks != after.layout.marks;
        if (std::holds_alternative<TrackRow::Zoom>(row.value)) changed = before.zooms.track != after.zooms.track;
        if (std::holds_alternative<TrackRow::Screen>(row.value)) changed = before.pieces.track != after.pieces.track;
        if (std::holds_alternative<TrackRow::Sound>(row.value)) changed = before.sounds.tracks != after.sounds.tracks;
        const int paints = counter.paints[view];
        if (!changed && paints > 0) ++unchangedPainted;
        std::printf("  %-8s model %s, painted %d times\n", kind(row), changed ? "changed" : "unchanged", paints);
    }
    // A step of the playhead while playing, after one that brought it into place.
    auto* playhead = window.findChild<QWidget*>(QStringLiteral("playhead"));
    auto* clock = window.findChild<QWidget*>(QStringLiteral("clock"));
    if (!playhead || !clock) {
        std::printf("no playhead or no clock in the panel\n");
        return BenchExit::broken;
    }
    const auto report = [&](double time) {
        store.send(TL::child<PlaybackReducer>(PlaybackReducer::Internal{PlaybackReducer::Moved{{time, true}}}));
        settle();
    };
    // Shown times on the first pieces, where the tracks' start shows them; the second report is a step like the
    // one measured, so nothing of the first (the play button turning) is counted.
    report(2);
    report(12);
    const double xBefore = store.state().playback.view.x;
    PaintRecorder recorder(&window);
    app.installEventFilter(&recorder);
    report(22);
    // The playhead glides to its place; the step ends when the glide has (no fixed wait: until no paint comes).
    for (int quiet = 0; quiet < 3;) {
        const auto count = recorder.painted.size();
        const QRegion all = [&] {
            QRegion region;
            for (const auto& [widget, area] : recorder.painted) region += area;
            return region;
        }();
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
        settle();
        QRegion now;
        for (const auto& [widget, area] : recorder.painted) now += area;
        quiet = (now == all && recorder.painted.size() == count) ? quiet + 1 : 0;
    }
    app.removeEventFilter(&recorder);
    const double xAfter = store.state().playback.view.x;
    const auto strip = [&](double x) {
        const int margin = 8; // half the head and its edge, rounded out
        return QRect(playhead->mapTo(&window, QPoint(int(std::floor(x)) - margin, 0)),
                     QSize(2 * margin + 1, playhead->height()));
    };
    QRegion allowed = QRegion(strip(xBefore)) + strip(xAfter) +
                      QRect(clock->mapTo(&window, QPoint(0, 0)), clock->size());
    QRegion outside;
    for (const auto& [widget, area] : recorder.painted) {
        const QRegion extra = area - allowed;
        if (!extra.isEmpty()) {
            const QRect box = extra.boundingRect();
            std::printf("  %-24s painted %d x %d points at (%d, %d) beyond the playhead and the clock\n",
                        qPrintable(widget->objectName().isEmpty() ? QString(widget->metaObject()->className())
                                                                  : widget->objectName()),
                        box.width(), box.height(), box.x(), box.y());
        }
        outside += extra;
    }
    std::printf("(c) a playhead step (x %.1f to %.1f) painted %d widgets; beyond the playhead and the clock: %d "
                "points (goal 0)\n",
                xBefore, xAfter, int(recorder.painted.size()), [&] {
                    int points = 0;
                    for (const QRect& r : outside) points += r.width() * r.height();
                    return points;
                }());

    BenchGoals goals("TimelinePanelBench");
    goals.atMost("(a) full paint of the panel, % of a 60 Hz frame", share, 25);
    goals.atMost("(b) rows painted after a pick although unchanged", unchangedPainted, 0);
    goals.atMost("(c) points painted beyond the playhead and the clock", [&] {
        double points = 0;
        for (const QRect& r : outside) points += double(r.width()) * r.height();
        return points;
    }(), 0);
    const bool met = !goals.missed();
    std::printf("(a) full paint of the panel: %.2f ms = %.1f%% of a 60 Hz frame (goal below 25%%)\n", paint * 1e3, share);
    std::printf("(b) rows painted after a pick although unchanged: %d (goal 0)\n", unchangedPainted);
    std::printf("%s\n", met ? "all goals met" : "A GOAL IS MISSED");
    return goals.end();
}
