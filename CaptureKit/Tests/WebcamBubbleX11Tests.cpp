/*
 * These tests drive a WebcamBubble on a live X11 display: xdotool moves the pointer, clicks and
 * turns the wheel, and the checks read back the bubble's spot, area, look and drawn state or grab
 * pixels from the root window. Xlogo windows play the other programs that the bubble floats over
 * or follows. Input and window changes arrive asynchronously, so a test first waits for the bubble
 * to be exposed and then polls for an expected state before it compares exact values. The last
 * test also runs a recording and looks for the overlays in its frames.
 */
#include "X11TestSupport.h"

#include <CaptureKit/CameraPreviewSurface.h>
#include <CaptureKit/OverlayWindow.h>
#include <CaptureKit/Recorder.h>
#include <CaptureKit/RecordingHUD.h>
#include <CaptureKit/RecordingOutline.h>
#include <CaptureKit/SourceCatalog.h>
#include <CaptureKit/SyntheticCamera.h>
#include <CaptureKit/WebcamBubble.h>
#include <CaptureKit/WindowBoundsTracker.h>

#include <TestSupport.h>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QProcess>
#include <QScreen>
#include <QWindow>

#include <xcb/xcb.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <optional>

using namespace CaptureKit;
using namespace X11TestSupport;
using FoundationKit::Rect;
using RodeDid::WebcamLook;
using TestSupport::waitUntil;

namespace {

// Move and click go in one xdotool call, so the press lands where the pointer was just put. The
// pause lets the activation settle before the caller asks which window is active.
void click(QPoint at)
{
    runAlong("xdotool", {"mousemove", QString::number(at.x()), QString::number(at.y()), "click", "1"});
    pause(300);
}

// The conversion to int drops the fraction, so the point can lie up to a pixel left of or above
// the true centre. Callers that compare positions therefore allow a difference of 1.
QPoint centreOf(const Rect& spot) { return QPoint(int(spot.midX()), int(spot.midY())); }

// The size is a fraction of the area's width, and x and y place the bubble's centre as fractions
// of the area: 0.1 at (0.5, 0.5) in 1920 by 1080 is 192 wide, centred on (960, 540). Fields not
// set here keep their defaults.
WebcamLook bubbleLook(WebcamLook::Shape shape, double size, double x, double y)
{
    WebcamLook look;
    look.shape = shape;
    look.size = size;
    look.x = x;
    look.y = y;
    return look;
}

// The window handle is null until Qt has made the native window, so it is tested before the
// exposure is asked for. Pointer input sent before exposure could land on whatever is beneath.
bool showsOnScreen(WebcamBubble& bubble)
{
    return waitUntil([&] { return bubble.window()->windowHandle() && bubble.window()->windowHandle()->isExposed(); }, 10000);
}

// The synthetic camera feeding the bubble, stopped when the test ends.
class BubbleFeed {
public:
    // The callback keeps a reference to the bubble, so the bubble must be declared before its
    // feed. Locals are destroyed in reverse order, which stops the camera while the bubble still
    // exists.
    explicit BubbleFeed(WebcamBubble& bubble)
    {
        auto mode = CameraMode::choose(SyntheticCamera::defaultOffers(), CameraPreset::medium);
        camera_.start(*mode, [&bubble](const CameraFrame& frame) { bubble.shows(frame.picture); }, {});
    }
    ~BubbleFeed() { camera_.stop(); }

private:
    SyntheticCamera camera_;
};

// Owns the compositor selection of screen 0 for a while, so our windows believe one runs.
class PretendCompositor {
public:
    PretendCompositor() : connection_(xcb_connect(nullptr, nullptr))
    {
        xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
        xcb_window_t owner = xcb_generate_id(connection_);
        // A selection needs a window as its owner. This one takes input only and is never mapped,
        // so nothing shows on the screen.
        xcb_create_window(connection_, XCB_COPY_FROM_PARENT, owner, root, 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                          XCB_COPY_FROM_PARENT, 0, nullptr);
        const char* name = "_NET_WM_CM_S0";
        auto* atom = xcb_intern_atom_reply(connection_, xcb_intern_atom(connection_, 0, strlen(name), name), nullptr);
        xcb_set_selection_owner(connection_, owner, atom ? atom->atom : XCB_ATOM_NONE, XCB_CURRENT_TIME);
        std::free(atom);
        // xcb buffers its requests. Waiting for the reply to this harmless query makes the server
        // handle the ones before it, so the selection is already owned when the constructor
        // returns.
        std::free(xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr));
    }
    // Closing the connection makes the server destroy the owner window, and the selection goes
    // with it. Without that, later windows would still believe in a compositor.
    ~PretendCompositor() { xcb_disconnect(connection_); }

private:
    xcb_connection_t* connection_;
};

