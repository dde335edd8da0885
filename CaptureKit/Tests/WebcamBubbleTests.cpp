/*
 * Drives a WebcamBubble through showing, growing, dragging, hovering and hiding, and checks the
 * window, look and spot it reports. A Fixture gives the bubble a tracker that reads window bounds
 * from a map the test edits, so a followed window can move without a real one. Mouse and wheel
 * events go straight to the bubble's widget and their effect is checked at once, while tracker
 * deliveries and camera pictures have to be waited for. Expected spots derive from the area: the
 * size scales with its width, and the place is a fraction of its width and height.
 */
#include <CaptureKit/CameraPreviewSurface.h>
#include <CaptureKit/OverlayWindow.h>
#include <CaptureKit/RecordingHUD.h>
#include <CaptureKit/WebcamBubble.h>

#include <TestSupport.h>

#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QNativeGestureEvent>
#include <QPointingDevice>
#include <QWheelEvent>

#include <map>
#include <mutex>

using namespace CaptureKit;
using FoundationKit::Rect;
using FoundationKit::Size;
using RodeDid::WebcamLook;
using Shape = RodeDid::WebcamLook::Shape;
using Snapshot = WindowBoundsTracker::Snapshot;
using TestSupport::waitUntil;

namespace {

// Member order matters. The bubble is destroyed first, then the tracker, then the map and mutex
// that the tracker's callback reads; another order could leave a callback reaching for a member
// already gone.
struct Fixture {
    explicit Fixture(std::optional<bool> composited = std::nullopt) : composited(composited) {}
    std::optional<bool> composited;
    // Guards the map between move() on the test's thread and the tracker's callback, which may
    // then run on a thread of its own.
    std::mutex mutex;
    std::map<std::uint32_t, Snapshot> windows;
    std::shared_ptr<WindowBoundsTracker> tracker = WindowBoundsTracker::make([this](std::uint32_t id) -> std::optional<Snapshot> {
        std::lock_guard lock(mutex);
        auto found = windows.find(id);
        if (found == windows.end()) return std::nullopt;
        return found->second;
    });
    WebcamBubble bubble{WebcamBubble::Environment{[this] { return tracker; }, composited}};

