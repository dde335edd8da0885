#include "TakeRunSupport.h"
#include <TestTools.h>

#include <CaptureKit/CameraPreviewSurface.h>
#include <CaptureKit/StopButton.h>
#include <DesignKit/WrappedText.h>
#include <EditorFeature/UI/AddMenu/AnglePickerView.h>
#include <EditorFeature/UI/CameraCapture/CameraCaptureCardView.h>
#include <EditorFeature/UI/Carrying/ArrivingView.h>
#include <EditorFeature/UI/Panel/PanelNoteView.h>
#include <EditorFeature/UI/Stage/StageOverlays.h>
#include <EditorFeature/UI/Stage/StageView.h>
#include <EditorFeature/UI/Tracks/TrackLanesView.h>
#include <EditorFeature/UI/Transitions/TransitionChipView.h>
#include <EditorFeature/UI/Transitions/TransitionMarksView.h>
#include <FoundationKit/AtomicFile.h>
#include <FoundationKit/Date.h>
#include <FoundationKit/TemporaryFolder.h>
#include <LibraryFeature/UI/List/LibraryRecordingsView.h>
#include <MediaKit/Frame.h>
#include <MediaKit/MediaWriter.h>
#include <RecordingFeature/UI/Sources/SourceCardView.h>
#include <RodeDid/CursorTrack.h>
#include <RodeDid/Cut.h>
#include <RodeDid/Take.h>
#include <RodeDid/TakeLibrary.h>
#include <RodeDid/ZoomStyle.h>

#include <TestSupport.h>
#include "VantrelApp/StatusView.h"

#include <QElapsedTimer>
#include <QImage>
#include <QLabel>
#include <QMetaObject>
#include <QPainter>
#include <QProcessEnvironment>
#include <QRegion>
#include <QRegularExpression>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <iterator>
#include <optional>
#include <set>
#include <thread>
#include <type_traits>

using namespace TakeRun;

namespace editor_run_tests {

const std::string pictures = "editor-run";

// The movie's two halves, colours no part of the window is painted in.
const QColor leftColour(240, 130, 20);
const QColor rightColour(20, 150, 170);

RodeDid::CursorStyle changedLook()
{
    RodeDid::CursorStyle look;
    look.tint = RodeDid::CursorStyle::Tint::pink;
    look.size = 2.4;
    look.click = RodeDid::CursorStyle::ClickEffect::pulse;
    return look;
}

// A take as a recording leaves it: 2 s of a two-coloured picture written by the program's own writer, a pointer
// that moves and clicks, and a pointer look the user changed from the default. With `placedZoom`, the pointer
// never clicks and one zoom placed by hand (0.4 ... 1.6 s, 2×) follows it. `seconds` makes the take longer.
fs::path recordedTake(const fs::path& library, bool placedZoom = false, int seconds = 2)
{
    const auto made = RodeDid::TakeLibrary::newFolder(FoundationKit::Date::now(), library);
    const int width = 640, height = 360, fps = 30;
    {
        MediaKit::MediaWriter::Settings settings;
        MediaKit::MediaWriter::Video video;
        video.width = width;
        video.height = height;
        video.bitRate = 2'000'000;
        video.expectedFrameRate = fps;
        settings.video = video;
        MediaKit::MediaWriter writer(made.url / "screen.mov", settings);
        QImage picture(width, height, QImage::Format_ARGB32);
        {
            QPainter painter(&picture);
            painter.fillRect(0, 0, width / 2, height, leftColour);
            painter.fillRect(width / 2, 0, width - width / 2, height, rightColour);
        }
        const auto frame = MediaKit::Frame::fromImage(picture);
        writer.startSession(0.0);
        for (int n = 0; n < seconds * fps; ++n) EXPECT_TRUE(writer.appendVideo(frame, double(n) / fps));
        writer.endSession(double(seconds));
        writer.finish();
    }

    RodeDid::CursorTrack track;
    for (int i = 0; i <= seconds * 30; ++i) {
        const double t = i / 30.0;
        track.t.push_back(t);
        track.x.push_back(0.3 + 0.2 * t);
        track.y.push_back(0.4 + 0.1 * std::sin(3 * t));
    }
    if (!placedZoom) track.clicks.push_back({1.0, 1.1, 0, 0.5, 0.45});
    track.looks.push_back({0, RodeDid::CursorKind::arrow, std::nullopt});
    track.write(made.url / "cursor.json");

    RodeDid::Take take;
    take.name = made.name;
    take.folder = made.url;
    take.duration = seconds;
    take.fps = fps;
    take.source.width = width;
    take.source.height = height;
    take.source.pixelWidth = width;
    take.source.pixelHeight = height;
    take.style = changedLook();
    if (placedZoom) {
        RodeDid::ZoomStyle zoom;
        RodeDid::ZoomStyle::Placed placed;
        placed.start = 0.4;
        placed.end = 1.6;
        placed.scale = 2;
        zoom.placed.push_back(placed);
        take.zoom = zoom;
    }
    RodeDid::TakeLibrary::save(take);
    return made.url;
}

// The pointer look take.json holds now, read as the program reads it.
std::optional<RodeDid::CursorStyle> savedLook(const fs::path& folder)
{
    const auto take = RodeDid::TakeLibrary::read(folder);
    if (!take) return std::nullopt;
    return take->style;
}

bool savesLook(const fs::path& folder, const RodeDid::CursorStyle& look, int milliseconds)
{
    return TestSupport::waitUntil([&] { return savedLook(folder) == look; }, milliseconds);
}

QImage screenImage(const std::string& name)
{
    return QImage(QString::fromStdString((snapshots(pictures) / (name + ".png")).string())).convertToFormat(QImage::Format_RGB32);
}

bool near(QRgb pixel, const QColor& colour)
{
    return std::abs(qRed(pixel) - colour.red()) + std::abs(qGreen(pixel) - colour.green()) +
               std::abs(qBlue(pixel) - colour.blue()) < 90;
}

// How many pixels of the area are close to the colour.
int pixelsOf(const QImage& image, const QRect& area, const QColor& colour)
{
    int count = 0;
    const QRect inside = area.intersected(image.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x) count += near(image.pixel(x, y), colour) ? 1 : 0;
    }
    return count;
}

// The mean difference per channel of two equal areas of two pictures; 255 when either falls outside.
double difference(const QImage& one, const QRect& oneArea, const QImage& other, const QRect& otherArea)
{
    if (!one.rect().contains(oneArea) || !other.rect().contains(otherArea) || oneArea.size() != otherArea.size())
        return 255;
    double sum = 0;
    for (int y = 0; y < oneArea.height(); ++y) {
        for (int x = 0; x < oneArea.width(); ++x) {
            const QRgb a = one.pixel(oneArea.left() + x, oneArea.top() + y);
            const QRgb b = other.pixel(otherArea.left() + x, otherArea.top() + y);
            sum += std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b));
        }
    }
    return sum / (3.0 * oneArea.width() * oneArea.height());
}

// A control's place inside its window.
QRect inWindow(QWidget* control, QWidget* window)
{
    return {control->mapTo(window, QPoint(0, 0)), control->size()};
}

QPoint windowCorner(const QString& id)
{
    const QString info = run("xwininfo", {"-id", id});
    return {QRegularExpression("Absolute upper-left X: +(-?\\d+)").match(info).captured(1).toInt(),
            QRegularExpression("Absolute upper-left Y: +(-?\\d+)").match(info).captured(1).toInt()};
}

bool resetShown() { return shownNamed("resetTab") != nullptr; }

// The take's placed zooms, as take.json holds them.
std::vector<RodeDid::ZoomStyle::Placed> savedZooms(const fs::path& folder)
{
    const auto take = RodeDid::TakeLibrary::read(folder);
    if (!take || !take->zoom) return {};
    return take->zoom->placed;
}

// The spot the take's one placed zoom stays on, as take.json holds it.
std::optional<QPointF> savedFocus(const fs::path& folder)
{
    const auto take = RodeDid::TakeLibrary::read(folder);
    if (!take || !take->zoom || take->zoom->placed.size() != 1) return std::nullopt;
    const auto& placed = take->zoom->placed.front();
    if (!placed.x || !placed.y) return std::nullopt;
    return QPointF(*placed.x, *placed.y);
}

// The take's cuts, as take.json holds them.
std::vector<RodeDid::Cut> savedCuts(const fs::path& folder)
{
    const auto take = RodeDid::TakeLibrary::read(folder);
    if (!take || !take->cuts) return {};
    return *take->cuts;
}

bool focusNear(const fs::path& folder, QPointF spot, double within = 0.01)
{
    const auto focus = savedFocus(folder);
    return focus && std::abs(focus->x() - spot.x()) <= within && std::abs(focus->y() - spot.y()) <= within;
}

// A press, moves in steps and a release, by xdotool as a hand does it.
void dragOnScreen(QPoint from, QPoint to)
{
    movePointer(from);
    runAlong("xdotool", {"mousedown", "1"});
    for (int step = 1; step <= 6; ++step) {
        pause(40);
        movePointer(from + (to - from) * step / 6);
    }
    pause(100);
    runAlong("xdotool", {"mouseup", "1"});
}

