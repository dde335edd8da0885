// The road of a looks slider through the editor's real data layer, on a synthetic 10-minute take opened by the
// editor module, shown offscreen. It sends 600 pointer-size values, then 600 padding values, one at a time:
// each is a movement of the hand on the slider, and the next goes once the last has come back. For each it
// times, from the slider's report:
//   - the section's repaint showing the value (goals: mean ≤ 0.1, 99th percentile ≤ 0.25 of 1/60 s);
//   - the stage's next painted picture (goals, mean: pointer ≤ 0.5, padding ≤ 1 of 1/60 s).
// Usage: LooksRoadBench [values per slider, default 600] [take length in seconds, default 600]

#include "BenchExit.h"
#include "BenchGoals.h"

#include <EditorFeature/EditorModule.h>
#include <EditorFeature/UI/Editor/EditorActionPaths.h>
#include <EditorFeature/UI/Editor/EditorCoordinator.h>
#include <EditorFeature/UI/Looks/BackdropSectionView.h>
#include <EditorFeature/UI/Looks/CursorSectionView.h>
#include <EditorFeature/UI/Panel/PanelView.h>

#include <AsyncKit/Cores.h>
#include <CoordinatorsKit/PresentationSlot.h>
#include <CoordinatorsKit/ScenePlace.h>
#include <DesignKit/DotSlider.h>
#include <DesignKit/SwitchRow.h>
#include <MediaKit/PreviewSurface.h>
#include <RodeDid/CursorTrack.h>
#include <TakeKeeperKit/TakeKeeper.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

using namespace EditorFeature;
namespace fs = std::filesystem;

namespace {

// Builds a throwaway library with one take, opens the real editor on it and drags two sliders with
// made-up mouse events. main makes the take before the editor starts, waits for each section to
// show, and hands its slider to drive. There, paint filters on the slider and on the stage stamp
// times on one clock, and those stamps pace the loop through turnUntil. The differences land in a
// Road, counted in screen frames, which report prints and holds against its goals. Everything runs
// on the event loop of the main thread, so nothing paints unless one of the turn functions runs or
// an event handler paints directly.
constexpr double frame = 1.0 / 60;

class BenchDependencies final : public EditorFeatureInterface::EditorDependencies {
public:
    // The same keeper main adds the take to, shared so that the editor can find that take by its
    // id.
    std::shared_ptr<TakeKeeperKit::TakeKeeper> sharedKeeper;