    void move(Snapshot snapshot)
    {
        std::lock_guard lock(mutex);
        // Only id 7 is ever filled in, and a bubble follows it when show() gets 7 as its last
        // argument. Nothing is pushed from here: the tracker sees the change the next time it
        // asks.
        windows[7] = snapshot;
    }
    // The widget that takes the bubble's mouse: everything over it lets the mouse through.
    QWidget* face() const
    {
        // Null until the first show, as there is no window before it. The widget covers the margin
        // too, so (5, 5) in its coordinates lies outside the picture.
        auto* window = bubble.window();
        return window ? window->childAt(window->width() / 2, window->height() / 2) : nullptr;
    }
    // Worked out anew for each event, since growing resizes the widget. Needs a bubble that has
    // been shown.
    QPointF middle() const { return QPointF(face()->width() / 2.0, face()->height() / 2.0); }
};

// The default place, x and y both 1, is the bottom right corner of the area.
WebcamLook lookOf(Shape shape, double size, double x = 1, double y = 1)
{
    WebcamLook look;
    look.shape = shape;
    look.size = size;
    look.x = x;
    look.y = y;
    return look;
}

// Follows Qt's rules for the two button fields: a move names no button of its own but lists those
// held, and a release no longer lists the one let go. A move with NoButton is a plain hover.
// Sending directly passes by the window's input shape, so the widget's own test of where the
// pointer lies is what gets checked.
void mouse(QWidget* to, QEvent::Type type, QPointF local, QPointF global, Qt::MouseButton button = Qt::LeftButton)
{
    Qt::MouseButtons held = type == QEvent::MouseButtonPress || (type == QEvent::MouseMove && button != Qt::NoButton)
        ? Qt::MouseButtons(button) : Qt::MouseButtons(Qt::NoButton);
    QMouseEvent event(type, local, global, type == QEvent::MouseMove ? Qt::NoButton : button, held, Qt::NoModifier);
    QApplication::sendEvent(to, &event);
}

// An angle of 120 is one wheel notch; pixels carry a touchpad's finer movement.
void wheel(QWidget* to, QPointF local, QPoint pixels, QPoint angle)
{
    QWheelEvent event(local, to->mapToGlobal(local), pixels, angle, Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(to, &event);
}

} // namespace

TEST(WebcamBubble, NothingBeforeTheFirstShowAndTheWindowKeptAfterHiding)
{
    Fixture f;
    EXPECT_EQ(f.bubble.window(), nullptr);
    EXPECT_EQ(f.bubble.spot(), Rect());
    EXPECT_FALSE(f.bubble.isShown());
    EXPECT_EQ(f.bubble.look(), WebcamLook());
    // With no area yet there is nothing to place in, so growing must not count as a placement.
    f.bubble.grow(2);
    EXPECT_EQ(f.bubble.placements(), 0);

    WebcamLook look = lookOf(Shape::circle, 0.18);
    // show() turns the look on by itself, so a look passed in as off still comes back as on.
    look.isOn = false;
    f.bubble.show(look, Rect(100.4, 50.2, 1600, 1000));
    ASSERT_NE(f.bubble.window(), nullptr);
    EXPECT_TRUE(f.bubble.isShown());
    EXPECT_TRUE(f.bubble.window()->isVisible());
    EXPECT_TRUE(f.bubble.look().isOn);
    EXPECT_EQ(f.bubble.window()->level(), RecordingHUD::level);
    // The spot (1276.8, 676.8, 288 × 288) moved by the area's corner, rounded, and the margin round it.
    EXPECT_EQ(f.bubble.window()->geometry(), QRect(1359, 709, 324, 324));
    // The width is 0.18 x 1600 = 288. The corner is 1276.8 + 100.4 = 1377.2, rounded to 1377, and
    // 676.8 + 50.2 = 727. The window starts 18 before that and is 36 larger each way.
    EXPECT_EQ(f.bubble.spot(), Rect(1377, 727, 288, 288));

    OverlayWindow* window = f.bubble.window();
    f.bubble.hide();
    EXPECT_FALSE(f.bubble.isShown());
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(f.bubble.window(), window);
    EXPECT_EQ(f.bubble.spot(), Rect(1377, 727, 288, 288));
    EXPECT_EQ(f.bubble.look().size, 0.18);
}

TEST(WebcamBubble, GrowingKeepsTheSizeWithinItsBoundsAndPlacesOnlyOnAChange)
{
    struct Case {
        double size, factor, expected;
        bool placed;
    };
    // The size is multiplied by the factor and held between 0.08 and 0.5: 0.1 x 0.5 = 0.05 becomes
    // 0.08, and 0.5 x 1.04 = 0.52 goes back to 0.5. If the held result equals the old size,
    // nothing is placed.
    const Case cases[] = {
        {0.6, 1.04, 0.5, true},   // a size above the largest stays until the first step
        {0.5, 1.04, 0.5, false},  // a step up from the largest changes nothing
        {0.1, 0.5, 0.08, true},
        {0.08, 0.5, 0.08, false},
        {0.2, 1.5, 0.3, true},
        {0.3, 0.5, 0.15, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.size << " x " << c.factor);
        Fixture f;
        f.bubble.show(lookOf(Shape::circle, c.size), Rect(0, 0, 1000, 800));
        // show() takes the size as given; only grow() applies the bounds.
        EXPECT_EQ(f.bubble.look().size, c.size);
        // Read after show(), so that only what grow() places is counted.
        const int placements = f.bubble.placements();
        f.bubble.grow(c.factor);
        EXPECT_DOUBLE_EQ(f.bubble.look().size, c.expected);
        EXPECT_EQ(f.bubble.placements(), placements + (c.placed ? 1 : 0));
        EXPECT_DOUBLE_EQ(f.bubble.spot().width(), std::round(1000 * c.expected));
    }
}

TEST(WebcamBubble, ScrollFactors)
{
    struct Case {
        double delta;
        bool precise;
        std::optional<double> factor;
    };
    // The factor is one plus the delta times 0.04, or times 0.004 when precise, with the change
    // held to 0.5 either way. So 20 precise gives 1 + 0.08, and -20 coarse gives 1 - 0.5. No
    // movement gives no factor at all.
    const Case cases[] = {
        {20, false, 1.5}, // 0.8 kept to 0.5
        {20, true, 1.08},
        {1, false, 1.04},
        {-1, false, 0.96},
        {-20, false, 0.5},
        {0, false, std::nullopt},
        {0, true, std::nullopt},
    };
    for (const Case& c : cases) {
        auto factor = WebcamBubble::scrollFactor(c.delta, c.precise);
        ASSERT_EQ(factor.has_value(), c.factor.has_value()) << c.delta;
        if (factor) EXPECT_DOUBLE_EQ(*factor, *c.factor) << c.delta << " " << c.precise;
    }

    // Wheel notches and touchpad pixels over the picture resize it; over the margin they do nothing.
    Fixture f;
    f.bubble.show(lookOf(Shape::circle, 0.2), Rect(0, 0, 1000, 800));
    QWidget* face = f.face();
    ASSERT_NE(face, nullptr);
    wheel(face, f.middle(), {}, {0, 120});
    EXPECT_DOUBLE_EQ(f.bubble.look().size, 0.2 * 1.04);
    // With both deltas present the pixels win: 20 precise pixels give 1.08, where the notch would
    // have given 1.04.
    wheel(face, f.middle(), {0, 20}, {0, 120});
    EXPECT_DOUBLE_EQ(f.bubble.look().size, 0.2 * 1.04 * 1.08);
    wheel(face, {5, 5}, {}, {0, 120});
    wheel(face, {20, 20}, {}, {0, 120}); // outside the circle's curve
    EXPECT_DOUBLE_EQ(f.bubble.look().size, 0.2 * 1.04 * 1.08);
    // Two notches down in one event make one step of 1 - 2 x 0.04 = 0.92, not 0.96 twice.
    wheel(face, f.middle(), {}, {0, -240});
    EXPECT_DOUBLE_EQ(f.bubble.look().size, 0.2 * 1.04 * 1.08 * 0.92);

    // A pinch scales by one plus its magnification.
    const double before = f.bubble.look().size;
    // The size is about 0.207 here, so three quarters of it, about 0.155, stays clear of the lower
    // bound and the factor shows unaltered.
    QNativeGestureEvent pinch(Qt::ZoomNativeGesture, QPointingDevice::primaryPointingDevice(), 2, f.middle(), f.middle(),
                              face->mapToGlobal(f.middle()), -0.25, QPointF());
    QApplication::sendEvent(face, &pinch);
    EXPECT_DOUBLE_EQ(f.bubble.look().size, before * 0.75);
}

TEST(WebcamBubble, AnAreaOfNoSizeShowsNoWindowOnScreen)
{
    Fixture f;
    f.bubble.show(WebcamLook(), Rect(40, 30, 0, 0));
    // The shape has to be a real region lying wholly outside the window's rectangle, and the input
    // region empty, so that nothing is seen and no click is caught.
    const QRegion mask = f.bubble.window()->shape();
    EXPECT_FALSE(mask.isEmpty()); // an empty shape would mean the whole window
    EXPECT_FALSE(mask.intersects(f.bubble.window()->rect()));
    EXPECT_TRUE(f.bubble.drawn().input.isEmpty());
}

TEST(WebcamBubble, ShapeRimHintAndWhereClicksLand)
{
    struct Case {
        Shape shape;
        double size, areaWidth;
        int width, height;
        double radius, rim;
        bool hintHidden;
        int hintTop;
    };
    // The width is size times area width, and half as much again for the wide shape: 300, with 300
    // x 9 / 16 = 168.75 for the height. Its radius uses the height before rounding, 168.75 x 0.14
    // = 23.625. The rim is 0.012 of the width but at least 1, so 60 x 0.012 = 0.72 becomes 1. The
    // hint is hidden at a width of 100 and shown at 118.
    const Case cases[] = {
        {Shape::circle, 0.2, 1000, 200, 200, 100, 2.4, false, 85},
        {Shape::square, 0.2, 1000, 200, 200, 24, 2.4, false, 85},     // the radius place(in:) gives
        {Shape::wide, 0.2, 1000, 300, 169, 23.625, 3.6, false, 70},   // 168.75 high, rounded
        {Shape::squircle, 0.118, 1000, 118, 118, 33.04, 1.416, false, 44},
        {Shape::circle, 0.1, 1000, 100, 100, 50, 1.2, true, 35},
        {Shape::circle, 0.08, 750, 60, 60, 30, 1, true, 15},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << RodeDid::toString(c.shape) << " " << c.size);
        Fixture f;
        f.bubble.show(lookOf(c.shape, c.size, 0.5, 0.5), Rect(0, 0, c.areaWidth, 800));
        const auto drawn = f.bubble.drawn();
        EXPECT_EQ(drawn.shape, QRectF(18, 18, c.width, c.height));
        EXPECT_EQ(f.bubble.window()->size(), QSize(c.width + 36, c.height + 36));
        EXPECT_DOUBLE_EQ(drawn.radius, c.radius);
        EXPECT_DOUBLE_EQ(drawn.rimWidth, c.rim);
        EXPECT_EQ(drawn.hintHidden, c.hintHidden);
        // Measured from the shape's corner, not the window's, and centred in height: (200 - 30) /
        // 2 = 85, while 69.5 for the wide shape rounds to 70.
        EXPECT_EQ(drawn.hintFrame, QRect(0, c.hintTop, c.width, 30));
        // Clicks land inside the rounded shape only: not in the margin, not in the cut-off corners.
        EXPECT_TRUE(drawn.input.contains(QPoint(18 + c.width / 2, 18 + c.height / 2)));
        EXPECT_TRUE(drawn.input.contains(QPoint(18 + c.width / 2, 19)));
        EXPECT_FALSE(drawn.input.contains(QPoint(18 + c.width / 2, 16)));
        EXPECT_FALSE(drawn.input.contains(QPoint(5, 5)));
        // Just inside the shape's bounding box, yet beyond the curve for every radius in the
        // table.
        EXPECT_FALSE(drawn.input.contains(QPoint(19, 19)));
        EXPECT_FALSE(drawn.input.contains(QPoint(c.width + 34, c.height + 34)));
        // The shadow's blur and drop follow the width.
        EXPECT_DOUBLE_EQ(drawn.shadow.blur, c.width * 0.05);
        // A width of 200 gives a blur of 10 and a drop of 3.
        EXPECT_DOUBLE_EQ(drawn.shadow.offset.y(), c.width * 0.015);
    }
}