TEST(X11_EditorRun, ANewUserResetsThePointerLookUndoesAndRedoesItAndFindsItKeptInTheProgram)
{
    ASSERT_EQ(QGuiApplication::platformName(), "xcb");
    VANTREL_NEEDS_TOOLS("xdotool", "xwininfo");

    const auto library = freshUser();
    const auto folder = recordedTake(library);
    ASSERT_EQ(savedLook(folder), changedLook());
    keepLog();
    auto running = launchShown();
    QWidget* window = running->window;

    // 1. The take opens in the editor: its picture on the stage, the five tabs, Reset for the changed look.
    ASSERT_TRUE(TestSupport::waitUntil([] { return shownNamed("stage") && resetShown(); }, 30000)) << log();
    QWidget* stage = shownNamed("stage");
    const QRect stageOnScreen(stage->mapToGlobal(QPoint(0, 0)), stage->size());
    ASSERT_TRUE(TestSupport::waitUntil([&] {
        grabScreen(pictures, "opened");
        const auto shown = screenImage("opened");
        return pixelsOf(shown, stageOnScreen, leftColour) > 2000 && pixelsOf(shown, stageOnScreen, rightColour) > 2000;
    }, 20000)) << "the movie's colours never showed on the stage\n" << log();
    for (const char* tab : {"cursor", "zoom", "backdrop", "audio", "camera"})
        EXPECT_NE(shownNamed(QString("railButton.") + tab), nullptr) << tab;
    QWidget* header = shownNamed("panelHeader");
    ASSERT_NE(header, nullptr);
    const QRect headerArea = inWindow(header, window), stageArea = inWindow(stage, window);
    const QPoint firstCorner = window->mapToGlobal(QPoint(0, 0));

    // 2. Reset: the default look is saved a moment later, and Reset goes.
    click(shownNamed("resetTab"));
    EXPECT_TRUE(savesLook(folder, RodeDid::CursorStyle{}, 600 + 4000)) << log();
    EXPECT_TRUE(TestSupport::waitUntil([] { return !resetShown(); }, 5000));
    movePointer(window->mapToGlobal(QPoint(20, window->height() - 20)));
    pause(500);
    grabScreen(pictures, "changed");

    // 3. Undo brings the changed look back, with Reset; redo resets it again.
    press("ctrl+z");
    EXPECT_TRUE(savesLook(folder, changedLook(), 5000)) << log();
    EXPECT_TRUE(TestSupport::waitUntil(resetShown, 5000));
    press("ctrl+shift+z");
    EXPECT_TRUE(savesLook(folder, RodeDid::CursorStyle{}, 5000)) << log();
    EXPECT_TRUE(TestSupport::waitUntil([] { return !resetShown(); }, 5000));
    stopKeepingLog();
    running.reset();

    // 4. The program itself, by keyboard alone, reopens the take with the look kept.
    QProcess vantrel;
    auto environment = QProcessEnvironment::systemEnvironment();
    environment.remove("QT_QPA_PLATFORM");
    vantrel.setProcessEnvironment(environment);
    vantrel.start(VANTREL_PROGRAM, {});
    ASSERT_TRUE(vantrel.waitForStarted(20000));
    const QString pid = QString::number(vantrel.processId());
    QString shown;
    const bool appeared = TestSupport::waitUntil([&] {
        shown = run("xdotool", {"search", "--onlyvisible", "--pid", pid, "--name", "^Vantrel$"}).section('\n', 0, 0);
        return !shown.isEmpty();
    }, 60000);
    if (!appeared) vantrel.kill();
    ASSERT_TRUE(appeared) << vantrel.readAllStandardError().toStdString();
    run("xdotool", {"windowsize", "--sync", shown, "1500", "1000"});
    run("xdotool", {"windowactivate", "--sync", shown});
    run("xdotool", {"mousemove", "--sync", "1919", "1079"});
    pause(3000);
    grabScreen(pictures, "reopened");
    const QPoint corner = windowCorner(shown);
    run("xdotool", {"key", "--clearmodifiers", "ctrl+q"});
    const bool ended = vantrel.waitForFinished(20000);
    if (!ended) vantrel.kill();
    ASSERT_TRUE(ended);
    EXPECT_EQ(vantrel.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(vantrel.exitCode(), 0) << vantrel.readAllStandardError().toStdString();
    EXPECT_EQ(savedLook(folder), RodeDid::CursorStyle{});

    // The inspector and the pointer drawn on the stage read as they did after the reset (the default look, no
    // Reset), not as they first did.
    const auto opened = screenImage("opened"), changed = screenImage("changed"), reopened = screenImage("reopened");
    for (const QRect& area : {headerArea, stageArea}) {
        const QRect before = area.translated(firstCorner), after = area.translated(corner);
        EXPECT_LT(difference(changed, before, reopened, after), 2.0);
        EXPECT_GT(difference(opened, before, reopened, after), difference(changed, before, reopened, after) + 0.1);
    }
    EXPECT_GT(difference(opened, headerArea.translated(firstCorner), reopened, headerArea.translated(corner)), 0.5)
        << "Reset still shows";
}

// A take cut at 3 s: the bar's Transitions shows the seven kinds, and "Slide" closes the menu and puts a slide
// on the cut, kept in take.json.
TEST(X11_EditorRun, TheBarsTransitionsShowTheSevenKindsAndSlidePutsASlideOnTheCut)
{
    ASSERT_EQ(QGuiApplication::platformName(), "xcb");
    VANTREL_NEEDS_TOOLS("xdotool");

    const auto library = freshUser();
    const auto folder = recordedTake(library, false, 6);
    {
        auto take = RodeDid::TakeLibrary::read(folder);
        ASSERT_TRUE(take);
        RodeDid::Cut cut;
        cut.start = 3;
        cut.end = 3;
        take->cuts = std::vector<RodeDid::Cut>{cut};
        RodeDid::TakeLibrary::save(*take);
    }
    keepLog();
    auto running = launchShown();
    ASSERT_TRUE(TestSupport::waitUntil([] { return shownNamed("transitions") != nullptr; }, 30000)) << log();
    pause(500);
    click(shownNamed("transitions"));
    const auto chips = [] {
        std::vector<EditorFeature::TransitionChipView*> shown;
        for (const char* kind : {"dissolve", "blurDissolve", "fade", "fadeWhite", "slide", "wipe", "zoom"}) {
            if (auto* chip = findShown<EditorFeature::TransitionChipView>(
                    [&](auto* c) { return c->objectName() == QString("transitionChip.") + kind; }))
                shown.push_back(chip);
        }
        return shown;
    };
    ASSERT_TRUE(TestSupport::waitUntil([&] { return chips().size() == 7; }, 10000)) << chips().size();
    pause(300);
    grabScreen(pictures, "transitions-menu");
    std::vector<std::string> titles;
    for (auto* chip : chips()) titles.push_back(chip->text().toStdString());
    EXPECT_EQ(titles, (std::vector<std::string>{"Dissolve", "Blur", "Fade", "White", "Slide", "Wipe", "Zoom"}));

    click(chips()[4]);
    EXPECT_TRUE(TestSupport::waitUntil([&] { return chips().empty(); }, 10000)) << "the menu stayed open";
    const auto slideOnTheCut = [&] {
        const auto cuts = savedCuts(folder);
        return cuts.size() == 1 && cuts[0].transition && cuts[0].transition->kind == RodeDid::Transition::Kind::slide;
    };
    EXPECT_TRUE(TestSupport::waitUntil(slideOnTheCut, 10000)) << log();
    movePointer(running->window->mapToGlobal(QPoint(20, running->window->height() - 20)));
    pause(500);
    grabScreen(pictures, "transition-slide-put");
    stopKeepingLog();
}

// A placed zoom is aimed by its picture in the zoom section and by the stage's picture: each drag moves the spot
// kept in take.json, and one Ctrl+Z takes the last drag back whole.
TEST(X11_EditorRun, AUserAimsAPlacedZoomByItsPictureAndTheStageAndUndoesTheLastDragWhole)
{
    ASSERT_EQ(QGuiApplication::platformName(), "xcb");
    VANTREL_NEEDS_TOOLS("xdotool");

    const auto library = freshUser();
    const auto folder = recordedTake(library, true);
    ASSERT_EQ(savedFocus(folder), std::nullopt);
    keepLog();
    auto running = launchShown();
    ASSERT_TRUE(TestSupport::waitUntil([] { return shownNamed("stage") != nullptr; }, 30000)) << log();

    // 1. The zoom tab; the stepper picks the one zoom, which follows the pointer.
    ASSERT_TRUE(TestSupport::waitUntil([] { return shownNamed("railButton.zoom") != nullptr; }, 10000));
    click(shownNamed("railButton.zoom"));
    ASSERT_TRUE(TestSupport::waitUntil([] {
        auto* forward = shownNamed("zoomStepForward");
        return forward && forward->isEnabled();
    }, 10000)) << log();
    click(shownNamed("zoomStepForward"));
    ASSERT_TRUE(TestSupport::waitUntil([] { return chip("Follows the cursor") && chip("Follows the cursor")->isChosen(); },
                                       10000)) << log();

    // 2. "Stays on a spot": the spot is where the zoom looked at its middle, and the aim picture shows.
    choose("Stays on a spot");
    ASSERT_TRUE(TestSupport::waitUntil([&] { return savedFocus(folder).has_value(); }, 5000)) << log();
    ASSERT_TRUE(TestSupport::waitUntil([] { return shownNamed("zoomAimPicture") != nullptr; }, 5000));
    pause(600);
    grabScreen(pictures, "aim-on-a-spot");

    // 3. A drag on the aim picture ends where it is let go: (0.4, 0.6) of the picture.
    QWidget* aimPicture = shownNamed("zoomAimPicture");
    const QSize area = aimPicture->size();
    dragOnScreen(aimPicture->mapToGlobal(QPoint(area.width() / 4, area.height() / 2)),
                 aimPicture->mapToGlobal(QPoint(int(area.width() * 0.4), int(area.height() * 0.6))));
    const QPointF aimed(int(area.width() * 0.4) / double(area.width()), int(area.height() * 0.6) / double(area.height()));
    ASSERT_TRUE(TestSupport::waitUntil([&] { return focusNear(folder, aimed, 0.02); }, 5000))
        << "focus " << savedFocus(folder).value_or(QPointF(-1, -1)).x() << ", "
        << savedFocus(folder).value_or(QPointF(-1, -1)).y() << "\n" << log();
    const QPointF afterAim = *savedFocus(folder);
    grabScreen(pictures, "aim-dragged");
    // Past the time in which the edit engine joins changes of one kind.
    pause(1200);

    // 4. A second drag, on the stage's picture (the player stands inside the zoom): the spot moves again, in a
    // step of its own.
    QWidget* stage = shownNamed("stage");
    ASSERT_NE(stage, nullptr);
    const QPoint middle(stage->width() / 2, stage->height() / 2);
    dragOnScreen(stage->mapToGlobal(middle), stage->mapToGlobal(middle + QPoint(stage->width() / 6, stage->height() / 8)));
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !focusNear(folder, afterAim, 0.02); }, 5000))
        << "the stage's drag left the spot at " << afterAim.x() << ", " << afterAim.y() << "\n" << log();
    grabScreen(pictures, "stage-dragged");

    // 5. One Ctrl+Z: back to where the first drag left it, the whole second drag taken back.
    press("ctrl+z");
    EXPECT_TRUE(TestSupport::waitUntil([&] { return focusNear(folder, afterAim, 1e-9); }, 5000))
        << "focus " << savedFocus(folder).value_or(QPointF(-1, -1)).x() << ", "
        << savedFocus(folder).value_or(QPointF(-1, -1)).y() << "\n" << log();
    pause(400);
    grabScreen(pictures, "second-drag-undone");
    stopKeepingLog();
}

// On the tracks: a click on the ground moves the playhead, Z places a zoom there, dragging its block moves it by
// as much time as the drag's points, and one Ctrl+Z puts it back.
TEST(X11_EditorRun, AUserPlacesAZoomOnTheTracksDragsItLaterAndUndoesTheDrag)
{
    ASSERT_EQ(QGuiApplication::platformName(), "xcb");
    VANTREL_NEEDS_TOOLS("xdotool");

    constexpr int seconds = 10;
    const auto library = freshUser();
    const auto folder = recordedTake(library, false, seconds);
    keepLog();
    auto running = launchShown();
    ASSERT_TRUE(TestSupport::waitUntil([] { return shownNamed("zoomTrack") != nullptr; }, 30000)) << log();
    QWidget* content = shownNamed("trackContent");
    ASSERT_NE(content, nullptr);
    // The whole take fits the lanes, 14 points in from each end.
    const auto pointsPerSecond = [&] { return (content->width() - 28.0) / seconds; };
    const auto xOf = [&](double time) { return int(std::lround(14 + time * pointsPerSecond())); };
    pause(600);

    // 1. A click on the ruler at 5 s, then Z.
    movePointer(content->mapToGlobal(QPoint(xOf(5), 12)));
    runAlong("xdotool", {"click", "1"});
    pause(300);
    press("z");
    ASSERT_TRUE(TestSupport::waitUntil([&] { return savedZooms(folder).size() == 1; }, 5000)) << log();
    const auto placed = savedZooms(folder).front();
    EXPECT_LE(placed.start, 5.05);
    EXPECT_GE(placed.end, 4.95);
    EXPECT_LT(placed.start, placed.end);
    pause(400);
    grabScreen(pictures, "zoom-placed");
    // Past the time in which the edit engine joins changes of one kind.
    pause(1200);

    // 2. Its block dragged 60 points right: it starts 60 points' worth of time later.
    QWidget* row = shownNamed("zoomTrack");
    const int middle = (xOf(placed.start) + xOf(placed.end)) / 2;
    const QPoint from = row->mapToGlobal(QPoint(middle, 17));
    dragOnScreen(from, from + QPoint(60, 0));
    const double later = placed.start + 60 / pointsPerSecond();
    const auto startNear = [&](double time, double within) {
        const auto zooms = savedZooms(folder);
        return zooms.size() == 1 && std::abs(zooms.front().start - time) <= within;
    };
    ASSERT_TRUE(TestSupport::waitUntil([&] { return startNear(later, 0.05); }, 5000))
        << "start " << (savedZooms(folder).empty() ? -1 : savedZooms(folder).front().start) << " wanted " << later
        << "\n" << log();
    pause(400);
    grabScreen(pictures, "zoom-dragged");

    // 3. One Ctrl+Z: where Z placed it.
    press("ctrl+z");
    EXPECT_TRUE(TestSupport::waitUntil([&] { return startNear(placed.start, 1e-9); }, 5000))
        << "start " << (savedZooms(folder).empty() ? -1 : savedZooms(folder).front().start) << "\n" << log();
    pause(400);
    grabScreen(pictures, "zoom-drag-undone");
    stopKeepingLog();
}

// The screen row: dragging the first piece's end grip right keeps more of the recording, dragging it onto the
// next piece's start closes the cut, and Ctrl+Z brings the cut back, then the end where it was.
TEST(X11_EditorRun, AUserDragsAPiecesEndLaterThenOntoTheNextPieceAndUndoesTheJoin)
{
    ASSERT_EQ(QGuiApplication::platformName(), "xcb");
    VANTREL_NEEDS_TOOLS("xdotool");

    constexpr int seconds = 20;
    const auto library = freshUser();
    const auto folder = recordedTake(library, false, seconds);
    {
        // Pieces 0-8 s and 10-20 s; the only click is at 1 s, away from the cut.
        auto take = RodeDid::TakeLibrary::read(folder);
        ASSERT_TRUE(take);
        RodeDid::Cut cut;
        cut.start = 8;
        cut.end = 10;
        take->cuts = std::vector<RodeDid::Cut>{cut};
        RodeDid::TakeLibrary::save(*take);
    }
    keepLog();
    auto running = launchShown();
    ASSERT_TRUE(TestSupport::waitUntil([] { return shownNamed("piecesTrack") != nullptr; }, 30000)) << log();
    QWidget* content = shownNamed("trackContent");
    QWidget* row = shownNamed("piecesTrack");
    ASSERT_NE(content, nullptr);
    pause(600);
    // The kept time fits the lanes, 14 points in from each end; the row's x is the content's.
    const auto xOf = [&](double kept, double keptLength) { return 14 + kept * (content->width() - 28.0) / keptLength; };
    // The row starts a little above its band; the band's middle is 24 points into the row.
    const int bandMiddle = row->height() - 24;
    const auto gripOfFirstEnd = [&](double keptEnd, double keptLength) {
        return row->mapToGlobal(QPoint(int(std::lround(xOf(keptEnd, keptLength) - 3.5)), bandMiddle));
    };

    // 1. The first piece's end grip dragged 40 points right: it ends 40 points' worth later. While the end is
    // held its cut opens, so a point is worth the kept time with the gap shown (20 s) or folded (18 s).
    const QPoint grip = gripOfFirstEnd(8, 18);
    dragOnScreen(grip, grip + QPoint(40, 0));
    const double folded = 40 * 18 / (content->width() - 28.0), open = 40 * 20 / (content->width() - 28.0);
    const auto firstEnd = [&] {
        const auto cuts = savedCuts(folder);
        return cuts.size() == 1 ? cuts.front().start : -1.0;
    };
    ASSERT_TRUE(TestSupport::waitUntil([&] {
        return firstEnd() >= 8 + std::min(folded, open) - 1.0 / 30 && firstEnd() <= 8 + std::max(folded, open) + 1.0 / 30;
    }, 600 + 4000)) << "the first piece ends at " << firstEnd() << "\n" << log();
    const double moved = firstEnd();
    EXPECT_EQ(savedCuts(folder).front().end, 10);
    pause(400);
    grabScreen(pictures, "pieces-end-dragged");
    // Past the time in which the edit engine joins changes of one kind.
    pause(1200);

    // 2. The same end dragged onto the next piece's start (the cut open, the gap shown): the cut is gone.
    const double keptLength = seconds - (10 - moved);
    const QPoint again = gripOfFirstEnd(moved, keptLength);
    const int toNext = int(std::lround((10 - moved) * (content->width() - 28.0) / seconds)) + 2;
    dragOnScreen(again, again + QPoint(toNext, 0));
    EXPECT_TRUE(TestSupport::waitUntil([&] { return savedCuts(folder).empty(); }, 600 + 4000))
        << "cuts left: " << savedCuts(folder).size() << ", the first ending at " << firstEnd() << "\n" << log();
    pause(400);
    grabScreen(pictures, "pieces-joined");

    // 3. The join is a step of its own, after the drag's: Ctrl+Z brings the cut back with the end where the drag
    // let it go, on the next piece's start; Ctrl+Z again takes the whole drag back.
    press("ctrl+z");
    EXPECT_TRUE(TestSupport::waitUntil([&] { return savedCuts(folder).size() == 1 && std::abs(firstEnd() - 10) < 1e-6; },
                                       5000))
        << "cuts: " << savedCuts(folder).size() << ", the first ending at " << firstEnd() << "\n" << log();
    pause(400);
    grabScreen(pictures, "pieces-join-undone");
    press("ctrl+z");
    EXPECT_TRUE(TestSupport::waitUntil([&] { return savedCuts(folder).size() == 1 && firstEnd() == moved; }, 5000))
        << "cuts: " << savedCuts(folder).size() << ", the first ending at " << firstEnd() << " (" << moved << ")\n"
        << log();
    stopKeepingLog();
}

