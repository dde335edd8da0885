/*
 * Checks how our own windows are filmed and how the film is judged. The OwnWindowsWatch tests feed
 * hand-made frames to a Watch, which runs a look on each frame it accepts and keeps the frame's
 * time with the box found. The X11_OwnWindows tests put a coloured window on a real display,
 * capture it by screenshot or stream, and read the pixels or the kept boxes. Looks may still be
 * running when frames stop coming, so settle comes before kept is read, and kept is read under the
 * watch's lock. One test demands the offscreen platform while the X11 ones need an X server, so
 * they cannot all pass in one run.
 */
#include "X11TestSupport.h"

#include <CaptureKit/HostClock.h>
#include <CaptureKit/OverlayWindow.h>
#include <CaptureKit/Permissions.h>
#include <CaptureKit/SelfTestWatch.h>
#include <CaptureKit/X11Backend.h>
#include <CaptureKit/X11CaptureStream.h>

#include <TestSupport.h>
#include <TestTools.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QGuiApplication>
#include <QPalette>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

#include <xcb/xcb.h>

#include <array>
#include <atomic>
#include <cstdlib>
#include <cstring>

using namespace CaptureKit;
using namespace X11TestSupport;
using FoundationKit::Rect;
using SelfTest::Watch;

namespace {

// A frame of black pixels, one of them set to the given bytes.
CapturedFrame madeFrame(int width, int height, std::optional<QPoint> at = {}, std::array<std::uint8_t, 4> bgra = {},
                        FrameStatus status = FrameStatus::complete)
{
    // A frame without pixels is not filled. The four bytes of a pixel are blue, green, red, alpha,
    // so the fill is opaque black; every frame made here has the time 1.5, which the tests expect
    // back.
    MediaKit::Frame frame(width, height);
    if (!frame.isNull()) frame.fill(0, 0, 0, 255);
    if (at) std::memcpy(frame.row(at->y()) + at->x() * 4, bgra.data(), 4);
    return CapturedFrame{frame, 1.5, status};
}

std::vector<Watch::Frame> keptOf(Watch& watch)
{
    // Settling comes before the lock, so the frames handed in so far have been looked at. The list
    // is returned as a copy, and callers compare it without holding the lock.
    watch.settle();
    std::lock_guard guard(watch.lock);
    return watch.kept;
}

} // namespace

// A pixel counts as lit when its blue, green or red is above 70: 70 finds nothing, 71 gives a box
// of one pixel. Alpha plays no part, so a bright pixel with alpha 0 is found and a black opaque
// one is not.
TEST(OwnWindowsWatch, DefaultLookFindsTheBoxOfLitPixels)
{
    struct Case {
        const char* name;
        std::array<std::uint8_t, 4> bgra;
        std::optional<Rect> box;
    };
    const Rect pixel(5, 7, 1, 1);
    const std::vector<Case> cases{
        {"blue 70", {70, 0, 0, 255}, std::nullopt},   {"blue 71", {71, 0, 0, 255}, pixel},
        {"green 70", {0, 70, 0, 255}, std::nullopt},  {"green 71", {0, 71, 0, 255}, pixel},
        {"red 70", {0, 0, 70, 255}, std::nullopt},    {"red 71", {0, 0, 71, 255}, pixel},
        {"transparent, bright", {0, 200, 0, 0}, pixel}, {"alpha alone", {0, 0, 0, 255}, std::nullopt},
    };
    for (const auto& c : cases) {
        Watch watch;
        watch.stream(StreamOutputType::screen, madeFrame(20, 12, QPoint(5, 7), c.bgra));
        auto kept = keptOf(watch);
        ASSERT_EQ(kept.size(), 1u) << c.name;
        EXPECT_EQ(kept[0], (Watch::Frame{1.5, c.box})) << c.name;
    }

    // Two lit pixels span the box between them.
    MediaKit::Frame two(20, 12);
    // The red byte is set at (3, 2) and the green one at (17, 9). Both ends count, so the box is
    // 17 - 3 + 1 = 15 wide and 9 - 2 + 1 = 8 high.
    two.fill(0, 0, 0, 255);
    two.row(2)[3 * 4 + 2] = 255;
    two.row(9)[17 * 4 + 1] = 255;
    EXPECT_EQ(Watch::defaultLook(two.data(), 20, 12, two.stride()), Rect(3, 2, 15, 8));
    // No rows: nothing found.
    EXPECT_EQ(Watch::defaultLook(two.data(), 20, 0, two.stride()), std::nullopt);
}