// The ground until the first picture, the light rim over it, and a soft shadow falling below it with a
// compositor; without one nothing is drawn round the shape.
TEST(WebcamBubble, ShadowGroundAndRim)
{
    for (bool composited : {true, false}) {
        SCOPED_TRACE(composited);
        Fixture f(composited);
        f.bubble.show(lookOf(Shape::circle, 0.2, 0.5, 0.5), Rect(0, 0, 1000, 800));
        const QImage picture = f.bubble.picture();
        // The shape's 200 plus a margin of 18 on each side, which puts its centre at 118.
        ASSERT_EQ(picture.size(), QSize(236, 236));
        const QColor ground = picture.pixelColor(118, 118);
        EXPECT_EQ(ground.alpha(), 255);
        EXPECT_LT(ground.lightness(), 40);
        EXPECT_GT(picture.pixelColor(118, 19).lightness(), 200); // the rim at the top edge
        // Both samples lie 6 pixels beyond the shape, whose edges are at 18 and 218. The shadow
        // drops by 3, so it must be denser below than above.
        const int below = qAlpha(picture.pixel(118, 18 + 200 + 6));
        const int above = qAlpha(picture.pixel(118, 18 - 6));
        if (composited) {
            EXPECT_GT(below, 20);
            EXPECT_GT(below, above);
        } else {
            EXPECT_EQ(below, 0);
            EXPECT_EQ(above, 0);
        }
    }
}