// The wide limits let a green that video encoding has shifted still count, while greys, white and
// black fail: (128, 128, 128) has too much red, and black too little green.
bool greenish(const QColor& c) { return c.green() > 100 && c.red() < 90 && c.blue() < 90; }

} // namespace

// The holder is made active before each click, so the active window afterwards tells where the
// click went. The window below becomes active if the click passed through, and the holder stays
// active if the bubble took it.
TEST(X11_WebcamBubble, ClicksOutsideTheShapeReachTheWindowBelow)
{
    Xlogo holder("200x200+1600+80", "gray");
    Xlogo under("600x500+300+200", "orange");
    ASSERT_FALSE(holder.id().isEmpty());
    ASSERT_FALSE(under.id().isEmpty());
    // With a compositor the window is whole and translucent: only its input shape lets clicks through.
    for (bool composited : {false, true}) {
        SCOPED_TRACE(composited ? "with a compositor" : "without a compositor");
        // Declared before the bubble, so the selection is taken before the bubble's window exists
        // and given up only after the bubble is gone.
        std::optional<PretendCompositor> compositor;
        if (composited) compositor.emplace();
        WebcamBubble bubble;
        bubble.show(bubbleLook(WebcamLook::Shape::circle, 0.4, 0.5, 0.5), under.frame().value_or(Rect()));
        ASSERT_TRUE(showsOnScreen(bubble));
        ASSERT_EQ(bubble.window()->composited(), composited);
        const Rect spot = bubble.spot();
        const QRect window = bubble.window()->geometry();
        // 0.4 of the 600 pixels of the window below.
        ASSERT_EQ(spot.width(), 240);

        struct Case {
            const char* where;
            QPoint at;
            bool reachesBelow;
        };
        // The order matters: the last case needs the two clicks before it to have raised the
        // window below, and shows that the bubble is still above it. The circle's radius is 120.
        // The point 10 pixels in from the spot's corner is 110 from the centre on both axes, about
        // 156 away and so outside. The point 40 pixels in on the middle line is 80 away and so
        // inside.
        const Case cases[] = {
            {"inside", centreOf(spot), false},
            {"in the margin", QPoint(window.x() + 6, window.center().y()), true},
            {"outside the circle's curve", QPoint(int(spot.x()) + 10, int(spot.y()) + 10), true},
            {"inside, after the window below was raised", QPoint(int(spot.x()) + 40, int(spot.midY())), false},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.where);
            ASSERT_TRUE(holder.activate());
            click(c.at);
            EXPECT_EQ(activeWindow().toStdString(), (c.reachesBelow ? under.id() : holder.id()).toStdString());
        }
        EXPECT_EQ(bubble.look().x, 0.5); // clicks without a drag leave the place alone
        bubble.hide();
    }
}

