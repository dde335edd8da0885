// The editor's screen as a new user meets it, by the keyboard as well as the mouse: where the keyboard focus is
// must be seen, in the export sheet and in the inspector.
#include "TakeRunSupport.h"

#include <FoundationKit/Date.h>
#include <MediaKit/Frame.h>
#include <MediaKit/MediaWriter.h>
#include <RodeDid/CursorTrack.h>
#include <RodeDid/Take.h>
#include <RodeDid/TakeLibrary.h>
#include <RodeDid/ZoomStyle.h>

#include <QImage>
#include <QPainter>

#include <cmath>
#include <cstdlib>

using namespace TakeRun;

namespace editor_screen_run {

const std::string focusPictures = "editor-screen-run";

// A 14 s take of one grey picture with seven clicks in three bunches (three zooms on clicks) and one zoom placed
// by hand over the last bunch.
fs::path clickedTake(const fs::path& library)
{
    const auto made = RodeDid::TakeLibrary::newFolder(FoundationKit::Date::now(), library);
    const int width = 640, height = 360, fps = 30, seconds = 14;
    {
        MediaKit::MediaWriter::Settings settings;
        MediaKit::MediaWriter::Video video;
        video.width = width;
        video.height = height;
        video.bitRate = 1'000'000;
        video.expectedFrameRate = fps;
        settings.video = video;
        MediaKit::MediaWriter writer(made.url / "screen.mov", settings);
        QImage picture(width, height, QImage::Format_ARGB32);
        picture.fill(QColor(90, 110, 130));
        const auto frame = MediaKit::Frame::fromImage(picture);
        writer.startSession(0.0);
        for (int n = 0; n < seconds * fps; ++n) EXPECT_TRUE(writer.appendVideo(frame, double(n) / fps));
        writer.endSession(double(seconds));
        writer.finish();
    }
    RodeDid::CursorTrack track;
    for (int i = 0; i <= seconds * 30; ++i) {
        track.t.push_back(i / 30.0);
        track.x.push_back(0.3 + 0.02 * i / 30.0);
        track.y.push_back(0.5);
    }
    for (double down : {1.0, 1.4, 1.8, 6.0, 6.5, 11.0, 11.3}) track.clicks.push_back({down, down + 0.1, 0, 0.5, 0.5});
    track.looks.push_back({0, RodeDid::CursorKind::arrow, std::nullopt});
    track.write(made.url / "cursor.json");

    RodeDid::Take take;
    take.name = made.name;
    take.folder = made.url;
    take.duration = seconds;
    take.fps = fps;
    take.source.width = take.source.pixelWidth = width;
    take.source.height = take.source.pixelHeight = height;
    RodeDid::ZoomStyle zoom;
    RodeDid::ZoomStyle::Placed placed;
    placed.start = 10.6;
    placed.end = 12.8;
    placed.scale = 1.6;
    zoom.placed.push_back(placed);
    take.zoom = zoom;
    RodeDid::TakeLibrary::save(take);
    return made.url;
}

QImage shot(const std::string& name)
{
    return QImage(QString::fromStdString((snapshots(focusPictures) / (name + ".png")).string())).convertToFormat(QImage::Format_RGB32);
}

// The mean difference per channel of one area of two pictures.
double changeIn(const QImage& one, const QImage& other, const QRect& area)
{
    const QRect inside = area.intersected(one.rect()).intersected(other.rect());
    if (inside.isEmpty()) return 0;
    double sum = 0;
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x) {
            const QRgb a = one.pixel(x, y), b = other.pixel(x, y);
            sum += std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b));
        }
    }
    return sum / (3.0 * inside.width() * inside.height());
}

QRect onScreen(QWidget* widget) { return {widget->mapToGlobal(QPoint(0, 0)), widget->size()}; }

// Tab, up to `tries` times, until the keyboard focus lands on a control inside `area`; that control, or null.
QWidget* tabInto(QWidget* area, int tries)
{
    for (int n = 0; n < tries; ++n) {
        press("Tab");
        QWidget* focused = nullptr;
        TestSupport::waitUntil([&] {
            focused = QApplication::focusWidget();
            return focused && area->isAncestorOf(focused);
        }, 500);
        if (focused && area->isAncestorOf(focused)) return focused;
    }
    return nullptr;
}

// The control holding the focus looks other than it did unfocused (in `before`), and the next Tab, which moves
// the focus on, brings that look back: what changed is the focus shown, not the control.
void expectFocusShown(QWidget* area, const std::string& name, int tries)
{
    grabScreen(focusPictures, name + "-before");
    const QImage before = shot(name + "-before");
    QWidget* focused = tabInto(area, tries);
    ASSERT_NE(focused, nullptr) << name << ": Tab never reached it";
    const QRect place = onScreen(focused);
    pause(200);
    grabScreen(focusPictures, name + "-focus");
    const QImage shown = shot(name + "-focus");
    EXPECT_GT(changeIn(before, shown, place), 4.0)
        << name << ": the focus on " << focused->metaObject()->className() << " \"" << focused->objectName().toStdString()
        << "\" is not seen";
    press("Tab");
    ASSERT_TRUE(TestSupport::waitUntil([&] { return QApplication::focusWidget() != focused; }, 2000));
    pause(200);
    grabScreen(focusPictures, name + "-moved-on");
    EXPECT_LT(changeIn(before, shot(name + "-moved-on"), place), 1.0) << name << ": the focus left a mark";
}

// Tab through the export sheet and through the zoom section: the control holding the focus is drawn with a ring.
TEST(X11_EditorScreenRun, TheKeyboardFocusIsSeenInTheExportSheetAndInTheInspector)
{
    ASSERT_EQ(QGuiApplication::platformName(), "xcb");
    if (QStandardPaths::findExecutable("xdotool").isEmpty()) GTEST_SKIP() << "xdotool is missing";

    const auto library = freshUser();
    clickedTake(library);
    keepLog();
    auto running = launchShown();
    QWidget* window = running->window;
    ASSERT_TRUE(TestSupport::waitUntil([] { return shownNamed("stage") && shownNamed("headerExport"); }, 30000)) << log();
    pause(600);

    // 1. The export sheet: its chips and its button.
    click(shownNamed("headerExport"));
    ASSERT_TRUE(TestSupport::waitUntil([] { return shownNamed("exportSave") != nullptr; }, 10000)) << log();
    movePointer(window->mapToGlobal(QPoint(20, window->height() - 20)));
    pause(500);
    expectFocusShown(shownNamed("exportSheet"), "export-sheet", 6);
    click(shownNamed("headerExport"));
    ASSERT_TRUE(TestSupport::waitUntil([] { return shownNamed("exportSheet") == nullptr; }, 10000));

    // 2. The zoom section of the inspector.
    click(shownNamed("railButton.zoom"));
    ASSERT_TRUE(TestSupport::waitUntil([] { return shownNamed("section.zoom") != nullptr; }, 10000)) << log();
    movePointer(window->mapToGlobal(QPoint(20, window->height() - 20)));
    pause(800);
    grabScreen(focusPictures, "zoom-section");
    expectFocusShown(shownNamed("section.zoom"), "zoom-section", 30);

    stopKeepingLog();
}

} // namespace editor_screen_run