// Where two equal pictures first differ, as "x,y", or nothing when they are the same.
std::string firstDifference(const QImage& one, const QImage& other)
{
    if (one.size() != other.size()) return "sizes differ";
    for (int y = 0; y < one.height(); ++y)
        for (int x = 0; x < one.width(); ++x)
            if (one.pixel(x, y) != other.pixel(x, y)) return std::to_string(x) + "," + std::to_string(y);
    return {};
}

// Each step of a piece's end dragged by hand leaves the rows on the screen as the window drawn whole shows them:
// what a step paints again is all that it changed.
TEST(X11_EditorRun, EachStepOfAPiecesEndDraggedLeavesTheRowsAsTheWindowDrawnWhole)
{
    ASSERT_EQ(QGuiApplication::platformName(), "xcb");
    VANTREL_NEEDS_TOOLS("xdotool");

    constexpr int seconds = 20;
    const auto library = freshUser();
    const auto folder = recordedTake(library, false, seconds);
    {
        // Pieces 0-8, 10-14 and 15-20 s: ruler marks lie after the dragged end's cut and after the next one.
        auto take = RodeDid::TakeLibrary::read(folder);
        ASSERT_TRUE(take);
        RodeDid::Cut first, second;
        first.start = 8;
        first.end = 10;
        second.start = 14;
        second.end = 15;
        take->cuts = std::vector<RodeDid::Cut>{first, second};
        RodeDid::TakeLibrary::save(*take);
    }
    keepLog();
    auto running = launchShown();
    ASSERT_TRUE(TestSupport::waitUntil([] { return shownNamed("piecesTrack") != nullptr; }, 30000)) << log();
    QWidget* content = shownNamed("trackContent");
    QWidget* row = shownNamed("piecesTrack");
    ASSERT_NE(content, nullptr);
    pause(600);
    QWidget* window = running->window;
    const QRect shown = content->visibleRegion().boundingRect();
    ASSERT_FALSE(shown.isEmpty());
    const QRect inWindowArea(content->mapTo(window, shown.topLeft()), shown.size());
    const QPoint onScreen = content->mapToGlobal(shown.topLeft());
    const auto screen = [&] {
        return QGuiApplication::primaryScreen()
            ->grabWindow(0, onScreen.x(), onScreen.y(), shown.width(), shown.height())
            .toImage()
            .convertToFormat(QImage::Format_RGB32);
    };
    const auto whole = [&] { return window->grab(inWindowArea).toImage().convertToFormat(QImage::Format_RGB32); };

    // The first piece's end grip (the kept 17 s fit the lanes, 14 points in from each end), pulled earlier a few
    // points at a time. The hand drifts below the tracks as it goes, so the pointer stays off the rows' picture.
    const double end = 14 + 8 * (content->width() - 28.0) / 17;
    const QPoint grip = row->mapToGlobal(QPoint(int(std::lround(end - 3.5)), row->height() - 24));
    const QPoint below(0, content->mapToGlobal(QPoint(0, content->height())).y() + 40 - grip.y());
    movePointer(grip);
    pause(300);
    runAlong("xdotool", {"mousedown", "1"});
    pause(200);
    for (int step = 1; step <= 10; ++step) {
        movePointer(grip + QPoint(-5 * step, 0) + below);
        pause(250);
        const QImage seen = screen();
        const QImage drawn = whole();
        EXPECT_EQ(firstDifference(seen, drawn), "") << "step " << step << ": the screen differs from the window drawn "
                                                     << "whole by " << TestSupport::largestChannelDifference(seen, drawn);
        if (step == 10) grabScreen(pictures, "pieces-end-step-by-step");
    }
    runAlong("xdotool", {"mouseup", "1"});
    ASSERT_TRUE(TestSupport::waitUntil([&] {
        const auto cuts = savedCuts(folder);
        return cuts.size() == 2 && cuts.front().start < 8;
    }, 5000)) << "the drag left the first cut at " << (savedCuts(folder).empty() ? -1.0 : savedCuts(folder).front().start)
                << "\n" << log();
    pause(400);
    EXPECT_EQ(firstDifference(screen(), whole()), "") << "after the let-go";
    stopKeepingLog();
}

} // namespace editor_run_tests

namespace editor_run_tests {

// The clips take.json holds now.
QJsonArray savedClips(const fs::path& folder)
{
    return readTake(folder)["mix"].toObject()["clips"].toArray();
}

// Lets the button go however the test ends, so the tests after it find it up.
struct CarryButtonHeld {
    ~CarryButtonHeld() { QProcess::execute("xdotool", {"mouseup", "1"}); }
};

// The other program a person drags a file out of. It says where to press once its window shows, and how the
// drag ended; like a file manager it stays after the drag, answering what the drop asks, until its input
// closes.
class DragSource {
public:
    explicit DragSource(const fs::path& file)
    {
        process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process_.start(QString(TRACK_DRAG_SOURCE), {QString::fromStdString(file.string())});
    }
    ~DragSource()
    {
        process_.closeWriteChannel();
        process_.waitForFinished(10000);
    }

    // Waits until it has said `word`.
    bool heard(const char* word, int milliseconds = 10000)
    {
        return TestSupport::waitUntil([&] {
            told_ += process_.readAllStandardOutput();
            return told_.contains(word);
        }, milliseconds);
    }
    // Where to press, once its window shows (a program starting on a busy machine takes its time).
    std::optional<QPoint> ready()
    {
        if (!heard("ready", 30000)) return std::nullopt;
        const QList<QByteArray> words = told_.trimmed().split('\n').front().split(' ');
        if (words.size() != 3) return std::nullopt;
        return QPoint(words[1].toInt(), words[2].toInt());
    }
    const QByteArray& told() const { return told_; }

private:
    QProcess process_;
    QByteArray told_;
};

} // namespace editor_run_tests

// A person drags a 2 s sound out of another program, first over the picture, which only tells where it can go
// and takes nothing, then onto the zoom row: take.json gains one clip that starts at the time under the drop
// point, its file copied into "audio" under a name of its own.
TEST(X11_EditorRun, ASoundDraggedFromAnotherProgramIsToldOverThePictureAndBecomesAClipOnTheZoomRow)
{
    using namespace editor_run_tests;
    ASSERT_EQ(QGuiApplication::platformName(), "xcb");
    VANTREL_NEEDS_TOOLS("xdotool", "ffmpeg");

    constexpr int seconds = 10;
    const auto library = freshUser();
    const auto folder = recordedTake(library, false, seconds);
    const fs::path elsewhere = TestSupport::makeTempFolder("music");
    const fs::path song = elsewhere / "song.m4a";
    runToEnd("ffmpeg", {"-v", "error", "-y", "-f", "lavfi", "-i", "sine=frequency=440:duration=2", "-c:a", "aac",
                   QString::fromStdString(song.string())});
    ASSERT_TRUE(fs::exists(song));
    keepLog();
    auto running = launchShown();
    ASSERT_TRUE(TestSupport::waitUntil([] { return shownNamed("zoomTrack") != nullptr; }, 30000)) << log();
    pause(600);

    // The sound carried from the other program to `target`, where `there` looks before it is let go; how the
    // other program says the drag ended.
    const auto carry = [&](QPoint target, const std::function<void()>& there) -> QByteArray {
        DragSource source(song);
        const auto from = source.ready();
        if (!from) return "never ready: " + source.told();
        CarryButtonHeld letGoAtTheEnd;
        runAlong("xdotool", {"mousemove", QString::number(from->x()), QString::number(from->y())});
        runAlong("xdotool", {"mousedown", "1"});
        for (int step = 1; step <= 6; ++step) {
            const QPoint at = *from + (target - *from) * step / 6;
            runAlong("xdotool", {"mousemove", QString::number(at.x()), QString::number(at.y())});
            pause(150);
        }
        pause(300);
        there();
        runAlong("xdotool", {"mouseup", "1"});
        source.heard("ended");
        return source.told();
    };

    // 1. Over the picture: a line over it, and letting go there does nothing.
    QWidget* picture = shownNamed("stage");
    ASSERT_NE(picture, nullptr);
    const QByteArray onPicture = carry(picture->mapToGlobal(picture->rect().center()), [&] {
        EXPECT_TRUE(TestSupport::waitUntil([] { return shownNamed("told") != nullptr; }, 3000)) << log();
        grabScreen(pictures, "carry-over-picture");
    });
    EXPECT_TRUE(onPicture.contains("ended")) << onPicture.toStdString();
    EXPECT_TRUE(TestSupport::waitUntil([] { return log().find("let go on the picture: nothing done") != std::string::npos; },
                                       3000))
        << log();
    EXPECT_NE(log().find("over the picture: files: 1 sound, told to go to the tracks"), std::string::npos) << log();
    EXPECT_TRUE(TestSupport::waitUntil([] { return shownNamed("told") == nullptr; }, 3000));
    pause(800);
    EXPECT_EQ(savedClips(folder).size(), 0);

    // 2. Onto the zoom row, 4 s in.
    QWidget* content = shownNamed("trackContent");
    QWidget* row = shownNamed("zoomTrack");
    ASSERT_NE(content, nullptr);
    const double pointsPerSecond = (content->width() - 28.0) / seconds;
    const int x = int(std::lround(14 + 4 * pointsPerSecond));
    const double expected = (x - 14) / pointsPerSecond;
    const QByteArray onTracks = carry(row->mapToGlobal(QPoint(x, row->height() / 2)),
                                      [&] { grabScreen(pictures, "carry-over-tracks"); });
    EXPECT_TRUE(onTracks.contains("ended copy")) << onTracks.toStdString();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return savedClips(folder).size() == 1; }, 10000)) << log();
    pause(1000);
    const QJsonArray clips = savedClips(folder);
    ASSERT_EQ(clips.size(), 1);
    const QJsonObject clip = clips[0].toObject();
    EXPECT_NEAR(clip["start"].toDouble(), expected, 1.0 / 30) << log();
    const std::string file = clip["file"].toString().toStdString();
    ASSERT_FALSE(file.empty());
    EXPECT_EQ(file.find('/'), std::string::npos);
    EXPECT_TRUE(fs::exists(folder / "audio" / file)) << file;
    EXPECT_TRUE(fs::exists(song));
    grabScreen(pictures, "sound-let-go");
    stopKeepingLog();
}

namespace editor_run_carry {

using namespace editor_run_tests;

// A person's hand, on a thread of its own. A drag out of the list runs a loop of its own inside the window's
// mouse move, so the test's thread cannot move the pointer on while it lasts: the hand does, and reads the
// window on the GUI thread, which that loop keeps turning.
class Hand {
public:
    // Runs `steps` with a hand and keeps the GUI turning until they end; the button is up afterwards.
    static void act(const std::function<void(Hand&)>& steps)
    {
        std::atomic<bool> done = false;
        Hand hand;
        std::thread acting([&] {
            steps(hand);
            if (hand.held_) hand.up();
            done = true;
        });
        // Every step of the hand ends within its own time, so this ends too.
        while (!done) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            QThread::msleep(1);
        }
        acting.join();
    }

    void moveTo(QPoint at)
    {
        xdotool({"mousemove", "--sync", QString::number(at.x()), QString::number(at.y())});
        at_ = at;
    }
    void down()
    {
        xdotool({"mousedown", "1"});
        held_ = true;
    }
    void up()
    {
        xdotool({"mouseup", "1"});
        held_ = false;
    }
    // Without clearing modifiers: xdotool counts a held button as one and would let it go.
    void key(const QString& keys) { xdotool({"key", keys}); }
    // From where it is to `to`, in the steps a hand makes.
    void carryTo(QPoint to, int steps = 8)
    {
        const QPoint from = at_;
        for (int step = 1; step <= steps; ++step) {
            std::this_thread::sleep_for(std::chrono::milliseconds(60));
            at_ = from + (to - from) * step / steps;
            xdotool({"mousemove", QString::number(at_.x()), QString::number(at_.y())});
        }
    }
    // Runs `work` on the GUI thread and answers what it answered.
    template <class Work>
    auto onGui(Work work) -> decltype(work())
    {
        using Answer = decltype(work());
        if constexpr (std::is_void_v<Answer>) {
            QMetaObject::invokeMethod(qApp, [&] { work(); }, Qt::BlockingQueuedConnection);
        } else {
            std::optional<Answer> answer;
            QMetaObject::invokeMethod(qApp, [&] { answer = work(); }, Qt::BlockingQueuedConnection);
            return std::move(*answer);
        }
    }
    // Waits until the condition, read on the GUI thread, holds; true when it did in time.
    bool waitFor(const std::function<bool()>& condition, int milliseconds)
    {
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
        for (;;) {
            if (onGui(condition)) return true;
            if (std::chrono::steady_clock::now() > until) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }

private:
    static void xdotool(const QStringList& arguments) { QProcess::execute("xdotool", arguments); }

    QPoint at_;
    bool held_ = false;
};

// The program's log from line `from` on, as a test reads it.
struct LogFrom {
    qsizetype from = loggedFrom(0).size();

