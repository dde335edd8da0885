/*
 * Checks the geometry of the finished picture: the canvas a backdrop makes around a recording, the
 * frame and corner radius of the recording on it, and the place of the webcam picture. Expected
 * rectangles are worked out by hand from fractions of the frame, so a changed default or limit
 * shows up as a shifted number. The webcam look is tested in both directions, from stored position
 * to rectangle and from a dragged point back to a position.
 */
#include <RodeDid/Backdrop.h>
#include <RodeDid/Take.h>
#include <RodeDid/WebcamLook.h>

#include <gtest/gtest.h>

using namespace RodeDid;
using FoundationKit::Point;
using FoundationKit::Rect;
using FoundationKit::Size;

namespace {

Backdrop backdropOf(Backdrop::Shape shape, bool isOn = true)
{
    Backdrop b;
    b.isOn = isOn;
    b.shape = shape;
    return b;
}

// The tolerance is needed because the expected decimals, such as 134.4, have no exact binary form.
void expectPlacement(const Placement& got, const Rect& frame, double radius)
{
    EXPECT_NEAR(got.frame.x(), frame.x(), 1e-9);
    EXPECT_NEAR(got.frame.y(), frame.y(), 1e-9);
    EXPECT_NEAR(got.frame.width(), frame.width(), 1e-9);
    EXPECT_NEAR(got.frame.height(), frame.height(), 1e-9);
    EXPECT_NEAR(got.radius, radius, 1e-9);
}

WebcamLook lookOf(WebcamLook::Shape shape, double size, double x, double y)
{
    WebcamLook look;
    look.shape = shape;
    look.size = size;
    look.x = x;
    look.y = y;
    return look;
}

} // namespace

TEST(BackdropGeometry, CanvasHoldsTheRecordingInTheShape)
{
    using Shape = Backdrop::Shape;
    struct Case {
        Backdrop backdrop;
        Size recording, canvas;
    };
    // A switched-off backdrop or the source shape returns the size untouched, odd sides included.
    // Other shapes grow one side to reach the ratio and end on even numbers: 1200 high needs 1200
    // × 16 / 9 = 2133.3 across, which becomes 2134. A width of zero or less is passed through
    // unchanged, as no ratio can be formed from it.
    const Case cases[] = {
        {backdropOf(Shape::wide, false), {1001, 601}, {1001, 601}},
        {backdropOf(Shape::source), {1001, 601}, {1001, 601}},
        {backdropOf(Shape::wide), {1920, 1080}, {1920, 1080}},
        {backdropOf(Shape::wide), {1920, 1200}, {2134, 1200}},
        {backdropOf(Shape::wide), {1366, 768}, {1366, 768}},
        {backdropOf(Shape::tall), {1000, 1000}, {1000, 1778}},
        {backdropOf(Shape::classic), {1280, 800}, {1280, 960}},
        {backdropOf(Shape::square), {1001, 601}, {1002, 1002}},
        {backdropOf(Shape::square), {0, 601}, {0, 601}},
        {backdropOf(Shape::square), {-5, 601}, {-5, 601}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.backdrop.canvas(c.recording), c.canvas) << c.recording.width << "x" << c.recording.height;
    }
    EXPECT_EQ(ratio(Shape::source), std::nullopt);
    EXPECT_EQ(ratio(Shape::wide), 16.0 / 9.0);
    EXPECT_EQ(ratio(Shape::tall), 0.5625);
}

TEST(BackdropGeometry, RecordingIsFramedInsideTheMargin)
{
    Backdrop usual = backdropOf(Backdrop::Shape::wide);
    // The default margin leaves 86% of each side here, 1920 × 0.86 = 1651.2 and 1080 × 0.86 =
    // 928.8. The radius is 0.022 of the framed height.
    expectPlacement(usual.place({1920, 1080}, {1920, 1080}), Rect(134.4, 75.6, 1651.2, 928.8), 20.4336);

    Backdrop wild = usual;
    wild.margin = 0.5;
    wild.rounding = 1;
    // Both settings are limited: the margin counts as 0.3, leaving 40% of each side, and the
    // rounding as 0.4, giving 432 × 0.4 = 172.8.
    expectPlacement(wild.place({1920, 1080}, {1920, 1080}), Rect(576, 324, 768, 432), 172.8);

    Backdrop bare = usual;
    bare.margin = 0;
    bare.rounding = -1;
    // Without a margin the 800 by 600 recording is scaled by 1.25 to the full width and centred
    // vertically, leaving 125 above it. A negative rounding counts as 0.
    expectPlacement(bare.place({1000, 1000}, {800, 600}), Rect(0, 125, 1000, 750), 0);

    expectPlacement(backdropOf(Backdrop::Shape::wide, false).place({1001, 601}, {1001, 601}), Rect(0, 0, 1001, 601), 0);
    // A recording without width has no ratio to fit, so the placement fills the canvas with square
    // corners.
    expectPlacement(usual.place({1920, 1080}, {0, 1080}), Rect(0, 0, 1920, 1080), 0);
}