    explicit BenchDependencies(std::shared_ptr<TakeKeeperKit::TakeKeeper> keeper) : sharedKeeper(std::move(keeper)) {}
    std::shared_ptr<TakeKeeperKit::TakeKeeper> keeper() const override { return sharedKeeper; }
    std::function<void(std::string)> showNotice() const override
    {
        return [](std::string text) { std::printf("notice: %s\n", text.c_str()); };
    }
    std::optional<std::string> defaultsSuiteName() const override { return "app.vantrel.Vantrel.bench.looks"; }
    std::optional<EditorFeatureInterface::EditorScripted> scripted() const override { return std::nullopt; }
    std::string stopRecordingKey() const override { return "Ctrl+Alt+Meta+R"; }
    std::function<AsyncKit::AsyncStream<EditorFeatureInterface::EditorCapturePermissions>()>
    capturePermissions() const override
    {
        return [] {
            auto [stream, feed] = AsyncKit::AsyncStream<EditorFeatureInterface::EditorCapturePermissions>::makeStream(
                AsyncKit::BufferingPolicy::unbounded());
            // The one answer is put in before the stream has a reader; the unbounded buffer holds
            // it until then.
            feed.yield(EditorFeatureInterface::EditorCapturePermissions::allowed);
            // A structured binding is not moved implicitly on return, so without std::move this
            // would ask for a copy.
            return std::move(stream);
        };
    }
    std::function<AsyncKit::Task<bool>(EditorFeatureInterface::EditorPermissionKind)>
    requestCapturePermission() const override
    {
        // The lambda captures nothing, so the coroutine has no captures that could die before it
        // finishes.
        return [](EditorFeatureInterface::EditorPermissionKind) -> AsyncKit::Task<bool> { co_return false; };
    }
    std::function<void(EditorFeatureInterface::EditorPermissionKind)> openPermissionSettings() const override
    {
        return [](EditorFeatureInterface::EditorPermissionKind) {};
    }
};

// Ten minutes of 1280 × 720 at 30 frames a second, with a pointer circling the middle all along.
bool makeTake(RodeDid::Take& take, const fs::path& library, int seconds)
{
    take.name = "Looks bench";
    take.created = FoundationKit::Date{1000};
    take.duration = seconds;
    take.fps = 30;
    take.source.width = take.source.pixelWidth = 1280;
    take.source.height = take.source.pixelHeight = 720;
    take.folder = library / take.name;
    // Creates the take's own folder too, which has to exist before the files below are written
    // into it.
    fs::create_directories(take.folder / "cursors");
    QProcess ffmpeg;
    ffmpeg.start("ffmpeg", {"-v", "error", "-y", "-nostdin", "-f", "lavfi", "-i",
                            QString("testsrc2=size=1280x720:rate=30:duration=%1").arg(seconds), "-c:v", "libx264",
                            "-preset", "ultrafast",
                            "-g", "30", "-pix_fmt", "yuv420p", QString::fromStdString(take.videoURL().string())});
    // -1 waits without a time limit, as encoding a long take may outlast the default one. The wait
    // also fails when ffmpeg cannot be started, so a missing program and a failed run both end
    // here.
    if (!ffmpeg.waitForFinished(-1) || ffmpeg.exitCode() != 0) return false;
    QImage arrow(24, 24, QImage::Format_ARGB32_Premultiplied);
    arrow.fill(Qt::transparent);
    {
        QPainter painter(&arrow);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(Qt::black, 1.5));
        painter.setBrush(Qt::white);
        painter.drawPolygon(QPolygonF({{2, 2}, {2, 20}, {7, 15}, {11, 22}, {14, 21}, {10, 14}, {17, 14}}));
    }
    arrow.save(QString::fromStdString((take.folder / "cursors" / "arrow.png").string()));
    RodeDid::CursorTrack track;
    // 60 samples a second with both ends included: 600 seconds give 36001 samples. x and y stay
    // between 0.3 and 0.7, and one circle takes about 6.3 seconds.
    for (int i = 0; i <= seconds * 60; ++i) {
        const double t = i / 60.0;
        track.t.push_back(t);
        track.x.push_back(0.5 + 0.2 * std::sin(t));
        track.y.push_back(0.5 + 0.2 * std::cos(t));
    }
    // 24 by 24 is the size of the image drawn above, and 2, 2 is the first corner of its polygon,
    // the arrow's tip. The key "arrow" must match the one the look below names.
    track.images["arrow"] = {"arrow.png", 24, 24, 2, 2};
    track.looks.push_back({0, RodeDid::CursorKind::arrow, std::string("arrow")});
    track.write(take.folder / "cursor.json");
    return true;
}

// Runs the event loop until `done` or the time is up; answers whether it was done.
bool turnUntil(const std::function<bool()>& done, double seconds)
{
    QElapsedTimer clock;
    clock.start();
    // The condition is tested before any event is handled, so something already done answers true
    // at once, whatever the time limit. On a timeout the caller gets false and decides itself
    // whether to go on.
    while (!done()) {
        if (clock.nsecsElapsed() > qint64(seconds * 1e9)) return false;
        QApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 5);
    }
    return true;
}

// Runs the event loop for the time, sleeping while there is nothing to do (turnUntil turns it without pause,
// which a wait with nothing to look for need not).
void turnFor(double seconds)
{
    QEventLoop loop;
    QTimer::singleShot(int(seconds * 1000), &loop, &QEventLoop::quit);
    loop.exec();
}