TEST(WebcamBubble, DragMovesTheLookFromThePressOnly)
{
    Fixture f;
    f.bubble.show(WebcamLook(), Rect(0, 0, 1600, 1000));
    const int placements = f.bubble.placements();
    f.bubble.carry(Size{-500, -500}); // no press before it
    EXPECT_EQ(f.bubble.look(), WebcamLook());
    EXPECT_EQ(f.bubble.placements(), placements);

    QWidget* face = f.face();
    ASSERT_NE(face, nullptr);
    // A press in the margin or with another button holds nothing.
    mouse(face, QEvent::MouseButtonPress, {5, 5}, face->mapToGlobal(QPointF(5, 5)));
    mouse(face, QEvent::MouseMove, {5, 5}, face->mapToGlobal(QPointF(5, 5)) - QPointF(300, 300));
    mouse(face, QEvent::MouseButtonRelease, {5, 5}, face->mapToGlobal(QPointF(5, 5)));
    mouse(face, QEvent::MouseButtonPress, f.middle(), face->mapToGlobal(f.middle()), Qt::RightButton);
    mouse(face, QEvent::MouseMove, f.middle(), face->mapToGlobal(f.middle()) - QPointF(300, 300), Qt::RightButton);
    mouse(face, QEvent::MouseButtonRelease, f.middle(), face->mapToGlobal(f.middle()), Qt::RightButton);
    EXPECT_EQ(f.bubble.look(), WebcamLook());

    // The spot's centre (1420.8, 820.8) is carried by each move's offset from the press.
    const QPointF pressed = face->mapToGlobal(f.middle());
    // The pressed point is computed once, because mapToGlobal() gives other results after the
    // bubble moves. The local point stays the same in each move, so only the global position can
    // tell how far the drag went.
    mouse(face, QEvent::MouseButtonPress, f.middle(), pressed);
    mouse(face, QEvent::MouseMove, f.middle(), pressed + QPointF(-100, 0));
    // The look holds the centre as a fraction of the area. The height is still exactly 1 rather
    // than 0.8208, because the spot still rests against the bottom margin.
    EXPECT_NEAR(f.bubble.look().x, 1320.8 / 1600, 1e-9);
    EXPECT_EQ(f.bubble.look().y, 1);
    // Counted from the press, not from the last move: 1420.8 - 700 = 720.8, where adding up both
    // moves would give 620.8. Half the spot less, 576.8 rounds to 577.
    mouse(face, QEvent::MouseMove, f.middle(), pressed + QPointF(-700, -300));
    EXPECT_NEAR(f.bubble.look().x, 720.8 / 1600, 1e-9);
    EXPECT_NEAR(f.bubble.look().y, 520.8 / 1000, 1e-9);
    EXPECT_EQ(f.bubble.spot(), Rect(577, 377, 288, 288));
    // Against a margin the place snaps to the edge.
    mouse(face, QEvent::MouseMove, f.middle(), pressed + QPointF(-2000, -2000));
    EXPECT_EQ(f.bubble.look().x, 0);
    EXPECT_EQ(f.bubble.look().y, 0);
    mouse(face, QEvent::MouseButtonRelease, f.middle(), pressed + QPointF(-2000, -2000));

    const WebcamLook left = f.bubble.look();
    f.bubble.carry(Size{300, 300}); // let go: nothing
    EXPECT_EQ(f.bubble.look(), left);
    // Held directly, as a self-check does.
    f.bubble.hold();
    // At place 0 the centre lies at 35.2 + 144 = 179.2, the margin plus half the spot. Adding
    // 620.8 across and 320.8 down brings it to (800, 500), the middle of the area.
    f.bubble.carry(Size{800 - 35.2 - 144, 500 - 35.2 - 144});
    EXPECT_NEAR(f.bubble.look().x, 0.5, 1e-9);
    EXPECT_NEAR(f.bubble.look().y, 0.5, 1e-9);
}