    bool has(const std::string& words) const { return count(words) > 0; }
    int count(const std::string& words) const
    {
        const QString looked = QString::fromStdString(words);
        const QStringList lines = loggedFrom(from);
        return int(std::count_if(lines.begin(), lines.end(), [&](const QString& line) { return line.contains(looked); }));
    }
};

QPoint centreOf(QWidget* widget)
{
    return widget->mapToGlobal(widget->rect().center());
}

// The open take (10 s, newest, so the editor opens it) and an older 3 s take beside it in the list, the
// program showing both.
struct CarryRun {
    static constexpr int seconds = 10;
    static constexpr int guestSeconds = 3;

    fs::path library;
    fs::path open;
    fs::path guest;
    FoundationKit::Uuid guestID;
    std::unique_ptr<Launched> running;
    LibraryFeature::LibraryRecordingsView* list = nullptr;

    // With `splitAt`, the open take is split there.
    static std::unique_ptr<CarryRun> start(std::optional<double> splitAt = std::nullopt)
    {
        auto made = std::make_unique<CarryRun>();
        made->library = freshUser();
        made->guest = recordedTake(made->library, false, guestSeconds);
        {
            auto take = RodeDid::TakeLibrary::read(made->guest);
            take->name = "Guest";
            take->created = FoundationKit::Date{FoundationKit::Date::now().secondsSince1970 - 600};
            RodeDid::TakeLibrary::save(*take);
            made->guestID = take->id;
        }
        made->open = recordedTake(made->library, false, seconds);
        if (splitAt) {
            auto take = RodeDid::TakeLibrary::read(made->open);
            take->split(*splitAt);
            RodeDid::TakeLibrary::save(*take);
        }
        keepLog();
        made->running = launchShown();
        QWidget* window = made->running->window;
        const bool shown = TestSupport::waitUntil([&] {
            made->list = dynamic_cast<LibraryFeature::LibraryRecordingsView*>(window->findChild<QWidget*>("libraryRecordings"));
            return shownNamed("piecesTrack") && made->list && made->list->isVisible() &&
                   made->list->rowIdsInView().size() == 2;
        }, 30000);
        EXPECT_TRUE(shown) << "screen row " << (shownNamed("piecesTrack") != nullptr) << ", rows listed "
                           << (made->list ? made->list->rowIdsInView().size() : 0) << "\n" << log();
        if (!shown) return nullptr;
        return made;
    }

    ~CarryRun() { stopKeepingLog(); }

    // Where a hand takes the guest's row.
    QPoint guestRow() const { return list->viewport()->mapToGlobal(list->rowRect(guestID).center()); }
    // The point on the screen row at `time` of the open take as it first was.
    QPoint onScreenRow(double time) const
    {
        QWidget* row = shownNamed("piecesTrack");
        return row->mapToGlobal(QPoint(xAt(time), row->height() - 24));
    }
    QPoint onRuler(double time) const { return shownNamed("trackContent")->mapToGlobal(QPoint(xAt(time), 6)); }
    // The whole take fits the lanes, 14 points in from each end; the rows' x is the content's.
    static int xAt(double time)
    {
        return int(std::lround(14 + time * (shownNamed("trackContent")->width() - 28.0) / seconds));
    }
    std::string json() const { return FoundationKit::readFile(open / "take.json"); }

    // The hand takes the guest's row and carries it over the picture, where it waits until the tracks hold the
    // band for a new video track (which moves the rows below it).
    void lift(Hand& hand) const
    {
        hand.moveTo(hand.onGui([this] { return guestRow(); }));
        hand.down();
        hand.carryTo(hand.onGui([] { return centreOf(shownNamed("stage")); }));
        EXPECT_TRUE(hand.waitFor([] { return shownNamed("angleBand") != nullptr; }, 5000));
    }
};

} // namespace editor_run_carry

// A person carries the older take's row out of the list: over the picture, which tells where it can go and
// takes nothing; over the tracks and given up with Escape, which changes nothing; onto "+ Add video track",
// which makes it a video track of the open take.
TEST(X11_EditorRun, ARecordingCarriedOutOfTheListIsToldOverThePictureGivenUpWithEscapeAndAddedAsAVideoTrack)
{
    using namespace editor_run_carry;
    ASSERT_EQ(QGuiApplication::platformName(), "xcb");
    VANTREL_NEEDS_TOOLS("xdotool");
    auto run = CarryRun::start();
    ASSERT_TRUE(run);
    const std::string before = run->json();

    // 1. Over the picture: one line, for a recording that may go between pieces or become a video track; let go
    // there, nothing is done.
    {
        const LogFrom lines;
        QString told;
        Hand::act([&](Hand& hand) {
            run->lift(hand);
            EXPECT_TRUE(hand.waitFor([&] {
                auto* line = dynamic_cast<EditorFeature::ToldView*>(shownNamed("told"));
                if (line) told = line->words();
                return line != nullptr;
            }, 5000));
            hand.onGui([] { grabScreen(pictures, "carry-row-over-picture"); });
            hand.up();
        });
        EXPECT_EQ(told.toStdString(), "Let go on the tracks · between two pieces, or as a video track above");
        EXPECT_TRUE(lines.has("over the picture: a recording (video, no sound, not open, not an angle), told to go to "
                              "the tracks")) << log();
        EXPECT_TRUE(TestSupport::waitUntil([&] { return lines.has("let go on the picture: nothing done"); }, 5000)) << log();
        EXPECT_TRUE(TestSupport::waitUntil([&] { return lines.has("let go by the mouse: off the tracks"); }, 5000)) << log();
        EXPECT_TRUE(TestSupport::waitUntil([] { return shownNamed("told") == nullptr; }, 5000));
        EXPECT_EQ(run->json(), before);
    }

    // 2. Over the tracks, then Escape: given up, nothing changed.
    {
        const LogFrom lines;
        Hand::act([&](Hand& hand) {
            run->lift(hand);
            hand.carryTo(hand.onGui([&] { return run->onScreenRow(5); }));
            EXPECT_TRUE(hand.waitFor([&] { return lines.has("aim: between"); }, 5000)) << log();
            hand.onGui([] { grabScreen(pictures, "carry-row-over-tracks"); });
            hand.key("Escape");
            EXPECT_TRUE(hand.waitFor([&] { return lines.has("given up: "); }, 5000)) << log();
            hand.up();
        });
        EXPECT_TRUE(TestSupport::waitUntil([&] { return lines.has("given up: nothing done"); }, 5000)) << log();
        EXPECT_EQ(lines.count("let go"), 0) << log();
        EXPECT_EQ(run->json(), before);
    }

    // 3. Onto "+ Add video track": one angle of it, its video copied beside take.json.
    Hand::act([&](Hand& hand) {
        run->lift(hand);
        hand.carryTo(hand.onGui([] { return centreOf(shownNamed("angleBand")); }));
        hand.onGui([] { grabScreen(pictures, "carry-row-over-band"); });
        hand.up();
    });
    const auto angles = [&] { return readTake(run->open)["angles"].toArray(); };
    ASSERT_TRUE(TestSupport::waitUntil([&] { return angles().size() == 1; }, 20000)) << log();
    const QJsonObject angle = angles()[0].toObject();
    EXPECT_EQ(angle["recording"].toString().toStdString(), run->guestID.toString());
    const std::string file = angle["file"].toString().toStdString();
    EXPECT_EQ(file.find('/'), std::string::npos) << file;
    EXPECT_TRUE(fs::exists(run->open / file)) << file;
    EXPECT_EQ(fs::file_size(run->open / file), fs::file_size(run->guest / "screen.mov"));
    grabScreen(pictures, "carry-row-added-as-video-track");
}

namespace editor_run_carry {

double savedDuration(const fs::path& folder)
{
    return readTake(folder)["duration"].toDouble();
}

// The lanes show the tracks whole: no room open or closing, nothing arriving, nothing springing.
bool everyRoomClosed()
{
    auto* lanes = findShown<EditorFeature::TrackLanesView>([](auto*) { return true; });
    if (!lanes || lanes->isMoving() || !lanes->arrivingViews().empty()) return false;
    const auto& slices = lanes->shownSlices();
    return slices.empty() || (slices.size() == 1 && slices[0] == EditorFeature::SliceViewModel{});
}

std::set<fs::path> foldersIn(const fs::path& library)
{
    std::set<fs::path> folders;
    for (const auto& entry : fs::directory_iterator(library))
        if (entry.is_directory()) folders.insert(entry.path());
    return folders;
}

// The hand carries what it holds over the ruler at 4 s, where the tracks make room for a band for a new video
// track once they know what it is (which moves the rows below), then down between the open take's two pieces
// and waits there for the room.
void intoTheRoom(Hand& hand, const CarryRun& run, const LogFrom& lines)
{
    hand.carryTo(hand.onGui([&] { return run.onRuler(4); }));
    EXPECT_TRUE(hand.waitFor([] { return shownNamed("angleBand") != nullptr; }, 5000));
    hand.carryTo(hand.onGui([&] { return run.onScreenRow(4); }));
    EXPECT_TRUE(hand.waitFor([&] { return lines.has("room made at place 1 of 3"); }, 5000)) << log();
}

} // namespace editor_run_carry

// The open take split at 4 s: the older take's row let go between the two pieces goes in there, and Ctrl+Z
// takes it out again; a row given up there with Escape changes nothing and closes the room; a 2 s video
// dragged out of another program goes in the same way, as a take of its own.
TEST(X11_EditorRun, ARecordingOrAVideoLetGoBetweenTwoPiecesIsPutInThereAndGivenUpWithEscapeIsNot)
{
    using namespace editor_run_carry;
    ASSERT_EQ(QGuiApplication::platformName(), "xcb");
    VANTREL_NEEDS_TOOLS("xdotool", "ffmpeg");
    const fs::path elsewhere = TestSupport::makeTempFolder("videos");
    const fs::path video = elsewhere / "clip.mp4";
    runToEnd("ffmpeg", {"-v", "error", "-y", "-f", "lavfi", "-i", "testsrc=size=640x360:rate=30:duration=2", "-c:v",
                   "libx264", "-pix_fmt", "yuv420p", QString::fromStdString(video.string())});
    ASSERT_TRUE(fs::exists(video));
    auto carried = CarryRun::start(4.0);
    ASSERT_TRUE(carried);
    const std::string before = carried->json();
    const double frame = 1.0 / 30;
    const auto shortID = [](const FoundationKit::Uuid& id) { return id.toString().substr(0, 8); };
    const std::string openID = shortID(RodeDid::TakeLibrary::read(carried->open)->id);
    EXPECT_TRUE(everyRoomClosed());

    // 4. The row let go between the pieces: the take grows by the guest's length, the guest's stretch from 4 s.
    {
        const LogFrom lines;
        Hand::act([&](Hand& hand) {
            carried->lift(hand);
            intoTheRoom(hand, *carried, lines);
            hand.onGui([] { grabScreen(pictures, "carry-room-open"); });
            hand.up();
        });
        ASSERT_TRUE(TestSupport::waitUntil([&] {
            return std::abs(savedDuration(carried->open) - (CarryRun::seconds + CarryRun::guestSeconds)) <= frame;
        }, 60000)) << "duration " << savedDuration(carried->open) << "\n" << log();
        EXPECT_TRUE(lines.has("putting " + shortID(carried->guestID) + " into " + openID + " at 4.000000 s")) << log();
        EXPECT_TRUE(TestSupport::waitUntil([&] { return lines.has("the new stretch opens out"); }, 10000)) << log();
        EXPECT_TRUE(TestSupport::waitUntil(everyRoomClosed, 5000));
        grabScreen(pictures, "carry-row-put-in");
        press("ctrl+z");
        EXPECT_TRUE(TestSupport::waitUntil([&] { return carried->json() == before; }, 10000)) << carried->json();
    }

    // 6. Carried there again and given up with Escape: nothing changed, and the room closed.
    {
        const LogFrom lines;
        Hand::act([&](Hand& hand) {
            carried->lift(hand);
            intoTheRoom(hand, *carried, lines);
            hand.key("Escape");
            EXPECT_TRUE(hand.waitFor([&] { return lines.has("given up: nothing done"); }, 5000)) << log();
            hand.up();
        });
        EXPECT_TRUE(TestSupport::waitUntil([&] { return lines.has("room closed at place 1"); }, 5000)) << log();
        EXPECT_TRUE(TestSupport::waitUntil(everyRoomClosed, 5000));
        grabScreen(pictures, "carry-room-given-up");
        EXPECT_EQ(carried->json(), before);
    }

    // 5. The video dragged out of another program between the pieces: a take of its own in the library, put in
    // the same way.
    {
        const LogFrom lines;
        const auto folders = foldersIn(carried->library);
        DragSource source(video);
        const auto from = source.ready();
        ASSERT_TRUE(from) << source.told().toStdString();
        Hand::act([&](Hand& hand) {
            hand.moveTo(*from);
            hand.down();
            intoTheRoom(hand, *carried, lines);
            hand.onGui([] { grabScreen(pictures, "carry-video-room-open"); });
            hand.up();
        });
        EXPECT_TRUE(source.heard("ended copy")) << source.told().toStdString();
        ASSERT_TRUE(TestSupport::waitUntil([&] {
            return std::abs(savedDuration(carried->open) - (CarryRun::seconds + 2)) <= frame;
        }, 60000)) << "duration " << savedDuration(carried->open) << "\n" << log();
        EXPECT_TRUE(lines.has(" into " + openID + " at 4.000000 s")) << log();
        const auto now = foldersIn(carried->library);
        std::vector<fs::path> added;
        std::set_difference(now.begin(), now.end(), folders.begin(), folders.end(), std::back_inserter(added));
        ASSERT_EQ(added.size(), 1u);
        EXPECT_TRUE(fs::exists(added[0] / "take.json")) << added[0];
        EXPECT_TRUE(fs::exists(video));
        EXPECT_TRUE(TestSupport::waitUntil(everyRoomClosed, 10000));
        grabScreen(pictures, "carry-video-put-in");
    }
}