TEST(X11_WebcamBubble, DragMovesAndWheelResizes)
{
    WebcamBubble bubble;
    const Rect area(0, 0, 1920, 1080);
    bubble.show(bubbleLook(WebcamLook::Shape::circle, 0.1, 0.5, 0.5), area);
    ASSERT_TRUE(showsOnScreen(bubble));
    const QPoint from = centreOf(bubble.spot());
    runAlong("xdotool", {"mousemove", QString::number(from.x()), QString::number(from.y()), "mousedown", "1"});
    // Several moves with pauses between press and release give the bubble a series of motion
    // events, as a hand would. The offsets count from the press point, not from the previous step,
    // so the whole drag is (-200, -100).
    for (QPoint step : {QPoint(-40, -20), QPoint(-120, -70), QPoint(-200, -100)}) {
        runAlong("xdotool", {"mousemove", QString::number(from.x() + step.x()), QString::number(from.y() + step.y())});
        pause(100);
    }
    runAlong("xdotool", {"mouseup", "1"});
    ASSERT_TRUE(waitUntil([&] { return std::abs(bubble.spot().midX() - (from.x() - 200)) <= 1; }, 10000));
    EXPECT_NEAR(bubble.spot().midY(), from.y() - 100, 1);
    // The centre goes from 960 to 760, so x becomes 760 / 1920, about 0.396. Likewise y becomes
    // 440 / 1080, about 0.407. The tolerance is one pixel of the area.
    EXPECT_NEAR(bubble.look().x, (960.0 - 200) / 1920, 1.0 / 1920);
    EXPECT_NEAR(bubble.look().y, (540.0 - 100) / 1080, 1.0 / 1080);

    // Wheel notches over the picture: up grows by 4 % each, down shrinks.
    const QPoint at = centreOf(bubble.spot());
    // X11 reports wheel notches as buttons: 4 is up and 5 is down.
    runAlong("xdotool", {"mousemove", QString::number(at.x()), QString::number(at.y()), "click", "--repeat", "3", "--delay",
                    "150", "4"});
    // The limit, about 0.1114, lies between two notches (0.10816) and three (0.11249), so the wait
    // ends only when the third has counted. The pause after it would let a surplus notch show up
    // in the exact check.
    ASSERT_TRUE(waitUntil([&] { return bubble.look().size > 0.1 * 1.04 * 1.04 * 1.03; }, 10000));
    pause(300);
    EXPECT_NEAR(bubble.look().size, 0.1 * 1.04 * 1.04 * 1.04, 1e-9);
    // 1920 × 0.1124864 is 215.97, so the spot is 216 wide.
    EXPECT_EQ(bubble.spot().width(), std::round(1920 * bubble.look().size));
    const double grown = bubble.look().size;
    runAlong("xdotool", {"click", "5"});
    ASSERT_TRUE(waitUntil([&] { return bubble.look().size < grown; }, 10000));
    // A notch down multiplies by 0.96 and does not divide by 1.04, so one up and one down leave
    // 0.9984 of the size.
    EXPECT_NEAR(bubble.look().size, grown * 0.96, 1e-9);
    bubble.hide();
}

TEST(X11_WebcamBubble, FollowsAMovedWindow)
{
    Xlogo followed("400x300+100+120", "blue");
    ASSERT_FALSE(followed.id().isEmpty());
    const Rect start = followed.frame().value_or(Rect());
    ASSERT_GT(start.width(), 0);
    WebcamBubble bubble;
    bubble.show(bubbleLook(WebcamLook::Shape::square, 0.3, 1, 1), start, followed.windowID());
    ASSERT_TRUE(showsOnScreen(bubble));
    const Rect spot = bubble.spot();

    runAlong("xdotool", {"windowmove", "--sync", followed.id(), "700", "400"});
    // The first wait sees the bubble leave its old area, and the second sees it arrive. The target
    // is the frame the window itself reports, not (700, 400), because a window manager may place
    // the frame elsewhere.
    ASSERT_TRUE(waitUntil([&] { return bubble.area() != start; }, 10000));
    ASSERT_TRUE(waitUntil([&] { return bubble.area() == followed.frame().value_or(Rect()); }, 10000));
    const Rect moved = bubble.area();
    EXPECT_NE(moved.origin, start.origin);
    // The spot moves by the same rounded distance as the window and keeps its size.
    EXPECT_EQ(bubble.spot(), Rect(spot.x() + std::round(moved.x() - start.x()), spot.y() + std::round(moved.y() - start.y()),
                                  spot.width(), spot.height()));
    // The bubble's window begins 18 pixels left of and above the spot. This is the margin the
    // other tests aim at.
    EXPECT_EQ(bubble.window()->geometry().topLeft(), QPoint(int(bubble.spot().x()) - 18, int(bubble.spot().y()) - 18));
    bubble.hide();
}