TEST(OwnWindowsWatch, KeepsOnlyCompleteScreenFramesWithPixels)
{
    Watch watch;
    for (FrameStatus status : {FrameStatus::idle, FrameStatus::blank, FrameStatus::suspended, FrameStatus::started,
                               FrameStatus::stopped})
        watch.stream(StreamOutputType::screen, madeFrame(8, 8, QPoint(1, 1), {255, 255, 255, 255}, status));
    // A frame that carries no status at all is treated like one that is not complete.
    CapturedFrame unknown = madeFrame(8, 8);
    unknown.status.reset();
    watch.stream(StreamOutputType::screen, unknown);
    watch.stream(StreamOutputType::audio, madeFrame(8, 8));
    watch.stream(StreamOutputType::microphone, madeFrame(8, 8));
    // Complete and from the screen, but with an empty picture: there is nothing to look at, so it
    // is not kept.
    watch.stream(StreamOutputType::screen, CapturedFrame{{}, 2.0, FrameStatus::complete});
    EXPECT_TRUE(keptOf(watch).empty());

    // A complete frame with nothing lit is kept, without a box; a look of the caller's own is used.
    watch.stream(StreamOutputType::screen, madeFrame(8, 8));
    // This look ignores the pixels and answers with the whole frame, so a box of 8 by 6 below
    // proves that it ran in place of the default one.
    Watch own([](const std::uint8_t*, int width, int height, std::ptrdiff_t) {
        return std::optional<Rect>(Rect(0, 0, width, height));
    });
    own.stream(StreamOutputType::screen, madeFrame(8, 6));
    EXPECT_EQ(keptOf(watch), (std::vector<Watch::Frame>{{1.5, std::nullopt}}));
    EXPECT_EQ(keptOf(own), (std::vector<Watch::Frame>{{1.5, Rect(0, 0, 8, 6)}}));
}

TEST(OwnWindowsWatch, ASlowLookDropsTheOldestWaitingFramesAndNoneTwice)
{
    // Held by the test, this mutex stops the first look halfway, so the frames that follow must
    // queue.
    std::mutex gate;
    std::unique_lock held(gate);
    std::atomic<int> looked{0};
    Watch watch([&](const std::uint8_t*, int, int, std::ptrdiff_t) {
        // Counted before the wait on the gate, so a count of 1 means that the first frame has left
        // the queue and its look is under way.
        ++looked;
        std::lock_guard wait(gate);
        return std::optional<Rect>();
    });
    auto handlers = watch.handlers();
    auto frameAt = [](double time) {
        CapturedFrame frame = madeFrame(4, 4);
        frame.time = time;
        return frame;
    };
    handlers.frame(frameAt(0));
    // The first is being looked at; twelve more come meanwhile.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return looked == 1; }));
    for (int i = 1; i <= 12; ++i) handlers.frame(frameAt(i));
    // The gate must open before keptOf, whose settling waits for the looks that are blocked on it.
    held.unlock();
    std::vector<double> times;
    for (const auto& frame : keptOf(watch)) times.push_back(frame.time);
    // Frame 0 was already being looked at and survives. Of the twelve that came meanwhile the
    // newest eight are left: 1 to 4 were dropped to make room, and 5 to 12 follow in order.
    EXPECT_EQ(times, (std::vector<double>{0, 5, 6, 7, 8, 9, 10, 11, 12}));
}