namespace editor_run_export {

using namespace editor_run_tests;

// The synthetic camera's green and magenta bars, which stand at the middle of its picture, the bubble's.
bool cameraBar(QRgb pixel)
{
    return near(pixel, QColor(16, 235, 16)) || near(pixel, QColor(235, 16, 235));
}

// A take of the display with the synthetic camera, recorded in the program as a person does: the record
// button, the display's card, the camera chosen, three seconds, Stop. Answers its folder, open in the editor.
fs::path recordCameraTake(QWidget* window, const fs::path& library)
{
    Standings standings;
    click(window->findChild<QWidget*>("recordButton"));
    const auto enabledCard = [] {
        return findShown<RecordingFeature::SourceCardView>([](auto* card) { return card->isEnabled(); });
    };
    EXPECT_TRUE(TestSupport::waitUntil([&] { return enabledCard() != nullptr; }, 20000)) << log();
    if (!enabledCard()) return {};
    click(enabledCard());
    choose("Synthetic camera");
    auto* start = shownNamed("startRecording");
    EXPECT_TRUE(TestSupport::waitUntil([&] { return start && start->isEnabled(); }, 10000));
    click(start);
    EXPECT_TRUE(standings.waitFor<RecordingStanding::Recording>(30000)) << log();
    if (!standings.at<RecordingStanding::Recording>()) return {};
    const double since = std::get<RecordingStanding::Recording>(standings.last().value).since.secondsSince1970;
    // The bar has settled in its place by the time three seconds are recorded.
    TestSupport::waitUntil([&] { return FoundationKit::Date::now().secondsSince1970 >= since + 3.0; }, 10000);
    grabScreen("editor-run-export", "0-recording");
    auto* stop = findShown<CaptureKit::StopButton>([](auto* button) { return button->isEnabled(); });
    EXPECT_NE(stop, nullptr);
    if (!stop) return {};
    click(stop);
    EXPECT_TRUE(standings.waitFor<RecordingStanding::Idle>(30000)) << log();
    EXPECT_TRUE(TestSupport::waitUntil([&] { return window->isVisible() && shownNamed("stage"); }, 30000)) << log();
    const auto takes = takesIn(library);
    EXPECT_EQ(takes.size(), 1u);
    return takes.empty() ? fs::path() : takes.front();
}

// Where the camera's bubble sits in a picture of the recording that fills `canvas`: the middle of its bars,
// as fractions of the canvas's width and height, and their width as a fraction of its width. None when
// no camera shows.
std::optional<QRectF> bubbleIn(const QImage& image, const QRect& canvas)
{
    double sumX = 0, sumY = 0;
    int count = 0, left = INT_MAX, right = INT_MIN;
    const QRect inside = canvas.intersected(image.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x) {
            if (!cameraBar(image.pixel(x, y))) continue;
            sumX += x;
            sumY += y;
            ++count;
            left = std::min(left, x);
            right = std::max(right, x);
        }
    }
    if (count < 50) return std::nullopt;
    const double width = double(right - left + 1) / canvas.width();
    return QRectF((sumX / count - canvas.left()) / canvas.width(), (sumY / count - canvas.top()) / canvas.height(),
                  width, width);
}

// The recorded picture on the stage: the smallest rectangle of black, the empty display's colour, which the
// stage's ground (a shade lighter) is not.
QRect pictureOnStage(const QImage& image, const QRect& stage)
{
    QRect found;
    const QRect inside = stage.intersected(image.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            if (qRed(pixel) <= 3 && qGreen(pixel) <= 3 && qBlue(pixel) <= 3) found |= QRect(x, y, 1, 1);
        }
    }
    return found;
}

bool sheetShown() { return shownNamed("exportSheet") != nullptr; }

} // namespace editor_run_export