TEST(X11_WebcamBubble, TheBubbleOverAnotherProgramIsSavedForAPersonToJudge)
{
    Xlogo under("700x500+500+250", "steelblue");
    ASSERT_FALSE(under.id().isEmpty());
    WebcamBubble bubble;
    BubbleFeed feed(bubble);
    // The look a take with a camera starts with: a mirrored circle in the bottom-right corner.
    bubble.show(WebcamLook(), under.frame().value_or(Rect()));
    ASSERT_TRUE(showsOnScreen(bubble));
    ASSERT_TRUE(waitUntil([&] { return !bubble.screen()->picture().isNull(); }, 10000));
    pause(500);
    const QRect window = bubble.window()->geometry();
    // The grab takes 60 more pixels on each side, so a point (x, y) of the bubble's window is at
    // (60 + x, 60 + y) in the picture. It is saved before the checks, so a failing run leaves it
    // behind to look at.
    QImage picture = rootPicture(window.adjusted(-60, -60, 60, 60));
    const QString file = QDir(QCoreApplication::applicationDirPath()).filePath("webcam-bubble-x11.png");
    picture.save(file);

    // Without a compositor the window is cut to the picture: the margin shows the program beneath.
    const QColor below = picture.pixelColor(10, 10);
    EXPECT_EQ(picture.pixelColor(60 + 4, 60 + window.height() / 2), below) << file.toStdString();
    // Three pixels inside the corner of the spot's square, but outside the circle drawn in it.
    EXPECT_EQ(picture.pixelColor(60 + 18 + 3, 60 + 18 + 3), below) << file.toStdString();
    EXPECT_NE(picture.pixelColor(60 + window.width() / 2, 60 + window.height() / 2), below) << file.toStdString();
    EXPECT_TRUE(bubble.screen()->isMirrored());

    // The pointer over the picture brings the veil and the hint; in the margin it is outside the shape.
    const QPoint middle = window.center();
    runAlong("xdotool", {"mousemove", QString::number(middle.x()), QString::number(middle.y())});
    ASSERT_TRUE(waitUntil([&] { return bubble.drawn().veiled; }, 10000));
    pause(300);
    const QString hovered = QDir(QCoreApplication::applicationDirPath()).filePath("webcam-bubble-x11-hover.png");
    rootPicture(window.adjusted(-60, -60, 60, 60)).save(hovered);
    // Five pixels in from the window's left edge is still within the 18-pixel margin, so the
    // pointer counts as having left the bubble.
    runAlong("xdotool", {"mousemove", QString::number(window.x() + 5), QString::number(middle.y())});
    EXPECT_TRUE(waitUntil([&] { return !bubble.drawn().veiled; }, 10000));
    bubble.hide();
}