TEST(OwnWindowsWatch, OffscreenTheScreenMayNotBeRecorded)
{
    ASSERT_EQ(QGuiApplication::platformName(), "offscreen");
    EXPECT_FALSE(SelfTest::mayRecordScreen());
}

namespace {

// Our own window of one colour, stacked below every other window, as the checks' overlays are.
class LoweredWindow {
public:
    // The fill has no margins round it, so the window shows one colour right to its corners, which
    // the tests sample. The constructor returns after the window is exposed, or after ten seconds
    // at most, plus a short pause.
    LoweredWindow(const QRect& frame, QColor colour)
        : window_(OverlayWindow::Options{OverlayWindow::desktopLevel - 1})
    {
        auto* layout = new QVBoxLayout(&window_);
        layout->setContentsMargins(0, 0, 0, 0);
        fill_ = new QWidget;
        fill_->setAutoFillBackground(true);
        QPalette palette = fill_->palette();
        palette.setColor(QPalette::Window, colour);
        fill_->setPalette(palette);
        layout->addWidget(fill_);
        window_.setGeometry(frame);
        window_.showAtLevel();
        TestSupport::waitUntil([&] { return window_.isVisible() && window_.windowHandle()->isExposed(); }, 10000);
        pause(200);
    }
    OverlayWindow& window() { return window_; }
    std::uint32_t id() { return std::uint32_t(window_.winId()); }

    // Drawn in another colour now; returns once the server has it.
    void recolour(QColor colour)
    {
        // The repaint draws at once instead of at a later turn of the event loop. Without it the
        // round trip that follows could finish before the new colour was even sent.
        QPalette palette = fill_->palette();
        palette.setColor(QPalette::Window, colour);
        fill_->setPalette(palette);
        window_.repaint();
        syncWithServer();
    }
    // Moved now; returns once the server has it.
    void moveTo(QPoint place)
    {
        window_.move(place);
        syncWithServer();
    }

private:
    static void syncWithServer()
    {
        // A round trip on Qt's own connection. The server handles one connection's requests in
        // order, so once this reply is here, those sent before it have been handled. The answer
        // itself is of no use and is freed.
        auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
        xcb_connection_t* connection = x11->connection();
        std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
    }

    OverlayWindow window_;
    // Owned by window_, which becomes its parent when the layout takes it in.
    QWidget* fill_ = nullptr;
};

// A failed ASSERT leaves only this helper, so the calling test records the failure and goes on.
void saveOwnSnapshot(const QImage& picture, const char* name)
{
    const QString folder = QString(CAPTUREKIT_SNAPSHOTS) + "/own-windows";
    ASSERT_TRUE(QDir().mkpath(folder));
    EXPECT_TRUE(picture.save(folder + "/" + name + ".png"));
}

// Compares red, green and blue one by one, each within the tolerance, and ignores alpha.
bool nearOwn(QColor a, QColor b, int tolerance = 2)
{
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance
        && std::abs(a.blue() - b.blue()) <= tolerance;
}

std::string colourName(QColor colour) { return colour.name().toStdString(); }

const QColor ownOrange(255, 128, 0);

// With no display listed this gives a default one instead of failing.
CaptureKit::Display firstOwnDisplay()
{
    auto content = X11Backend::shared()->shareableContent();
    return content.displays.empty() ? CaptureKit::Display{} : content.displays.front();
}

} // namespace