// Notes when a widget is painted.
class PaintWatch : public QObject {
public:
    explicit PaintWatch(QWidget* widget) : widget_(widget) { widget->installEventFilter(this); }
    std::function<void()> onPaint;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The filter is installed in the constructor, before onPaint is set, and calling an empty
        // std::function would throw. A filter runs ahead of the widget's own handler, so the
        // moment noted is the start of the painting, not its end.
        if (watched == widget_ && event->type() == QEvent::Paint && onPaint) onPaint();
        // Returning false lets the event go on to the widget; true would swallow the paint.
        return false;
    }

private:
    QWidget* widget_;
};

// Times are in units of 1/60 s, one entry for each value that came back. A value that reached the
// section but brought no stage picture in time adds to stageMissed instead of stage, so stage can
// be shorter than section, or empty.
struct Road {
    std::vector<double> section;
    std::vector<double> stage;
    int stageMissed = 0;
};

double mean(const std::vector<double>& values)
{
    // An empty list has no mean, and NAN keeps it from passing for a perfect 0. The stage list can
    // be empty even when the section list is not.
    if (values.empty()) return NAN;
    double sum = 0;
    for (double value : values) sum += value;
    return sum / double(values.size());
}

// Takes a copy because it sorts, which leaves the Road in the order measured. It picks the nearest
// rank without interpolating: for 600 values ceil(0.99 * 600) is 594, so index 593 is returned and
// six larger or equal values lie above it.
double percentile99(std::vector<double> values)
{
    if (values.empty()) return NAN;
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, std::size_t(std::ceil(0.99 * double(values.size()))) - 1)];
}

// Drags the slider across its track, a value a time; each waits for the section and the stage to show it.
Road drive(DesignKit::DotSlider* slider, MediaKit::PreviewSurface* stage, int count)
{
    Road road;
    PaintWatch sectionWatch(slider);
    PaintWatch stageWatch(stage);
    QElapsedTimer clock;
    clock.start();
    // These five are shared with the paint callbacks by reference. A negative time means "not
    // painted yet for the current value".
    double expected = 0;
    double reported = 0;
    double sectionAt = -1;
    double stageAt = -1;
    sectionWatch.onPaint = [&] {
        // Only the first paint that already shows the expected value counts; a repaint with an
        // older value is passed over. The comparison can be exact because expected comes from the
        // slider's own valueAt.
        if (sectionAt < 0 && slider->value() == expected) sectionAt = double(clock.nsecsElapsed()) / 1e9;
    };
    stageWatch.onPaint = [&] {
        // Stage paints are ignored until the section has shown the value, so a picture still due
        // from the previous value and painted before that is not taken for this one.
        if (stageAt < 0 && sectionAt >= 0) stageAt = double(clock.nsecsElapsed()) / 1e9;
    };
    const QPointF start(6, slider->height() / 2.0);
    QMouseEvent press(QEvent::MouseButtonPress, start, slider->mapToGlobal(start), Qt::LeftButton, Qt::LeftButton, {});
    QApplication::sendEvent(slider, &press);
    // The drag begins with a press at the left end of the track, and the first move waits until
    // that value has arrived, or 2 seconds at most.
    turnUntil([&] { return slider->value() == DesignKit::DotSlider::valueAt(6, slider->width(), slider->range()); }, 2);
    for (int i = 0; i < count; ++i) {
        // Back and forth over the track, never twice the same place in a row.
        const double phase = double(i % 100) / 100;
        // A triangle wave over 100 steps, from 0.05 up to 0.95 and back. Step 0 gives 0.05, step 1
        // gives 0.05 + 0.018 + 0.001 = 0.069, step 50 gives 0.95 and step 99 is back at 0.069. The
        // small odd-step term shifts every other position slightly.
        const double fraction = 0.05 + 0.9 * (phase < 0.5 ? 2 * phase : 2 - 2 * phase) + 0.001 * (i % 2);
        // 6 pixels are left out at each end: a slider 212 wide has 200 to travel, so the fraction
        // 0.05 falls at x = 16.
        const QPointF at(6 + fraction * (slider->width() - 12), slider->height() / 2.0);
        expected = DesignKit::DotSlider::valueAt(at.x(), slider->width(), slider->range());
        // Must be cleared before the move is sent, since sendEvent runs the handler at once and a
        // paint could follow from within it.
        sectionAt = stageAt = -1;
        QMouseEvent move(QEvent::MouseMove, at, slider->mapToGlobal(at), Qt::NoButton, Qt::LeftButton, {});
        // Read just before sending, so the slider's own handling of the move is part of both
        // times.
        reported = double(clock.nsecsElapsed()) / 1e9;
        QApplication::sendEvent(slider, &move);
        if (!turnUntil([&] { return sectionAt >= 0; }, 2)) {
            std::fprintf(stderr, "value %d never came back to the section\n", i);
            // Such a value is left out of both lists and does not count in stageMissed.
            continue;
        }
        // A section painted 0.001 s after the move gives 0.001 * 60 = 0.06, within the goal of 0.1
        // for the mean.
        road.section.push_back((sectionAt - reported) / frame);
        if (turnUntil([&] { return stageAt >= 0; }, 0.5)) road.stage.push_back((stageAt - reported) / frame);
        else ++road.stageMissed;
    }
    QMouseEvent release(QEvent::MouseButtonRelease, start, slider->mapToGlobal(start), Qt::LeftButton, Qt::NoButton, {});
    QApplication::sendEvent(slider, &release);
    return road;
}