TEST(X11_WebcamBubble, ADisplayRecordingHoldsNoneOfTheBarTheOutlineOrTheBubble)
{
    Xlogo green("900x700+60+60", "green");
    ASSERT_FALSE(green.id().isEmpty());
    const Rect field = green.frame().value_or(Rect());
    ASSERT_GT(field.width(), 600);
    QScreen* screen = QGuiApplication::primaryScreen();

    SourceCatalog catalog;
    bool done = false;
    catalog.refresh([&] { done = true; });
    ASSERT_TRUE(waitUntil([&] { return done; }, 20000));
    ASSERT_FALSE(catalog.displays().empty());
    const CaptureKit::Display display = catalog.displays().front();

    // All three over the green window: the bar moved there, the outline round a region inside it, the bubble
    // in its corner with the camera's picture.
    RecordingHUD hud;
    hud.show(RecordingPhase::starting(), screen, false);
    // The bar has to stop travelling before it is moved by hand below, or its own movement could
    // compete with that move.
    ASSERT_TRUE(waitUntil([&] { return !hud.travelling(); }, 10000));
    hud.show(RecordingPhase::recording(FoundationKit::Date::now()), screen, false);
    ASSERT_TRUE(waitUntil([&] { return hud.window()->windowHandle()->isExposed(); }, 10000));
    hud.window()->move(int(field.x()) + 40, int(field.maxY()) - hud.window()->height() - 20);

    RecordingOutline outline;
    outline.show(CaptureSource::region(display, Rect(field.x() + 100, field.y() + 80, 400, 300)));
    outline.light();

    WebcamBubble bubble;
    BubbleFeed feed(bubble);
    bubble.show(bubbleLook(WebcamLook::Shape::circle, 0.25, 0.85, 0.2), field);
    ASSERT_TRUE(showsOnScreen(bubble));
    ASSERT_TRUE(waitUntil([&] { return !bubble.screen()->picture().isNull(); }, 10000));
    pause(500);

    // Inside the green window, what is not green on the screen now is ours.
    const QRect inside = QRectF(field.x(), field.y(), field.width(), field.height()).toRect().adjusted(4, 4, -4, -4);
    // Samples every third pixel both ways and maps a screen point into the picture by taking off
    // the origin and then scaling: with a scale of 2, x = 300 is read at 600. The screen grab and
    // the movie frames are thus probed at the same places.
    auto countOurs = [&](const QImage& picture, double scale, QPoint origin) {
        int ours = 0;
        for (int y = inside.top(); y <= inside.bottom(); y += 3)
            for (int x = inside.left(); x <= inside.right(); x += 3)
                if (!greenish(picture.pixelColor(int((x - origin.x()) * scale), int((y - origin.y()) * scale)))) ++ours;
        return ours;
    };
    const int onScreen = countOurs(rootPicture(screen->geometry()), 1, QPoint());
    // This is the control: the overlays must really cover the green now, or finding none of them
    // in the recording would prove nothing.
    ASSERT_GT(onScreen, 1000);

    auto capture = catalog.capture(CaptureSource::display(display));
    auto file = TestSupport::makeTempFolder("bubblerec") / "screen.mov";
    Recorder recorder;
    recorder.start(capture.filter, capture.crop, 30, {}, file);
    pause(2000);
    recorder.stop();

    // The start is checked as well as a later moment, so an overlay that shows only in the first
    // frame is caught too.
    for (const char* at : {"0", "1.5"}) {
        SCOPED_TRACE(at);
        auto png = file.parent_path() / (std::string("frame-") + at + ".png");
        QProcess::execute("ffmpeg", {"-v", "error", "-y", "-ss", at, "-i", QString::fromStdString(file.string()),
                                     "-frames:v", "1", QString::fromStdString(png.string())});
        QImage frame(QString::fromStdString(png.string()));
        // A null image means that ffmpeg failed or found no frame at that time.
        ASSERT_FALSE(frame.isNull());
        // The movie may have more or fewer pixels than the screen's geometry, so the ratio of the
        // widths carries screen points over to the frame.
        const double scale = double(frame.width()) / screen->geometry().width();
        EXPECT_EQ(countOurs(frame, scale, screen->geometry().topLeft()), 0) << png;
    }
    bubble.hide();
    outline.hide();
    hud.hide();
}