TEST(BackdropGeometry, TakeCanvasUsesItsBackdropAndAtLeastOnePixel)
{
    Take take;
    take.source.pixelWidth = 1920;
    take.source.pixelHeight = 1200;
    EXPECT_EQ(take.canvasSize(), (Size{1920, 1200}));
    take.backdrop = backdropOf(Backdrop::Shape::wide);
    EXPECT_EQ(take.canvasSize(), (Size{2134, 1200}));
    take.source.pixelWidth = 0;
    take.source.pixelHeight = 0;
    take.backdrop = backdropOf(Backdrop::Shape::square);
    // An empty source counts as one pixel each way, and the square shape then rounds that up to an
    // even 2.
    EXPECT_EQ(take.canvasSize(), (Size{2, 2}));
}

TEST(WebcamPlacement, PictureSitsInsideTheMargin)
{
    using Shape = WebcamLook::Shape;
    struct Case {
        WebcamLook look;
        Size frame;
        Rect rect;
        double radius;
    };
    // The margin is 0.022 of the frame width, and a position from 0 to 1 spreads over the room
    // left between margins. The first row is 1600 × 0.18 = 288 wide, so its left edge is 1600 −
    // 35.2 − 288 = 1276.8. Sizes are limited to between 0.08 and 0.5, which is why 0.05 gives 80
    // and 0.9 gives 500 in a frame of 1000.
    const Case cases[] = {
        {WebcamLook{}, {1600, 1000}, Rect(1276.8, 676.8, 288, 288), 144},
        {lookOf(Shape::circle, 0.3, 1, 1), {1600, 1000}, Rect(1084.8, 484.8, 480, 480), 240},
        {lookOf(Shape::wide, 0.5, 0.5, 0.5), {1600, 1000}, Rect(200, 162.5, 1200, 675), 94.5},
        {lookOf(Shape::portrait, 0.18, 0, 0), {1920, 1080}, Rect(42.24, 42.24, 293.76, 367.2), 41.1264},
        {lookOf(Shape::squircle, 0.05, 0, 0), {1000, 1000}, Rect(22, 22, 80, 80), 22.4},
        {lookOf(Shape::square, 0.9, 1, 1), {1000, 1000}, Rect(478, 478, 500, 500), 60},
        // Too tall for the frame: it sits against the top margin.
        {lookOf(Shape::wide, 0.5, 1, 1), {100, 20}, Rect(22.8, 2.2, 75, 42.1875), 5.90625},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(toString(c.look.shape));
        expectPlacement(c.look.place(c.frame), c.rect, c.radius);
    }
}

TEST(WebcamPlacement, DraggingStoresTheEdgesExactly)
{
    const WebcamLook look;
    struct Case {
        Point to;
        double x, y;
    };
    // The point is the picture's centre. At 100 the left edge of the 288 wide picture would be
    // −44, beyond the margin, so x becomes exactly 0; 500 is the middle of the height and gives
    // 0.5.
    for (const Case c : {Case{{100, 500}, 0, 0.5}, Case{{800, 950}, 0.5, 1}, Case{{1500, 100}, 1, 0}}) {
        const WebcamLook moved = look.moved(c.to, {1600, 1000});
        EXPECT_DOUBLE_EQ(moved.x, c.x) << c.to.x;
        EXPECT_DOUBLE_EQ(moved.y, c.y) << c.to.y;
        EXPECT_EQ(moved.size, look.size);
        EXPECT_EQ(moved.shape, look.shape);
        EXPECT_EQ(moved.mirrored, look.mirrored);
    }
    // A frame one unit or less across is not divided by: 0.6 itself puts the picture's left edge (0.504) within
    // half a unit of the margin, where 0.6 / 0.9 would have put its right edge there instead.
    const WebcamLook tiny = lookOf(WebcamLook::Shape::circle, 0.08, 0.5, 0.5).moved({0.6, 0.6}, {0.9, 0.9});
    EXPECT_EQ(tiny.x, 0);
    EXPECT_EQ(tiny.y, 0);
}