TEST(X11_OwnWindows, PicturesOurCoveredWindowAloneAndTheDisplayWithOnlyOurWindows)
{
    VANTREL_NEEDS_TOOLS("xlogo", "xdotool");
    Xlogo cover("360x260+300+200", "#2f8f3f");
    auto coverFrame = cover.frame();
    ASSERT_TRUE(coverFrame);
    // As the program does on starting, the screen's content is listed before our window shows.
    const CaptureKit::Display display = firstOwnDisplay();
    // Placed 60 right of and 50 below the cover's corner, so that the larger cover hides all of
    // it.
    const QRect ours(int(coverFrame->x()) + 60, int(coverFrame->y()) + 50, 200, 120);
    LoweredWindow window(ours, ownOrange);

    // On the screen the other program's window hides ours.
    const QImage screen = rootPicture();
    // The wide tolerance of 40 asks for a clearly different colour: the cover's red is 47 where
    // the orange has 255.
    EXPECT_FALSE(nearOwn(screen.pixelColor(ours.center()), ownOrange, 40)) << colourName(screen.pixelColor(ours.center()));

    // Our window is shareable, under its own id, and its shot shows it whole.
    auto content = X11Backend::shared()->shareableContent();
    // Points into content, which therefore has to outlive it.
    const CaptureKit::Window* listed = nullptr;
    for (const auto& candidate : content.windows)
        if (candidate.windowID == window.id()) listed = &candidate;
    ASSERT_TRUE(listed) << "our window is not listed";
    ASSERT_TRUE(listed->owningApplication);
    EXPECT_EQ(listed->owningApplication->processID, QCoreApplication::applicationPid());
    ContentFilter alone{ContentFilter::WindowContent{*listed}};
    // A filter of one window has its origin at that window's corner, not at its place on the
    // screen.
    EXPECT_EQ(alone.contentRect(), Rect(0, 0, 200, 120));
    auto shot = X11Backend::shared()->screenshot(alone, 200, 120);
    ASSERT_TRUE(shot);
    saveOwnSnapshot(*shot, "covered-window");
    EXPECT_EQ(shot->size(), QSize(200, 120));
    // The first pixel, the middle and the last pixel: (199, 119) is the far corner of 200 by 120.
    for (QPoint spot : {QPoint(0, 0), QPoint(100, 60), QPoint(199, 119)})
        EXPECT_TRUE(nearOwn(shot->pixelColor(spot), ownOrange)) << colourName(shot->pixelColor(spot)) << " at " << spot.x();

    // The display with only our windows: ours whole where it stands, black where the other program stands.
    const ContentFilter only = SelfTest::ownWindowsFilter(display);
    const int width = int(display.frame.width()), height = int(display.frame.height());
    auto picture = X11Backend::shared()->screenshot(only, width, height);
    ASSERT_TRUE(picture);
    saveOwnSnapshot(*picture, "only-our-windows");
    ASSERT_EQ(picture->size(), QSize(width, height));
    // Windows are placed in the coordinates of the whole screen, the picture starts at the
    // display's corner; the offset turns one into the other.
    const QPoint offset(int(display.frame.x()), int(display.frame.y()));
    // 20 in from the cover's corner is outside our window, which starts at 60 and 50, so only the
    // other program could have coloured this spot.
    const QPoint coverOnly = QPoint(int(coverFrame->x()) + 20, int(coverFrame->y()) + 20) - offset;
    EXPECT_EQ(picture->pixelColor(coverOnly), QColor(0, 0, 0)) << colourName(picture->pixelColor(coverOnly));
    EXPECT_TRUE(nearOwn(picture->pixelColor(ours.center() - offset), ownOrange))
        << colourName(picture->pixelColor(ours.center() - offset));
    EXPECT_TRUE(nearOwn(picture->pixelColor(ours.topLeft() - offset), ownOrange));
    EXPECT_TRUE(nearOwn(picture->pixelColor(ours.bottomRight() - offset), ownOrange));
    // One pixel diagonally outside the corner is already black, so the window is drawn neither
    // shifted nor enlarged.
    EXPECT_EQ(picture->pixelColor(ours.topLeft() - offset - QPoint(1, 1)), QColor(0, 0, 0));
}