namespace editor_run_tests {

using namespace editor_run_export;

// A camera take recorded in the program and exported as a person does it, through the sheet and the program's
// own save dialog: a dialog
// given up leaves the sheet as it was, a save that would replace the recording's own movie is refused with its
// reason in the sheet, and the saved video shows the camera where the stage did. Each later press of Ctrl+E or
// Export opens the sheet again, showing what was saved.
TEST(X11_EditorRun, ANewUserSavesACameraTakeThroughTheSaveDialogAndOpensTheSheetAgainAfterIt)
{
    ASSERT_EQ(QGuiApplication::platformName(), "xcb");
    const std::string shots = "editor-run-export";
    const auto library = freshUser();
    const fs::path out = TestSupport::makeTempFolder("editor-run-export") / "camera-take.mp4";
    keepLog();
    auto running = launchShown();
    const fs::path folder = recordCameraTake(running->window, library);
    ASSERT_FALSE(folder.empty());
    const auto movieBytes = fs::file_size(folder / "screen.mov");
    const auto recorded = RodeDid::TakeLibrary::read(folder);
    ASSERT_TRUE(recorded && recorded->webcam) << "the take has no camera";

    // 1. The stage shows the recording and the camera's bubble on it.
    ASSERT_TRUE(TestSupport::waitUntil([] { return shownNamed("stage") && shownNamed("headerExport"); }, 30000)) << log();
    QWidget* stage = shownNamed("stage");
    const QRect stageOnScreen(stage->mapToGlobal(QPoint(0, 0)), stage->size());
    std::optional<QRectF> onStage;
    QRect canvasOnStage;
    ASSERT_TRUE(TestSupport::waitUntil([&] {
        grabScreen(shots, "1-stage");
        const auto shown = QImage(QString::fromStdString((snapshots(shots) / "1-stage.png").string()))
                               .convertToFormat(QImage::Format_RGB32);
        canvasOnStage = pictureOnStage(shown, stageOnScreen);
        onStage = canvasOnStage.isEmpty() ? std::nullopt : bubbleIn(shown, canvasOnStage);
        return onStage.has_value();
    }, 20000)) << "the camera's bubble never showed on the stage\n" << log();

    // 2. Export opens the sheet; a frame rate is chosen.
    click(shownNamed("headerExport"));
    ASSERT_TRUE(TestSupport::waitUntil(sheetShown, 10000)) << log();
    choose("30 fps");
    grabScreen(shots, "2-sheet");

    // 3. The save dialog opens over the window; given up, it leaves the sheet as it was.
    click(shownNamed("exportSave"));
    ASSERT_TRUE(TestSupport::waitUntil([] { return saveDialog() != nullptr; }, 10000)) << "no save dialog opened\n" << log();
    EXPECT_EQ(saveDialog()->parentWidget(), running->window);
    grabScreen(shots, "3-dialog");
    press("Escape");
    ASSERT_TRUE(TestSupport::waitUntil([] { return saveDialog() == nullptr && sheetShown(); }, 10000))
        << "the sheet did not come back after the dialog was given up";
    EXPECT_TRUE(chip("30 fps") && chip("30 fps")->isChosen());
    EXPECT_NE(shownNamed("exportSave"), nullptr);
    EXPECT_FALSE(fs::exists(out));
    grabScreen(shots, "4-given-up");

    // 4. The recording's own movie as the name, its replacing confirmed: refused, the reason in the sheet, the
    // movie untouched.
    click(shownNamed("exportSave"));
    ASSERT_TRUE(TestSupport::waitUntil([] { return saveDialog() != nullptr; }, 10000));
    ASSERT_TRUE(typeInSaveDialog(QString::fromStdString((folder / "screen.mov").string()))) << typedName().toStdString();
    // The dialog asks before replacing a file from an event loop of its own, which Return's press runs in: its
    // Yes is clicked from there, by a pointer no wait of ours holds.
    bool asked = false;
    QTimer answering;
    QObject::connect(&answering, &QTimer::timeout, [&] {
        auto* question = findShown<QMessageBox>([](QMessageBox*) { return true; });
        if (!question || !question->button(QMessageBox::Yes)) return;
        answering.stop();
        asked = true;
        QWidget* yes = question->button(QMessageBox::Yes);
        const QPoint at = yes->mapToGlobal(yes->rect().center());
        QProcess::startDetached("xdotool", {"mousemove", "--sync", QString::number(at.x()), QString::number(at.y()),
                                            "click", "1"});
    });
    answering.start(50);
    press("Return");
    ASSERT_TRUE(TestSupport::waitUntil([&] { return asked; }, 10000)) << "the dialog did not ask before replacing a file";
    ASSERT_TRUE(TestSupport::waitUntil([] { return shownNamed("exportReason") != nullptr; }, 20000))
        << "the sheet did not say why nothing was saved\n" << log();
    EXPECT_TRUE(qobject_cast<QLabel*>(shownNamed("exportReason"))->text().contains("recording's own files"));
    EXPECT_EQ(exportSavedLine(), QString());
    EXPECT_EQ(fs::file_size(folder / "screen.mov"), movieBytes);
    grabScreen(shots, "5-refused");

    // 5. Saved under a name typed into the dialog: progress, then "Saved camera-take.mp4".
    saveThroughDialog(shots, "6", "exportSave", out);
    if (HasFatalFailure()) return;

    // 6. Closed, then opened again by Ctrl+E and by Export, each time showing what was saved.
    press("Escape");
    ASSERT_TRUE(TestSupport::waitUntil([] { return !sheetShown(); }, 10000));
    press("ctrl+e");
    EXPECT_TRUE(TestSupport::waitUntil([] { return sheetShown() && exportSavedLine() == "Saved camera-take.mp4"; }, 10000))
        << "Ctrl+E opened no sheet after the export";
    grabScreen(shots, "7-again-by-key");
    press("Escape");
    ASSERT_TRUE(TestSupport::waitUntil([] { return !sheetShown(); }, 10000));
    click(shownNamed("headerExport"));
    EXPECT_TRUE(TestSupport::waitUntil([] { return sheetShown() && exportSavedLine() == "Saved camera-take.mp4"; }, 10000))
        << "Export opened no sheet after the export";
    grabScreen(shots, "8-again-by-click");
    // Another rate chosen: the sheet no longer tells of the file saved at 30 fps and offers a plain save; the
    // rate it was saved at tells it again.
    choose("60 fps");
    EXPECT_TRUE(TestSupport::waitUntil([] { return exportSavedLine().isEmpty() && shownNamed("exportSave"); }, 10000))
        << "still: " << exportSavedLine().toStdString();
    grabScreen(shots, "8a-another-rate");
    choose("30 fps");
    EXPECT_TRUE(TestSupport::waitUntil([] { return exportSavedLine() == "Saved camera-take.mp4"; }, 10000));
    press("Escape");
    EXPECT_TRUE(TestSupport::waitUntil([] { return !sheetShown(); }, 10000));
    stopKeepingLog();
    running.reset();

    // 7. The video as chosen: H.264 at 30 fps, the recording's size and length, its sound if it has any.
    const auto probed = probe(out, shots, "camera-take.json");
    const auto video = streamsOf(probed, "video");
    ASSERT_EQ(video.size(), 1u);
    EXPECT_EQ(video[0]["codec_name"].toString(), "h264");
    EXPECT_EQ(video[0]["r_frame_rate"].toString(), "30/1");
    const QSize size(int(recorded->source.pixelWidth) & ~1, int(recorded->source.pixelHeight) & ~1);
    EXPECT_EQ(videoSize(probed), size);
    EXPECT_NEAR(durationOf(probed), recorded->length(), 1.0 / 30 + 1e-3)
        << "take.json: " << QJsonDocument(readTake(folder)).toJson(QJsonDocument::Compact).toStdString();
    EXPECT_EQ(streamsOf(probed, "audio").empty(), !recorded->hasSound());
    EXPECT_GT(probed["format"].toObject()["size"].toString().toLongLong(), 10'000);

    // 8. A frame of it shows the camera where the stage did.
    const fs::path frameFile = snapshots(shots) / "9-exported-frame.png";
    runToEnd("ffmpeg", {"-v", "error", "-y", "-nostdin", "-ss", "1", "-i", QString::fromStdString(out.string()), "-frames:v", "1",
                   QString::fromStdString(frameFile.string())});
    const QImage frame = QImage(QString::fromStdString(frameFile.string())).convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(frame.size(), size);
    const auto exported = bubbleIn(frame, frame.rect());
    ASSERT_TRUE(exported.has_value()) << "the exported frame shows no camera";
    EXPECT_NEAR(exported->x(), onStage->x(), 0.03);
    EXPECT_NEAR(exported->y(), onStage->y(), 0.03);
    EXPECT_NEAR(exported->width(), onStage->width(), 0.2 * onStage->width());
}

namespace editor_run_add {

constexpr double openSeconds = 8;
constexpr double secondFrom = 1.5;

// A test picture with one seeded noise as its sound, as ffmpeg writes it.
bool noiseMovie(const fs::path& file, double seconds)
{
    QProcess ffmpeg;
    ffmpeg.start("ffmpeg", {"-v", "error", "-y", "-nostdin", "-f", "lavfi", "-i", "testsrc=size=640x360:rate=30", "-f",
                            "lavfi", "-i", "anoisesrc=seed=11:sample_rate=48000:amplitude=0.5:color=pink", "-t",
                            QString::number(seconds), "-c:v", "libx264", "-pix_fmt", "yuv420p", "-c:a", "aac", "-ac",
                            "1", QString::fromStdString(file.string())});
    return ffmpeg.waitForFinished(120000) && ffmpeg.exitCode() == 0;
}

// A take of the library around a movie already written into its folder, `minutesAgo` old.
FoundationKit::Uuid addMenuTake(const RodeDid::TakeLibrary::NewFolder& made, const std::string& name, double seconds,
                                int minutesAgo, bool sound, bool picture)
{
    RodeDid::CursorTrack track;
    for (int i = 0; i <= int(seconds * 30); ++i) {
        track.t.push_back(i / 30.0);
        track.x.push_back(0.5);
        track.y.push_back(0.5);
    }
    track.looks.push_back({0, RodeDid::CursorKind::arrow, std::nullopt});
    track.write(made.url / "cursor.json");
    RodeDid::Take take;
    take.name = name;
    take.folder = made.url;
    take.created = FoundationKit::Date{FoundationKit::Date::now().secondsSince1970 - 60.0 * minutesAgo};
    take.duration = seconds;
    take.fps = 30;
    take.source.width = 640;
    take.source.height = 360;
    take.source.pixelWidth = 640;
    take.source.pixelHeight = 360;
    if (picture) take.source.origin = RodeDid::Take::Source::Origin::picture;
    if (sound) take.sound = RodeDid::Sound{true, false};
    RodeDid::TakeLibrary::save(take);
    return take.id;
}

// The picker's row of a recording, once shown.
EditorFeature::AngleCandidateRowView* pickerRow(const std::string& name)
{
    return findShown<EditorFeature::AngleCandidateRowView>(
        [&](EditorFeature::AngleCandidateRowView* row) { return row->row().name == name; });
}

// A control of the timeline once the timeline has room for every row and the control stays where it is drawn.
// A row just added is placed at once, the timeline around it grows in a later layout pass and moves every row
// and the bar above them: a click in between lands where the control no longer is, as a person's would.
QWidget* settledInTimeline(const std::function<QWidget*()>& find)
{
    QPoint was(-1, -1);
    QElapsedTimer since;
    const bool settled = TestSupport::waitUntil([&] {
        auto* names = shownNamed("trackNames");
        auto* control = find();
        if (!names || !control || names->visibleRegion() != QRegion(names->rect())) {
            was = QPoint(-1, -1);
            return false;
        }
        const QPoint at = control->mapToGlobal(control->rect().center());
        if (at != was) {
            was = at;
            since.start();
            return false;
        }
        return since.elapsed() >= 200;
    }, 20000);
    return settled ? find() : nullptr;
}

// The timeline bar's Add (the library's add button has the same name).
QWidget* timelineAdd()
{
    return findShown<QWidget>([](QWidget* widget) {
        return widget->objectName() == "addButton" && widget->parentWidget() &&
               widget->parentWidget()->objectName() == "addMenu";
    });
}

// Add, then the item of that kind, with the pointer.
void chooseFromAdd(const QString& item)
{
    QWidget* add = settledInTimeline(timelineAdd);
    ASSERT_NE(add, nullptr);
    click(add);
    const bool opened = TestSupport::waitUntil([] { return shownNamed("addMenuContent") != nullptr; }, 10000);
    grabScreen(pictures, "add-menu-" + item.toStdString());
    ASSERT_TRUE(opened) << item.toStdString();
    // An angle still being added dims the angle item until its work is over.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return shownNamed(item) && shownNamed(item)->isEnabled(); }, 10000))
        << item.toStdString();
    click(shownNamed(item));
}

} // namespace editor_run_add

// Three takes: the one that opens, 8 s of a seeded noise; a second camera of its 1.5 s to 5.5 s; a picture. The
// user adds a zoom at the playhead from the Add menu, then the second take as an angle, which lines up by its
// sound; the picture is refused, and the second take, once an angle, says which video track it is.
TEST(Sound_EditorRun, TheAddMenuPlacesAZoomAndAddsTheSecondCameraAsAnAngleLinedUpBySound)
{
    using namespace editor_run_add;
    ASSERT_EQ(QGuiApplication::platformName(), "xcb");
    VANTREL_NEEDS_TOOLS("xdotool", "ffmpeg");
    const fs::path library = freshUser();
    const auto picture = RodeDid::TakeLibrary::newFolder(FoundationKit::Date::now(), library);
    ASSERT_TRUE(noiseMovie(picture.url / "screen.mov", 2));
    addMenuTake(picture, "Still", 2, 20, false, true);
    const auto second = RodeDid::TakeLibrary::newFolder(FoundationKit::Date::now(), library);
    const auto open = RodeDid::TakeLibrary::newFolder(FoundationKit::Date::now(), library);
    ASSERT_TRUE(noiseMovie(open.url / "screen.mov", openSeconds));
    runToEnd("ffmpeg", {"-v", "error", "-y", "-nostdin", "-ss", QString::number(secondFrom), "-t", "4", "-i",
                   QString::fromStdString((open.url / "screen.mov").string()), "-c:v", "libx264", "-pix_fmt",
                   "yuv420p", "-c:a", "aac", QString::fromStdString((second.url / "screen.mov").string())});
    ASSERT_TRUE(fs::exists(second.url / "screen.mov"));
    addMenuTake(second, "Second camera", 4, 10, true, false);
    addMenuTake(open, "Talk", openSeconds, 0, true, false);

    keepLog();
    auto running = launchShown();
    ASSERT_TRUE(TestSupport::waitUntil([] { return shownNamed("piecesTrack") != nullptr; }, 30000)) << log();

    // 1. The playhead to 3 s on the ruler, then Add, "Zoom": a placed zoom from there.
    QWidget* content = shownNamed("trackContent");
    ASSERT_NE(content, nullptr);
    pause(600);
    const int x = int(std::lround(14 + 3.0 * (content->width() - 28.0) / openSeconds));
    movePointer(content->mapToGlobal(QPoint(x, 12)));
    runAlong("xdotool", {"click", "1"});
    pause(300);
    chooseFromAdd("addItem.zoom");
    ASSERT_TRUE(TestSupport::waitUntil([&] { return savedZooms(open.url).size() == 1; }, 10000)) << log();
    const auto zoom = savedZooms(open.url).front();
    EXPECT_LE(zoom.start, 3.05);
    EXPECT_GE(zoom.end, 2.95);
    grabScreen(pictures, "add-zoom-placed");

    // 2. Add, "Angle": the second take can be taken, the picture cannot.
    chooseFromAdd("addItem.angle");
    ASSERT_TRUE(TestSupport::waitUntil([] { return pickerRow("Second camera") && pickerRow("Still"); }, 10000))
        << log();
    EXPECT_TRUE(pickerRow("Second camera")->isEnabled());
    EXPECT_FALSE(pickerRow("Still")->isEnabled());
    EXPECT_EQ(pickerRow("Still")->row().detail, "A picture cannot be a video track");
    EXPECT_EQ(pickerRow("Talk"), nullptr) << "the open take is no candidate";
    grabScreen(pictures, "add-angle-picker");

    // 3. The second take clicked: an angle of its own copied file, lined up by sound at 1.5 s.
    click(pickerRow("Second camera"));
    const auto angles = [&] { return readTake(open.url)["angles"].toArray(); };
    ASSERT_TRUE(TestSupport::waitUntil([&] { return angles().size() == 1; }, 60000)) << log();
    const QJsonObject angle = angles()[0].toObject();
    const QString file = angle["file"].toString();
    EXPECT_TRUE(QRegularExpression("^angle-[0-9a-f]{8}\\.mov$").match(file).hasMatch()) << file.toStdString();
    EXPECT_TRUE(fs::exists(open.url / file.toStdString()));
    const auto saved = RodeDid::TakeLibrary::read(open.url);
    ASSERT_TRUE(saved && saved->angleList().size() == 1);
    EXPECT_NEAR(saved->angleList()[0].offset(), secondFrom, 0.001) << FoundationKit::readFile(open.url / "take.json");
    EXPECT_TRUE(angle["matched"].toBool()) << FoundationKit::readFile(open.url / "take.json");

    // 4. The picker again: the second take is video track 2 now.
    ASSERT_TRUE(TestSupport::waitUntil([] { return shownNamed("addMenuContent") == nullptr; }, 10000));
    chooseFromAdd("addItem.angle");
    ASSERT_TRUE(TestSupport::waitUntil([] {
        auto* row = pickerRow("Second camera");
        return row && row->row().detail == "Already video track 2";
    }, 10000)) << log();
    EXPECT_FALSE(pickerRow("Second camera")->isEnabled());
    grabScreen(pictures, "add-angle-picker-again");
    press("Escape");
}

// The recording's sound is a beep under pink noise; another video's is a steady tone, nothing of which is in the
// recording; a third is the recording's 1.5 s to 5.5 s. Added as an angle from the Add menu, the tone's video
// starts where the recording does, unmatched, and its options say its sound could not be matched; the related one
// is then still lined up at 1.5 s.
TEST(X11_EditorRun, AnUnrelatedVideoAddedAsAnAngleIsToldNotLinedUpAndARelatedOneIsLinedUp)
{
    using namespace editor_run_add;
    ASSERT_EQ(QGuiApplication::platformName(), "xcb");
    VANTREL_NEEDS_TOOLS("xdotool", "ffmpeg");
    const fs::path library = freshUser();
    const auto movie = [](const QString& sound, double seconds, const fs::path& file) {
        runToEnd("ffmpeg", {"-v", "error", "-y", "-nostdin", "-f", "lavfi", "-i", "testsrc2=size=640x360:rate=30", "-f",
                       "lavfi", "-i", sound, "-t", QString::number(seconds), "-c:v", "libx264", "-pix_fmt", "yuv420p",
                       "-c:a", "aac", "-ac", "1", QString::fromStdString(file.string())});
        return fs::exists(file);
    };
    const auto stranger = RodeDid::TakeLibrary::newFolder(FoundationKit::Date::now(), library);
    ASSERT_TRUE(movie("sine=frequency=440:sample_rate=48000", 4, stranger.url / "screen.mov"));
    const auto toneID = addMenuTake(stranger, "Tone", 4, 20, true, false);
    const auto second = RodeDid::TakeLibrary::newFolder(FoundationKit::Date::now(), library);
    const auto open = RodeDid::TakeLibrary::newFolder(FoundationKit::Date::now(), library);
    ASSERT_TRUE(movie("aevalsrc=exprs='0.5*sin(2*PI*1000*t)*between(t,3,3.3)+0.05*(2*random(0)-1)':s=48000",
                      openSeconds, open.url / "screen.mov"));
    runToEnd("ffmpeg", {"-v", "error", "-y", "-nostdin", "-ss", QString::number(secondFrom), "-t", "4", "-i",
                   QString::fromStdString((open.url / "screen.mov").string()), "-c:v", "libx264", "-pix_fmt",
                   "yuv420p", "-c:a", "aac", QString::fromStdString((second.url / "screen.mov").string())});
    ASSERT_TRUE(fs::exists(second.url / "screen.mov"));
    const auto secondID = addMenuTake(second, "Second camera", 4, 10, true, false);
    addMenuTake(open, "Talk", openSeconds, 0, true, false);

    keepLog();
    auto running = launchShown();
    ASSERT_TRUE(TestSupport::waitUntil([] { return shownNamed("piecesTrack") != nullptr; }, 30000)) << log();
    const auto angles = [&] { return readTake(open.url)["angles"].toArray(); };

    // 1. Add, "Angle", the tone's video: added where the recording starts, not lined up.
    chooseFromAdd("addItem.angle");
    ASSERT_TRUE(TestSupport::waitUntil([] { return pickerRow("Tone") != nullptr; }, 10000)) << log();
    click(pickerRow("Tone"));
    ASSERT_TRUE(TestSupport::waitUntil([&] { return angles().size() == 1; }, 60000)) << log();
    EXPECT_FALSE(angles()[0].toObject()["matched"].toBool()) << FoundationKit::readFile(open.url / "take.json");
    const auto unmatched = RodeDid::TakeLibrary::read(open.url);
    ASSERT_TRUE(unmatched && unmatched->angleList().size() == 1);
    EXPECT_EQ(unmatched->angleList()[0].offset(), 0) << FoundationKit::readFile(open.url / "take.json");
    EXPECT_NE(log().find("its sound could not be matched"), std::string::npos) << log();

    // 2. Its settings: the options say its sound could not be matched with the recording's.
    ASSERT_TRUE(TestSupport::waitUntil([] { return shownNamed("addMenuContent") == nullptr; }, 10000));
    QWidget* settings = settledInTimeline([] { return shownNamed("angleSettings"); });
    ASSERT_NE(settings, nullptr) << log();
    click(settings);
    const auto note = [] {
        auto* shown = dynamic_cast<DesignKit::WrappedText*>(shownNamed("angleOptionsNote"));
        return shown ? shown->text() : QString();
    };
    const bool told = TestSupport::waitUntil([&] { return !note().isEmpty(); }, 10000);
    pause(300);
    grabScreen(pictures, "angle-not-lined-up");
    ASSERT_TRUE(told) << log();
    EXPECT_TRUE(note().startsWith("Its sound could not be matched with the recording's, so it starts where the "
                                  "recording does."))
        << note().toStdString();
    press("Escape");
    ASSERT_TRUE(TestSupport::waitUntil([] { return shownNamed("angleOptionsNote") == nullptr; }, 10000));

    // 3. Add, "Angle", the second camera: lined up by its sound at 1.5 s, the tone's left as it was.
    chooseFromAdd("addItem.angle");
    ASSERT_TRUE(TestSupport::waitUntil([] { return pickerRow("Second camera") != nullptr; }, 10000)) << log();
    click(pickerRow("Second camera"));
    ASSERT_TRUE(TestSupport::waitUntil([&] { return angles().size() == 2; }, 60000)) << log();
    const auto both = RodeDid::TakeLibrary::read(open.url);
    ASSERT_TRUE(both && both->angleList().size() == 2);
    for (const auto& angle : both->angleList()) {
        ASSERT_TRUE(angle.recording == secondID || angle.recording == toneID);
        const bool related = angle.recording == secondID;
        EXPECT_EQ(angle.matched, related) << FoundationKit::readFile(open.url / "take.json");
        EXPECT_NEAR(angle.offset(), related ? secondFrom : 0, 0.001) << FoundationKit::readFile(open.url / "take.json");
    }
    pause(500);
    grabScreen(pictures, "angle-lined-up-beside-unmatched");
}

} // namespace editor_run_tests

namespace editor_run_tests {

// take.json's bytes, for a comparison that an undo gives back exactly.
std::string takeBytes(const fs::path& folder)
{
    QFile file(QString::fromStdString((folder / "take.json").string()));
    if (!file.open(QIODevice::ReadOnly)) return {};
    return file.readAll().toStdString();
}

// A take cut at 3 s, the playhead put at 2.8 s on the ruler, Ctrl+T: take.json gains a 0.5 s dissolve on that
// cut, a click on the cut's mark shows its options with the dissolve's note, and Ctrl+Z gives take.json back.
TEST(X11_EditorRun, CtrlTPutsADissolveOnTheCutNearThePlayheadAndCtrlZTakesItOff)
{
    ASSERT_EQ(QGuiApplication::platformName(), "xcb");
    VANTREL_NEEDS_TOOLS("xdotool");

    constexpr int seconds = 10;
    const auto library = freshUser();
    const auto folder = recordedTake(library, false, seconds);
    {
        auto take = RodeDid::TakeLibrary::read(folder);
        ASSERT_TRUE(take);
        RodeDid::Cut cut;
        cut.start = 3;
        cut.end = 3;
        take->cuts = std::vector<RodeDid::Cut>{cut};
        RodeDid::TakeLibrary::save(*take);
    }
    const std::string before = takeBytes(folder);
    keepLog();
    auto running = launchShown();
    ASSERT_TRUE(TestSupport::waitUntil([] { return shownNamed("piecesTrack") != nullptr; }, 30000)) << log();
    QWidget* content = shownNamed("trackContent");
    QWidget* row = shownNamed("piecesTrack");
    ASSERT_NE(content, nullptr);
    // The whole take fits the lanes, 14 points in from each end; the row's x is the content's.
    const auto xOf = [&](double time) { return int(std::lround(14 + time * (content->width() - 28.0) / seconds)); };
    pause(600);

    // 1. The playhead to 2.8 s by a click on the ruler, then Ctrl+T.
    movePointer(content->mapToGlobal(QPoint(xOf(2.8), 12)));
    runAlong("xdotool", {"click", "1"});
    pause(300);
    press("ctrl+t");
    const auto dissolve = [&] {
        const auto cuts = savedCuts(folder);
        return cuts.size() == 1 && cuts.front().transition &&
               cuts.front().transition->kind == RodeDid::Transition::Kind::dissolve &&
               cuts.front().transition->duration == 0.5;
    };
    ASSERT_TRUE(TestSupport::waitUntil(dissolve, 5000)) << takeBytes(folder) << "\n" << log();
    EXPECT_EQ(savedCuts(folder).front().start, 3);
    pause(400);
    grabScreen(pictures, "transition-put");

    // 2. A click on the cut's mark, at the row's top: its options say it has a transition now.
    movePointer(row->mapToGlobal(QPoint(xOf(3), 11)));
    runAlong("xdotool", {"click", "1"});
    ASSERT_TRUE(TestSupport::waitUntil([] { return shownNamed("transitionNote") != nullptr; }, 5000)) << log();
    auto* note = qobject_cast<DesignKit::WrappedText*>(shownNamed("transitionNote"));
    ASSERT_NE(note, nullptr);
    EXPECT_TRUE(note->text().startsWith("It has a transition on it")) << note->text().toStdString();
    pause(400);
    grabScreen(pictures, "transition-options");
    press("Escape");
    pause(300);

    // 3. Ctrl+Z: take.json as it was before Ctrl+T.
    press("ctrl+z");
    EXPECT_TRUE(TestSupport::waitUntil([&] { return takeBytes(folder) == before; }, 5000))
        << takeBytes(folder) << "\n" << log();
    stopKeepingLog();
}

} // namespace editor_run_tests

namespace editor_run_tests {

// Six seconds of a still picture with the computer's sound and the microphone, as a take holds them.
fs::path sixSecondTake(const fs::path& library)
{
    const auto made = RodeDid::TakeLibrary::newFolder(FoundationKit::Date::now(), library);
    const QString movie = QString::fromStdString((made.url / "screen.mov").string());
    runToEnd("ffmpeg", {"-v", "error", "-y", "-nostdin", "-f", "lavfi", "-i", "color=c=0x1496AA:size=640x360:rate=30:duration=6",
                   "-f", "lavfi", "-i", "sine=frequency=440:sample_rate=48000:duration=6", "-f", "lavfi", "-i",
                   "sine=frequency=660:sample_rate=48000:duration=6", "-map", "0:v", "-map", "1:a", "-map", "2:a",
                   "-c:v", "libx264", "-preset", "ultrafast", "-pix_fmt", "yuv420p", "-c:a", "aac", movie});
    RodeDid::Take take;
    take.name = made.name;
    take.folder = made.url;
    take.duration = 6;
    take.fps = 30;
    take.source.width = take.source.pixelWidth = 640;
    take.source.height = take.source.pixelHeight = 360;
    take.sound = RodeDid::Sound{true, true};
    RodeDid::TakeLibrary::save(take);
    return made.url;
}

EditorFeature::CameraCaptureCardView* cameraCard()
{
    return findShown<EditorFeature::CameraCaptureCardView>([](auto*) { return true; });
}

// What the card shows, for a failure's message.
std::string cardState()
{
    grabScreen("editor-run-camera", "0-failed");
    auto* card = cameraCard();
    if (!card) return "no card shown";
    std::string text = "chips:";
    for (auto* chip : card->cameraChips())
        text += " [" + chip->text().toStdString() + (chip->isChosen() ? ", chosen]" : "]");
    auto* surface = card->previewBox()->surface();
    text += std::string("; allowed content ") + (card->allowedContent()->isVisible() ? "shown" : "hidden") +
            "; permission note " + (card->permissionNote()->isVisible() ? "shown" : "hidden") +
            "; no-camera note " + (card->noCameraNote()->isVisible() ? "shown" : "hidden") + "; surface " +
            (surface->isShowing() ? "showing" : "off") + ", picture " +
            (surface->pictureView()->picture().isNull() ? "none" : "there");
    return text;
}

// The card's button as a person reads it.
QString cameraButtonText()
{
    auto* card = cameraCard();
    return card ? card->recordActionButton()->text() : QString();
}

// The camera's picture shows in the card: its own preview, or the frames being recorded.
bool cardShowsCamera(bool recording)
{
    auto* card = cameraCard();
    if (!card) return false;
    auto* box = card->previewBox();
    if (recording) {
        auto* feed = box->feedView();
        return feed && feed->isVisible() && feed->hostedView();
    }
    return box->surface()->isShowing() && !box->surface()->pictureView()->picture().isNull();
}

// The stage draws the recorder's frames in the camera's place: the red of the camera's colour bars shows on
// the take's plain teal picture, as a person sees the screen.
bool stageShowsCamera()
{
    auto* stage = findShown<EditorFeature::StageView>([](auto*) { return true; });
    if (!stage || !stage->showsLiveCamera()) return false;
    const QWidget* picture = stage->frame();
    const QPoint at = picture->mapToGlobal(QPoint(0, 0));
    const QImage seen = QGuiApplication::primaryScreen()
                            ->grabWindow(0, at.x(), at.y(), picture->width(), picture->height())
                            .toImage();
    for (int y = 0; y < seen.height(); y += 2)
        for (int x = 0; x < seen.width(); x += 2) {
            const QColor colour = seen.pixelColor(x, y);
            if (colour.red() > 200 && colour.green() < 80 && colour.blue() < 80) return true;
        }
    return false;
}

std::vector<std::string> captureLeftovers()
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(FoundationKit::temporaryFolder())) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("vantrel-edcam-", 0) == 0 || name.rfind("vantrel-edmic-", 0) == 0) names.push_back(name);
    }
    return names;
}