// The section of that kind on screen, once `control` of it shows.
template <class Section, class Control>
Section* shown(QWidget* panel, Control control)
{
    Section* found = nullptr;
    turnUntil(
        [&] {
            // Looked up anew on each turn, because the section may only be created after the tab
            // is tapped. Null comes back if none shows within 10 seconds.
            for (Section* section : panel->findChildren<Section*>())
                if (control(section)->isVisible()) found = section;
            return found != nullptr;
        },
        10);
    return found;
}

void report(BenchGoals& goals, const std::string& name, const Road& road, double stageGoal)
{
    std::printf("%s: %zu values\n", name, road.section.size());
    std::printf("  to the section: mean %.3f (goal <= 0.1), 99th percentile %.3f (goal <= 0.25) of 1/60 s\n",
                mean(road.section), percentile99(road.section));
    std::printf("  to the stage:   mean %.3f (goal <= %.1f), 99th percentile %.3f of 1/60 s; %d values without a "
                "new picture\n",
                mean(road.stage), stageGoal, percentile99(road.stage), road.stageMissed);
    goals.atMost(name + ", to the section: mean of 1/60 s", mean(road.section), 0.1);
    goals.atMost(name + ", to the section: 99th percentile of 1/60 s", percentile99(road.section), 0.25);
    goals.atMost(name + ", to the stage: mean of 1/60 s", mean(road.stage), stageGoal);
}

} // namespace