TEST(X11_OwnWindows, FilmsOurWindowsAtMostOneFrameEachHundredTwentiethOfASecond)
{
    VANTREL_NEEDS_TOOLS("xlogo", "xdotool");
    Xlogo cover("360x260+300+200", "#2f8f3f");
    auto coverFrame = cover.frame();
    ASSERT_TRUE(coverFrame);
    const CaptureKit::Display display = firstOwnDisplay();
    const QRect ours(int(coverFrame->x()) + 60, int(coverFrame->y()) + 50, 200, 120);
    LoweredWindow window(ours, ownOrange);
    // A still window gives one picture: this one changes all the while.
    QTimer changing;
    changing.setTimerType(Qt::PreciseTimer);
    bool other = false;
    QObject::connect(&changing, &QTimer::timeout, [&] {
        other = !other;
        // Both colours have a red of 255, well above the look's limit of 70, so the change gives
        // new pictures but leaves the box the same.
        window.recolour(other ? QColor(255, 150, 0) : ownOrange);
    });
    changing.start(3);

    // The filmed area starts 50 left of and 40 above the window, relative to the display, which is
    // why each box below is expected at (50, 40).
    const QRect source(ours.x() - 50 - int(display.frame.x()), ours.y() - 40 - int(display.frame.y()), 300, 300);
    StreamConfiguration configuration;
    configuration.width = 300;
    configuration.height = 300;
    configuration.sourceRect = Rect(source.x(), source.y(), 300, 300);
    configuration.fps = 120;
    configuration.minimumFrameInterval = 1.0 / 120;
    auto stream = X11CaptureStream::make(SelfTest::ownWindowsFilter(display), configuration);

    Watch watch;
    std::atomic<bool> stopped{false};
    std::atomic<int> inside{0}, afterStop{0};
    CaptureStream::Handlers handlers = watch.handlers();
    auto deliver = handlers.frame;
    // Wraps the watch's own handler, which is captured by copy because this assignment replaces
    // it. The count inside is above zero while a delivery is running.
    handlers.frame = [&, deliver](CapturedFrame frame) {
        ++inside;
        if (stopped) ++afterStop;
        deliver(std::move(frame));
        --inside;
    };
    const double before = hostTime();
    stream->startCapture(handlers);
    pause(480);
    stream->stopCapture();
    // stopCapture may return only when no delivery is under way. The flag is set after that, so a
    // later delivery would be counted in afterStop.
    EXPECT_EQ(inside, 0);
    stopped = true;
    const double after = hostTime();
    watch.settle();
    std::vector<Watch::Frame> kept;
    {
        std::lock_guard guard(watch.lock);
        kept = watch.kept;
    }
    EXPECT_EQ(afterStop, 0);
    EXPECT_GE(kept.size(), 16u);
    // Pictures are taken at most once each 1/120 s, though the window changes more often.
    EXPECT_LE(double(kept.size()), (after - before) * 120 + 1);
    for (std::size_t i = 0; i < kept.size(); ++i) {
        EXPECT_GT(kept[i].time, before);
        EXPECT_LT(kept[i].time, after);
        if (i > 0) EXPECT_GT(kept[i].time, kept[i - 1].time) << "frames " << i - 1 << " and " << i;
        // Only our window is lit, whole, though another covers it.
        EXPECT_EQ(kept[i].box, Rect(50, 40, 200, 120)) << "frame " << i;
    }
}