TEST(Sound_EditorRun, AUserRecordsTheCameraOverTheRecordingAsItsOverlayThenAsAVideoTrackUntilPlaybackEnds)
{
    ASSERT_EQ(QGuiApplication::platformName(), "xcb");
    VANTREL_NEEDS_TOOLS("xdotool", "ffmpeg", "ffprobe");
    const std::string shots = "editor-run-camera";
    const auto library = freshUser();
    const fs::path folder = sixSecondTake(library);
    ASSERT_TRUE(fs::exists(folder / "screen.mov"));
    setenv("VANTREL_PANEL", "camera", 1);
    keepLog();
    auto running = launchShown();

    // 1. The camera tab (its rail button when the editor opened on another), whose card shows the synthetic
    // camera chosen, its picture live.
    ASSERT_TRUE(TestSupport::waitUntil([] { return cameraCard() || shownNamed("railButton.camera"); }, 30000)) << log();
    if (!cameraCard()) click(shownNamed("railButton.camera"));
    ASSERT_TRUE(TestSupport::waitUntil([] {
        auto* card = cameraCard();
        return card && !card->cameraChips().empty() && card->cameraChips()[0]->isChosen() &&
               card->cameraChips()[0]->text() == "Synthetic camera · External" && cardShowsCamera(false);
    }, 30000)) << "the card never showed the synthetic camera live: " << cardState() << "\n" << log();
    EXPECT_EQ(cameraButtonText(), "Record over video");
    EXPECT_FALSE(stageShowsCamera()) << "the take has no camera yet: nothing is being recorded";
    grabScreen(shots, "1-ready");

    // 2. Record: the player plays, stage and card show the camera, Stop counts; Stop after 3 s.
    click(cameraCard()->recordActionButton());
    ASSERT_TRUE(TestSupport::waitUntil([] { return cameraButtonText().startsWith("Stop recording · "); }, 20000)) << log();
    // The whole recording lasts 6 s: the count is looked at first, then what shows.
    ASSERT_TRUE(TestSupport::waitUntil([] { return cameraButtonText() == "Stop recording · 00:01"; }, 5000)) << log();
    EXPECT_TRUE(cardShowsCamera(true)) << "the card does not show the camera being recorded: " << cardState();
    EXPECT_TRUE(stageShowsCamera()) << "the stage does not show the camera being recorded";
    grabScreen(shots, "2-recording");
    ASSERT_TRUE(TestSupport::waitUntil([] { return cameraButtonText() == "Stop recording · 00:03"; }, 5000)) << log();
    click(cameraCard()->recordActionButton());
    ASSERT_TRUE(TestSupport::waitUntil([&] {
        const auto take = RodeDid::TakeLibrary::read(folder);
        return take && take->webcam && cameraButtonText() == "Record again";
    }, 30000)) << "the overlay clip was not attached\n" << log();
    grabScreen(shots, "3-overlay-attached");

    const auto first = RodeDid::TakeLibrary::read(folder);
    ASSERT_TRUE(first && first->webcam);
    EXPECT_TRUE(QRegularExpression("^camera-[0-9a-f]{8}\\.mov$").match(QString::fromStdString(first->webcam->file)).hasMatch())
        << first->webcam->file;
    EXPECT_EQ(first->webcam->offset, 0);
    ASSERT_TRUE(first->webcamLook);
    EXPECT_TRUE(first->webcamLook->isOn);
    EXPECT_EQ(first->webcamLook->shape, RodeDid::WebcamLook::Shape::circle);
    EXPECT_EQ(first->webcamLook->size, 0.18);
    EXPECT_TRUE(first->webcamLook->mirrored);
    const auto clips = first->levels().clips;
    const auto voiceClip = std::find_if(clips.begin(), clips.end(), [](const auto& clip) { return clip.name == "Camera Voice"; });
    ASSERT_NE(voiceClip, clips.end()) << "no voice-over clip";
    const fs::path voice = folder / "audio" / voiceClip->file;
    EXPECT_TRUE(fs::exists(voice));
    const auto movie = durationOf(probe(folder / first->webcam->file, shots, "camera.json"));
    const auto spoken = durationOf(probe(voice, shots, "voice.json"));
    EXPECT_NEAR(movie, 3, 0.5);
    EXPECT_NEAR(spoken, 3, 0.5);

    // 3. As a video track, recorded until the recording's end stops it by itself.
    click(cameraCard()->targetPill()->segment(1));
    ASSERT_TRUE(TestSupport::waitUntil([] { return cameraButtonText() == "Record over video"; }, 10000));
    grabScreen(shots, "4-video-track");
    click(cameraCard()->recordActionButton());
    ASSERT_TRUE(TestSupport::waitUntil([] { return cameraButtonText().startsWith("Stop recording · "); }, 20000)) << log();
    grabScreen(shots, "5-recording-track");
    ASSERT_TRUE(TestSupport::waitUntil([&] {
        const auto take = RodeDid::TakeLibrary::read(folder);
        return take && take->angleList().size() == 1 && !cameraButtonText().startsWith("Stop");
    }, 30000)) << "the clip did not stop with playback\n" << log();
    grabScreen(shots, "6-track-attached");
    const auto second = RodeDid::TakeLibrary::read(folder);
    ASSERT_TRUE(second);
    const auto angles = second->angleList();
    ASSERT_EQ(angles.size(), 1u);
    EXPECT_EQ(angles[0].name, "Synthetic camera");
    ASSERT_FALSE(angles[0].spans.empty());
    EXPECT_NEAR(angles[0].spans[0].start, movie, 0.1) << "where the first clip ended";
    EXPECT_TRUE(TestSupport::waitUntil([] { return captureLeftovers().empty(); }, 10000)) << captureLeftovers().front();
    stopKeepingLog();
    running.reset();
    unsetenv("VANTREL_PANEL");
}

} // namespace editor_run_tests