TEST(WebcamBubble, VeilFollowsThePointerOverTheShape)
{
    Fixture f;
    f.bubble.show(lookOf(Shape::circle, 0.2), Rect(0, 0, 1000, 800));
    QWidget* face = f.face();
    ASSERT_NE(face, nullptr);
    EXPECT_FALSE(f.bubble.drawn().veiled);
    mouse(face, QEvent::MouseMove, f.middle(), face->mapToGlobal(f.middle()), Qt::NoButton);
    EXPECT_TRUE(f.bubble.drawn().veiled);
    // Inside the box round the circle but outside its curve: the veil goes by the shape, not by
    // the widget's bounds.
    mouse(face, QEvent::MouseMove, {20, 20}, face->mapToGlobal(QPointF(20, 20)), Qt::NoButton);
    EXPECT_FALSE(f.bubble.drawn().veiled);
    mouse(face, QEvent::MouseMove, f.middle(), face->mapToGlobal(f.middle()), Qt::NoButton);
    // The pointer can leave without a last move outside the shape, so leaving must lift the veil
    // too.
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(face, &leave);
    EXPECT_FALSE(f.bubble.drawn().veiled);

    // Showing again starts unveiled, even with the pointer left over it.
    mouse(face, QEvent::MouseMove, f.middle(), face->mapToGlobal(f.middle()), Qt::NoButton);
    f.bubble.show(lookOf(Shape::circle, 0.2), Rect(0, 0, 1000, 800));
    EXPECT_FALSE(f.bubble.drawn().veiled);
    mouse(face, QEvent::MouseMove, f.middle(), face->mapToGlobal(f.middle()), Qt::NoButton);
    EXPECT_TRUE(f.bubble.drawn().veiled);
}