// A film of something that moves is judged by when each picture came: a frame is timed by the moment the
// screen began to look as it shows, not by when it was read, up to a frame's time later.
TEST(X11_OwnWindows, EachFrameIsTimedByWhenItsPictureCameNotWhenItWasRead)
{
    const CaptureKit::Display display = firstOwnDisplay();
    const QRect ours(int(display.frame.x()) + 400, int(display.frame.y()) + 300, 200, 120);
    LoweredWindow window(ours, ownOrange);

    StreamConfiguration configuration;
    configuration.width = 400;
    configuration.height = 300;
    configuration.sourceRect = Rect(ours.x() - 50 - display.frame.x(), ours.y() - 40 - display.frame.y(), 400, 300);
    configuration.fps = 120;
    configuration.minimumFrameInterval = 1.0 / 120;
    auto stream = X11CaptureStream::make(SelfTest::ownWindowsFilter(display), configuration);
    // Where the window's first pixel is, and how red it is there.
    Watch watch([](const std::uint8_t* pixels, int width, int height,
                   std::ptrdiff_t bytesPerRow) -> std::optional<Rect> {
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const std::uint8_t* pixel = pixels + y * bytesPerRow + x * 4;
                // The box's width carries the pixel's red value, not a size, so place and colour
                // both fit in what the watch keeps. At the start the orange window gives (50, 40,
                // 255, 1).
                if (pixel[2] > 70) return Rect(x, y, pixel[2], 1);
            }
        return std::nullopt;
    });
    stream->startCapture(watch.handlers());
    pause(150);

    // Drawn anew and moved, each at its own place in the film's beat.
    struct Change {
        QColor colour;
        int right;
        double before = 0, after = 0;
    };
    // Each entry differs from the one before in either colour or place, never both, so every step
    // is a single redraw or a single move. The window starts orange and unmoved, which makes the
    // first a redraw.
    std::vector<Change> changes{{QColor(200, 128, 0), 0}, {QColor(200, 128, 0), 20}, {ownOrange, 20},
                                {ownOrange, 0},           {QColor(200, 128, 0), 0},  {QColor(200, 128, 0), 20},
                                {ownOrange, 20},          {ownOrange, 0}};
    QColor colour = ownOrange;
    int right = 0;
    for (Change& change : changes) {
        // The two readings bracket the change: it cannot have been on the screen before the first,
        // and the server has handled it by the second.
        change.before = hostTime();
        if (change.colour != colour) window.recolour(change.colour);
        if (change.right != right) window.moveTo(ours.topLeft() + QPoint(change.right, 0));
        change.after = hostTime();
        colour = change.colour;
        right = change.right;
        // 45 ms is 5.4 frames of 1/120 s, so each change falls at a different point between two
        // frames.
        pause(45);
    }
    stream->stopCapture();
    const std::vector<Watch::Frame> kept = keptOf(watch);

    // Only ever moves forward. The same looks come round again, changes 0 and 4 for one, so a
    // search from the start would find the earlier frame.
    std::size_t at = 0;
    for (std::size_t i = 0; i < changes.size(); ++i) {
        const Rect shows(50 + changes[i].right, 40, changes[i].colour.red(), 1);
        while (at < kept.size() && kept[at].box != shows) ++at;
        ASSERT_LT(at, kept.size()) << "no frame shows change " << i;
        // The server's clock counts whole milliseconds.
        EXPECT_GE(kept[at].time, changes[i].before - 0.001) << "change " << i;
        // The 3 ms allowed is less than the 8.3 ms between frames, so a time taken when the
        // picture was read could come too late to pass.
        EXPECT_LE(kept[at].time, changes[i].after + 0.003)
            << "change " << i << " was on the screen by " << changes[i].after << ", its frame is timed "
            << (kept[at].time - changes[i].after) * 1000 << " ms later";
    }
}

TEST(X11_OwnWindows, PreflightAndRefreshRate)
{
    EXPECT_TRUE(SelfTest::mayRecordScreen());
    ::setenv("VANTREL_PRETEND_DENIED", "1", 1);
    // The variable is set only while this object is made, yet the check below still expects a
    // refusal, so the object has to remember what it found at construction.
    Permissions pretending;
    ::unsetenv("VANTREL_PRETEND_DENIED");
    EXPECT_FALSE(SelfTest::mayRecordScreen(pretending));
    EXPECT_EQ(SelfTest::refreshRate(QGuiApplication::primaryScreen()), 60);
    // Without a screen to ask, the rate falls back to 60.
    EXPECT_EQ(SelfTest::refreshRate(nullptr), 60);
}