namespace editor_run_tests {

// Six seconds of flat light grey at 1280 × 720 and 60 fps with both sounds, kept as pieces 0–2.5 s and
// 3.5–6 s; no pointer is drawn and no backdrop, so every exported frame is the grey or the transition's dip.
fs::path greyCutTake(const fs::path& library, int grey)
{
    const auto made = RodeDid::TakeLibrary::newFolder(FoundationKit::Date::now(), library);
    const QString colour = QString("0x%1%1%1").arg(grey, 2, 16, QChar('0'));
    runToEnd("ffmpeg", {"-v", "error", "-y", "-nostdin", "-f", "lavfi", "-i",
                   "color=c=" + colour + ":size=1280x720:rate=60:duration=6", "-f", "lavfi", "-i",
                   "sine=frequency=440:sample_rate=48000:duration=6", "-f", "lavfi", "-i",
                   "sine=frequency=660:sample_rate=48000:duration=6", "-map", "0:v", "-map", "1:a", "-map", "2:a",
                   "-c:v", "libx264", "-preset", "ultrafast", "-pix_fmt", "yuv420p", "-c:a", "aac",
                   QString::fromStdString((made.url / "screen.mov").string())});
    RodeDid::CursorTrack track;
    for (int i = 0; i <= 6 * 30; ++i) {
        track.t.push_back(i / 30.0);
        track.x.push_back(0.5);
        track.y.push_back(0.5);
    }
    track.looks.push_back({0, RodeDid::CursorKind::arrow, std::nullopt});
    track.write(made.url / "cursor.json");
    RodeDid::Take take;
    take.name = made.name;
    take.folder = made.url;
    take.duration = 6;
    take.fps = 60;
    take.source.width = take.source.pixelWidth = 1280;
    take.source.height = take.source.pixelHeight = 720;
    take.style.isVisible = false;
    take.backdrop = RodeDid::Backdrop{};
    take.sound = RodeDid::Sound{true, true};
    RodeDid::Cut cut;
    cut.start = 2.5;
    cut.end = 3.5;
    take.cuts = std::vector<RodeDid::Cut>{cut};
    RodeDid::TakeLibrary::save(take);
    return made.url;
}

// The one transition take.json holds on its one cut, if any.
std::optional<RodeDid::Transition> savedTransition(const fs::path& folder)
{
    const auto cuts = savedCuts(folder);
    if (cuts.size() != 1) return std::nullopt;
    return cuts.front().transition;
}

bool holdsFade(const fs::path& folder, double seconds)
{
    const auto transition = savedTransition(folder);
    return transition && transition->kind == RodeDid::Transition::Kind::fade &&
           std::abs(transition->duration - seconds) < 0.011;
}

// Each frame's time and mean luma, as ffprobe reads them through the lavfi movie source.
std::vector<std::pair<double, double>> lumaPerFrame(const fs::path& movie)
{
    QProcess ffprobe;
    ffprobe.start("ffprobe", {"-v", "error", "-f", "lavfi", "-i",
                              "movie=" + QString::fromStdString(movie.string()) + ",signalstats", "-show_entries",
                              "frame=pts_time:frame_tags=lavfi.signalstats.YAVG", "-of", "csv=p=0"});
    EXPECT_TRUE(ffprobe.waitForFinished(120000));
    std::vector<std::pair<double, double>> frames;
    for (const QString& line : QString::fromUtf8(ffprobe.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts)) {
        const QStringList fields = line.trimmed().split(',');
        if (fields.size() >= 2) frames.emplace_back(fields[0].toDouble(), fields[1].toDouble());
    }
    return frames;
}

// A fade put from the bar's menu onto the one cut, made longer by its grip and undone, carried off onto the
// stage and brought back by Ctrl+Z, then exported through the sheet and the save dialog: the video dips to
// black over the transition's half second and is the grey everywhere else.
TEST(Sound_EditorRun, AFadeFromTheBarIsLengthenedCarriedOffBroughtBackAndExportedAsADip)
{
    ASSERT_EQ(QGuiApplication::platformName(), "xcb");
    VANTREL_NEEDS_TOOLS("xdotool", "ffmpeg", "ffprobe");
    const std::string shots = "editor-run-transition";
    constexpr int grey = 0xC8;
    const auto library = freshUser();
    const auto folder = greyCutTake(library, grey);
    const fs::path out = TestSupport::makeTempFolder("editor-run-transition") / "out.mp4";
    keepLog();
    auto running = launchShown();
    ASSERT_TRUE(TestSupport::waitUntil([] { return shownNamed("piecesTrack") && shownNamed("transitions"); }, 30000))
        << log();
    pause(600);
    grabScreen(shots, "0-opened");

    // 1. The bar's transitions, then "Fade": a 0.5 s fade on the cut.
    click(shownNamed("transitions"));
    ASSERT_TRUE(TestSupport::waitUntil([] { return shownNamed("transitionChip.fade") != nullptr; }, 10000)) << log();
    click(shownNamed("transitionChip.fade"));
    ASSERT_TRUE(TestSupport::waitUntil([&] { return holdsFade(folder, 0.5); }, 10000)) << takeBytes(folder) << log();
    const std::string withFade = takeBytes(folder);
    auto* marks = static_cast<EditorFeature::TransitionMarksView*>(shownNamed("transitionMarks"));
    ASSERT_NE(marks, nullptr);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return marks->shown().blocks.size() == 1; }, 5000));
    movePointer(running->window->mapToGlobal(QPoint(20, running->window->height() - 20)));
    pause(400);
    grabScreen(shots, "1-fade-put");

    // 2. The grip dragged right by a quarter second of points: 0.75 s; Ctrl+Z: 0.5 s.
    // The shade spans what the half second covers.
    const auto block = marks->shown().blocks.front();
    const double perSecond = block.shadeWidth / 0.5;
    ASSERT_GT(perSecond, 40) << "the tracks are too narrow to drag a quarter second";
    const QPoint grip = marks->mapToGlobal(marks->gripRect(block).center().toPoint());
    dragOnScreen(grip, grip + QPoint(int(std::lround(0.25 * perSecond)), 0));
    EXPECT_TRUE(TestSupport::waitUntil([&] { return holdsFade(folder, 0.75); }, 10000)) << takeBytes(folder) << log();
    grabScreen(shots, "2-lengthened");
    press("ctrl+z");
    EXPECT_TRUE(TestSupport::waitUntil([&] { return takeBytes(folder) == withFade; }, 10000)) << takeBytes(folder);
    pause(300);
    grabScreen(shots, "3-length-undone");

    // 3. The block carried up onto the stage: the fade is off; Ctrl+Z brings it back.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return marks->shown().blocks.size() == 1; }, 5000));
    const auto again = marks->shown().blocks.front();
    const QRectF body = marks->blockRect(again);
    const QPoint from = marks->mapToGlobal(QPointF(body.left() + 8, body.center().y()).toPoint());
    QWidget* stage = shownNamed("stage");
    ASSERT_NE(stage, nullptr);
    dragOnScreen(from, stage->mapToGlobal(stage->rect().center()));
    EXPECT_TRUE(TestSupport::waitUntil([&] { return savedCuts(folder).size() == 1 && !savedTransition(folder); }, 10000))
        << takeBytes(folder) << log();
    pause(300);
    grabScreen(shots, "4-carried-off");
    press("ctrl+z");
    EXPECT_TRUE(TestSupport::waitUntil([&] { return holdsFade(folder, 0.5); }, 10000)) << takeBytes(folder);
    pause(300);
    grabScreen(shots, "5-brought-back");

    // 4. Export in the header, 60 fps, saved as out.mp4 through the save dialog.
    click(shownNamed("headerExport"));
    ASSERT_TRUE(TestSupport::waitUntil([] { return shownNamed("exportSheet") != nullptr; }, 10000)) << log();
    choose("60 fps");
    grabScreen(shots, "6-sheet");
    saveThroughDialog(shots, "7", "exportSave", out);
    if (HasFatalFailure()) return;
    stopKeepingLog();
    running.reset();

    // 5. H.264 1280 × 720, 300 frames at 60 fps, AAC; dark over the fade, the grey before and after it.
    const auto probed = probe(out, shots, "out.json");
    const auto video = streamsOf(probed, "video");
    ASSERT_EQ(video.size(), 1u);
    EXPECT_EQ(video[0]["codec_name"].toString(), "h264");
    EXPECT_EQ(videoSize(probed), QSize(1280, 720));
    EXPECT_EQ(video[0]["r_frame_rate"].toString(), "60/1");
    EXPECT_EQ(video[0]["nb_frames"].toString(), "300");
    const auto audio = streamsOf(probed, "audio");
    ASSERT_FALSE(audio.empty());
    EXPECT_EQ(audio[0]["codec_name"].toString(), "aac");

    const auto source = lumaPerFrame(folder / "screen.mov");
    ASSERT_FALSE(source.empty());
    double greyLuma = 0;
    for (const auto& [time, luma] : source) greyLuma += luma;
    greyLuma /= double(source.size());
    const auto frames = lumaPerFrame(out);
    EXPECT_EQ(frames.size(), 300u);
    double darkest = 1e9;
    std::string off;
    for (const auto& [time, luma] : frames) {
        if (time >= 2.5 && time <= 3.0) darkest = std::min(darkest, luma);
        if ((time < 2.4 || time > 3.1) && std::abs(luma - greyLuma) > 0.02 * greyLuma)
            off += QString(" %1 s: %2;").arg(time, 0, 'f', 3).arg(luma, 0, 'f', 1).toStdString();
    }
    std::printf("mean luma: the grey %.1f, the darkest frame in 2.5-3.0 s %.1f\n", greyLuma, darkest);
    EXPECT_LT(darkest, greyLuma / 4) << "grey " << greyLuma;
    EXPECT_EQ(off, "") << "grey " << greyLuma;
}

} // namespace editor_run_tests

namespace editor_run_tests {

// A two-minute video put in through Add, "Video or picture", twice: while it is brought in and put in, the room
// at the place nearest the playhead tells its progress as a drop's does, and so does the header's status, with
// a cancel button beside it. Escape stops the first, the button the second; each time the recording stays as it
// was, its take.json byte for byte.
TEST(X11_EditorRun, AVideoPutInFromTheAddMenuTellsItsProgressAndEscapeOrCancelStopsIt)
{
    using namespace editor_run_carry;
    using namespace editor_run_add;
    ASSERT_EQ(QGuiApplication::platformName(), "xcb");
    VANTREL_NEEDS_TOOLS("xdotool", "ffmpeg");
    const fs::path elsewhere = TestSupport::makeTempFolder("menu-videos");
    const fs::path video = elsewhere / "long.mp4";
    // In the usual colours, so it is brought in by copying; two minutes, so putting it in lasts a while.
    runToEnd("ffmpeg", {"-v", "error", "-y", "-f", "lavfi", "-i", "testsrc=size=640x360:rate=30:duration=120", "-c:v",
                   "libx264", "-preset", "ultrafast", "-pix_fmt", "yuv420p", "-color_primaries", "bt709", "-color_trc",
                   "bt709", "-colorspace", "bt709", QString::fromStdString(video.string())});
    ASSERT_TRUE(fs::exists(video));
    auto carried = CarryRun::start(4.0);
    ASSERT_TRUE(carried);
    const std::string before = carried->json();
    const auto filesBefore = [&] {
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(carried->open)) names.insert(entry.path().filename().string());
        return names;
    };
    const auto namesBefore = filesBefore();
    const auto status = [] {
        auto* line = qobject_cast<VantrelApp::StatusView*>(shownNamed("status"));
        return line ? line->text().toStdString() : std::string();
    };
    const auto stopButton = [] { return shownNamed("stopPutInButton"); };
    EXPECT_EQ(status(), "Ready");
    EXPECT_EQ(stopButton(), nullptr) << "the cancel button shows with nothing to cancel";

    for (const std::string way : {"escape", "button"}) {
        SCOPED_TRACE(way);
        const LogFrom lines;
        chooseFromAdd("addItem.media");
        ASSERT_TRUE(TestSupport::waitUntil([] { return qobject_cast<QFileDialog*>(QApplication::activeWindow()); }, 20000));
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeWindow());
        auto* nameLine = dialog->findChild<QLineEdit*>("fileNameEdit");
        ASSERT_TRUE(nameLine);
        click(nameLine);
        const QString chosen = QString::fromStdString(video.string());
        runAlong("xdotool", {"type", "--delay", "10", chosen});
        ASSERT_TRUE(TestSupport::waitUntil([&] { return nameLine->text() == chosen; }, 10000)) << nameLine->text().toStdString();
        press("Return");

        // The room's chip tells the work as it goes, and the header with it.
        const auto told = [] {
            auto* lanes = findShown<EditorFeature::TrackLanesView>([](auto*) { return true; });
            if (!lanes) return std::string();
            for (auto* chip : lanes->arrivingViews())
                if (chip->isVisible() && chip->arriving().words.rfind("Adding ", 0) == 0) return chip->arriving().words;
            return std::string();
        };
        ASSERT_TRUE(TestSupport::waitUntil([&] {
            const std::string words = told();
            return !words.empty() && words != "Adding 0%" && status().rfind("Adding long ", 0) == 0;
        }, 60000)) << status() << log();
        // The room opened out, its chip whole.
        TestSupport::waitUntil([] {
            auto* lanes = findShown<EditorFeature::TrackLanesView>([](auto*) { return true; });
            return lanes && !lanes->isMoving();
        }, 3000);
        grabScreen(pictures, "add-menu-put-in-adding-" + way);
        EXPECT_FALSE(told().empty()) << "the put-in ended before it was stopped";
        EXPECT_TRUE(QRegularExpression("^Adding long \\d+%$").match(QString::fromStdString(status())).hasMatch()) << status();
        ASSERT_NE(stopButton(), nullptr);
        if (way == "escape") press("Escape");
        else click(stopButton());
        ASSERT_TRUE(TestSupport::waitUntil([&] { return lines.has("put-in cancelled: the recording stays as it was"); },
                                           30000))
            << log();
        EXPECT_TRUE(TestSupport::waitUntil(everyRoomClosed, 10000));
        EXPECT_TRUE(TestSupport::waitUntil([&] { return status() == "Ready" && !stopButton(); }, 10000)) << status();
        grabScreen(pictures, "add-menu-put-in-cancelled-" + way);
        EXPECT_EQ(carried->json(), before);
        EXPECT_EQ(filesBefore(), namesBefore) << "the put-in left files in the recording's folder";
        EXPECT_FALSE(lines.has("put in: now")) << log();
    }
}

} // namespace editor_run_tests