TEST(WebcamBubble, FollowsAMovingWindowKeepingItsRelativePlace)
{
    Fixture f;
    const Rect start(100, 100, 800, 600);
    f.move({start, true});
    f.bubble.show(lookOf(Shape::circle, 0.2, 0.25, 0.5), start, 7);
    // The centre is 0.25 x 800 = 200 across; less half the width of 160 and plus the area's 100,
    // the spot starts at 220. After the move by 200 it starts at 420.
    const Rect spot = f.bubble.spot();
    const int placements = f.bubble.placements();

    // A delivery with the same bounds (the window only hid) does not place again.
    QObject context;
    int seen = 0;
    // A second observer tells the test when a delivery has gone out, since the bubble gives no
    // sign of one it ignores. Its first call reports the present bounds, so the count reaches 1
    // before anything changes.
    auto token = f.tracker->observe(7, &context, [&](const Snapshot&) { ++seen; });
    ASSERT_TRUE(waitUntil([&] { return seen == 1; }, 10000));
    f.move({start, false});
    ASSERT_TRUE(waitUntil([&] { return seen == 2; }, 10000));
    // Gives the bubble's own delivery a chance to run too; otherwise an unchanged count might only
    // mean that it had not arrived yet.
    QCoreApplication::processEvents();
    EXPECT_EQ(f.bubble.placements(), placements);

    f.move({Rect(300, 250, 800, 600), true});
    ASSERT_TRUE(waitUntil([&] { return f.bubble.area() == Rect(300, 250, 800, 600); }, 10000));
    EXPECT_EQ(f.bubble.spot(), Rect(spot.x() + 200, spot.y() + 150, spot.width(), spot.height()));
    EXPECT_EQ(f.bubble.look().x, 0.25);

    // Hidden, it follows no more; the next show without a window follows none either.
    f.bubble.hide();
    f.move({Rect(0, 0, 800, 600), true});
    // The move to (300, 250) was the third delivery. Waiting for the fourth makes sure the tracker
    // noticed this move before the bubble is checked for staying put.
    ASSERT_TRUE(waitUntil([&] { return seen == 4; }, 10000));
    QCoreApplication::processEvents();
    EXPECT_EQ(f.bubble.area(), Rect(300, 250, 800, 600));
}

TEST(WebcamBubble, ShowingAgainBlanksTheLastTakesPicture)
{
    Fixture f;
    WebcamLook look = lookOf(Shape::circle, 0.2);
    look.mirrored = false;
    f.bubble.shows(MediaKit::Frame()); // nothing to show: ignored
    f.bubble.show(look, Rect(0, 0, 1000, 800));
    EXPECT_FALSE(f.bubble.drawn().mirrored);
    MediaKit::Frame picture(64, 48);
    picture.fill(0, 200, 0);
    f.bubble.shows(picture);
    // The picture arrives some time after shows() returns. Waiting for it matters, as the check
    // for a blank screen below would prove nothing if no picture had ever been there.
    ASSERT_TRUE(waitUntil([&] { return !f.bubble.screen()->picture().isNull(); }, 10000));

    f.bubble.hide();
    look.mirrored = true;
    f.bubble.show(look, Rect(0, 0, 1000, 800));
    // Checked without waiting: the old picture must be gone by the time show() returns.
    EXPECT_TRUE(f.bubble.screen()->picture().isNull());
    EXPECT_TRUE(f.bubble.drawn().mirrored);
}