int main(int argc, char** argv)
{
    // Has to be set before QApplication is constructed, which is when Qt picks its platform
    // plugin.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // atoi gives 0 for text that is no number, so such an argument becomes 1 value here and a
    // 2-second take below.
    const int count = argc > 1 ? std::max(1, std::atoi(argv[1])) : 600;
    const int seconds = argc > 2 ? std::max(2, std::atoi(argv[2])) : 600;
    std::printf("cores %d\n", AsyncKit::usableCores());

    QTemporaryDir dir;
    const fs::path library = fs::path(dir.path().toStdString()) / "Vantrel";
    fs::create_directories(library);
    auto keeper = std::make_shared<TakeKeeperKit::TakeKeeper>(
        TakeKeeperKit::TakeKeeper::Environment{{"VANTREL_LIBRARY", library.string()}}, TakeKeeperKit::TakeKeeper::Now{},
        false, 1.5);
    RodeDid::Take take;
    std::printf("making a %d s take...\n", seconds);
    if (!makeTake(take, library, seconds)) {
        std::fprintf(stderr, "ffmpeg could not make the take\n");
        return BenchExit::broken;
    }
    keeper->add(take, false);

    int status = 0;
    {
        // The inner block makes the module, coordinator and slots go away before the last turnFor,
        // while the application, the keeper and the temporary folder still exist.
        EditorModule module(std::make_shared<BenchDependencies>(keeper));
        auto place = std::make_shared<CoordinatorsKit::ScenePlace>("main");
        auto exportSlot = std::make_shared<CoordinatorsKit::PresentationSlot>("export");
        auto coordinator = std::dynamic_pointer_cast<EditorCoordinator>(
            module.getEditorCoordinator(place, exportSlot, take.id, {}));
        coordinator->start();
        QWidget* editor = place->scene() ? place->scene()->content() : nullptr;
        if (!editor) {
            std::fprintf(stderr, "the editor shows no view\n");
            return BenchExit::broken;
        }
        editor->resize(1440, 900);
        editor->show();
        auto& store = coordinator->store();
        auto* panel = editor->findChild<PanelView*>();
        auto* stage = editor->findChild<MediaKit::PreviewSurface*>();
        // Short-circuits on a missing widget, so the 30-second wait runs only when both are there.
        // It needs the pointer data as well as the opened take, since the first slider driven
        // belongs to the pointer.
        if (!panel || !stage || !turnUntil([&] { return store.state().parts && store.state().parts->hasPointer; }, 30)) {
            std::fprintf(stderr, "the editor did not open the take\n");
            return BenchExit::broken;
        }
        turnFor(1);

        store.send(EditorActionPaths::tabTapped(PanelTab::cursor));
        auto* cursor = shown<CursorSectionView>(panel, [](CursorSectionView* view) { return view->sizeSlider(); });
        if (!cursor) {
            std::fprintf(stderr, "no pointer size slider (pointer drawn %d)\n", store.state().looks.part.cursor.isVisible);
            return BenchExit::broken;
        }
        const Road pointer = drive(cursor->sizeSlider(), stage, count);

        store.send(EditorActionPaths::tabTapped(PanelTab::backdrop));
        // Waits on the switch rather than the padding slider, which may stay hidden while the
        // backdrop is off.
        auto* backdrop = shown<BackdropSectionView>(panel, [](BackdropSectionView* view) { return view->backdropSwitch(); });
        if (backdrop && !backdrop->marginSlider()->isVisible()) {
            // A click flips the switch, so it is made only when the slider is hidden.
            backdrop->backdropSwitch()->click();
            turnUntil([&] { return backdrop->marginSlider()->isVisible(); }, 5);
        }
        if (!backdrop || !backdrop->marginSlider()->isVisible()) {
            std::fprintf(stderr, "no padding slider\n");
            return BenchExit::broken;
        }
        const Road padding = drive(backdrop->marginSlider(), stage, count);

        BenchGoals goals("LooksRoadBench");
        if (!pointer.section.empty()) report(goals, "pointer size", pointer, 0.5);
        if (!padding.section.empty()) report(goals, "padding", padding, 1);
        editor->hide();
        bool finished = false;
        // The end is reported through a callback, so the loop is turned until it arrives, for 5
        // seconds at most.
        coordinator->finish(false, [&] { finished = true; });
        turnUntil([&] { return finished; }, 5);
        // One slider without values makes the whole run broken, even if the other was reported
        // above; the goals decide the exit code only when both gave values.
        if (pointer.section.empty() || padding.section.empty()) {
            std::fprintf(stderr, "a slider's values never came back\n");
            status = BenchExit::broken;
        } else {
            status = goals.end();
        }
    }
    // Gives work still queued after the editor is gone a chance to run before the temporary folder
    // is removed.
    turnFor(0.5);
    return status;
}
