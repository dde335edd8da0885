/*
 * Checks the geometry and timing that bring a floating panel to its place, with plain rectangles
 * and no window on screen. The place functions give the resting spots, plan chooses between a
 * flight and a direct placement, and course turns a flight into a start, an end and a runway
 * around both. riderAt then gives the position inside that runway for an elapsed time, and landing
 * fits a panel whose size changed on the way. The coordinates grow downwards, so maxY is a lower
 * edge.
 */
#include <CaptureKit/HUDFlight.h>

#include <gtest/gtest.h>

#include <cmath>

using CaptureKit::HUDFlight;
using CaptureKit::HUDScreen;
using FoundationKit::Point;
using FoundationKit::Rect;
using FoundationKit::Size;

namespace {

// An independent reading of the cubic Bézier (0,0) (x1,y1) (x2,y2) (1,1): y where x(t) = progress.
double bezier(double progress)
{
    // Both x values lie between 0 and 1, so x(t) never falls as t grows, and the halving below can
    // rely on that.
    const double x1 = 0.45, y1 = 0, x2 = 0.15, y2 = 1;
    // One coordinate of the curve at t. The term of the first point is missing because that point
    // is 0.
    auto coordinate = [](double a, double b, double t) {
        return 3 * (1 - t) * (1 - t) * t * a + 3 * (1 - t) * t * t * b + t * t * t;
    };
    double low = 0, high = 1;
    // Sixty halvings narrow t to the limit of a double, so a difference from the tested curve is
    // not due to this search.
    for (int i = 0; i < 60; ++i) {
        double middle = (low + high) / 2;
        (coordinate(x1, x2, middle) < progress ? low : high) = middle;
    }
    return coordinate(y1, y2, (low + high) / 2);
}

} // namespace

TEST(HUDPlaces, CentredAndBarOriginsRoundHalvesAwayFromZero)
{
    struct Case {
        Rect visible;
        Size size;
        Rect centred;
        Rect bar;
    };
    // In the first case the centre is at x = 100 + (1001 - 301) / 2 = 450 and y = 50 + (700 - 81)
    // / 2 = 359.5, rounded to 360.
    const Case cases[] = {
        // The drawn bar's lower edge (window bottom less the margin) is 26 above the visible bottom: 750 - 26.
        {Rect(100, 50, 1001, 700), Size{301, 81}, Rect(450, 360, 301, 81), Rect(450, 665, 301, 81)},
        // 350.5 rounds up, the vertical 359.5 as well.
        {Rect(0, 0, 1001, 800), Size{300, 81}, Rect(351, 360, 300, 81), Rect(351, 715, 300, 81)},
        // Left of the primary screen: -650.5 rounds away from zero.
        {Rect(-1001, 0, 1001, 800), Size{300, 80}, Rect(-651, 360, 300, 80), Rect(-651, 716, 300, 80)},
        // A 40-point dock at the bottom of a 1080-point screen: the work area ends at 1040.
        {Rect(0, 0, 1920, 1040), Size{344, 88}, Rect(788, 476, 344, 88), Rect(788, 948, 344, 88)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(HUDFlight::centredPlace(c.visible, c.size), c.centred) << c.visible.x();
        EXPECT_EQ(HUDFlight::barPlace(c.visible, c.size), c.bar) << c.visible.x();
        Rect bar = HUDFlight::barPlace(c.visible, c.size);
        // The window reaches below the drawn bar by the margin, so the margin is taken off before
        // measuring the gap. With a visible bottom of 750 that is 724.
        EXPECT_EQ(bar.maxY() - HUDFlight::margin, c.visible.maxY() - 26);
    }
}

TEST(HUDPlaces, WhatAShowDoes)
{
    const HUDScreen main{Rect(0, 0, 1920, 1080), Rect(0, 0, 1920, 1040)};
    const HUDScreen other{Rect(1920, 0, 1280, 1024), Rect(1920, 30, 1280, 994)};
    const Size card{200, 160};
    const Size bar{344, 88};
    const Size finishing{244, 88};
    struct Case {
        const char* name;
        std::optional<Rect> current;
        bool wasCentred;
        HUDScreen screen;
        Size size;
        bool centred;
        HUDFlight::Plan plan;
    };
    // A plan holds either the centre a flight starts from or the rectangle to use at once. A
    // visible panel that keeps its role stays where it is, and a new size keeps its horizontal
    // centre and lower edge: 344 to 244 wide moves x from 301 to 351. A card becoming a bar flies
    // on its own screen, but is placed directly when the bar belongs on another one.
    const Case cases[] = {
        {"first bar without countdown flies from the visible centre", std::nullopt, false, main, bar, false,
         {Point{960, 520}, {}}},
        {"card to bar flies from the card's centre", Rect(800, 400, 200, 160), true, main, bar, false,
         {Point{900, 480}, {}}},
        {"a hidden panel asked to centre goes to the centre", std::nullopt, false, main, card, true,
         {std::nullopt, Rect(860, 440, 200, 160)}},
        {"a dragged card shown again keeps its centre", Rect(137, 95, 200, 160), true, main, card, true,
         {std::nullopt, Rect(137, 95, 200, 160)}},
        {"a dragged bar keeps its lower edge and centre when finishing comes", Rect(301, 700, 344, 88), false, main,
         finishing, false, {std::nullopt, Rect(351, 700, 244, 88)}},
        {"a visible bar asked for another screen stays", Rect(788, 948, 344, 88), false, other, finishing, false,
         {std::nullopt, Rect(838, 948, 244, 88)}},
        {"a visible card asked for another screen stays", Rect(860, 440, 200, 160), true, other, card, true,
         {std::nullopt, Rect(860, 440, 200, 160)}},
        {"a card on another screen gives no flight, the bar goes to this screen's bar place",
         Rect(860, 440, 200, 160), true, other, bar, false, {std::nullopt, Rect(2388, 932, 344, 88)}},
        {"the bar asked to centre leaves its place for the centre", Rect(788, 948, 344, 88), false, main, card,
         true, {std::nullopt, Rect(860, 440, 200, 160)}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(HUDFlight::plan(c.current, c.wasCentred, c.screen, c.size, c.centred), c.plan) << c.name;
}

TEST(HUDFlightCourse, RunwayCoversStartAndEndAndTheRiderRestsAtItsLanding)
{
    const Rect visible(0, 0, 1920, 1040);
    const Size size{344, 88};
    // The start is the bar's size centred on the given point: 900 - 172 = 728 and 480 - 44 = 436.
    const auto course = HUDFlight::course(Point{900, 480}, visible, size);
    EXPECT_EQ(course.start, Rect(728, 436, 344, 88));
    EXPECT_EQ(course.end, Rect(788, 948, 344, 88));
    // The smallest rectangle around start and end: x from 728 to 1132 and y from 436 to 1036.
    EXPECT_EQ(course.runway, Rect(728, 436, 404, 600));
    // The landing place counted from the runway's corner, 788 - 728 and 948 - 436, not from the
    // screen's.
    EXPECT_EQ(course.rider, Rect(60, 512, 344, 88));

    struct Moment {
        double elapsed;
        Point rider;
    };
    // Times before the start and after the end are held at the two ends, so a late frame cannot
    // carry the bar past its landing.
    const Moment moments[] = {{-1, Point{0, 0}}, {0, Point{0, 0}}, {0.6, Point{60, 512}}, {5, Point{60, 512}}};
    for (const auto& m : moments) EXPECT_EQ(HUDFlight::riderAt(course, m.elapsed), m.rider) << m.elapsed;

    // Half-way in time the bar has covered the eased share of the way, fast at first.
    Point half = HUDFlight::riderAt(course, 0.3);
    // 0.3 s is half of the 0.6 s flight. The curve has by then covered about 0.79 of the way, near
    // 405 of 512, well past the middle.
    EXPECT_NEAR(half.y, 512 * bezier(0.5), 0.5);
    EXPECT_GT(half.y, 256);
}

TEST(HUDFlightCourse, TimingFollowsTheCurveAndTheHandover)
{
    double previous = 0;
    // Sums of 0.05 drift a little, so the limit lies just above 1 to keep the last step in.
    for (double p = 0; p <= 1.0001; p += 0.05) {
        double value = HUDFlight::eased(p);
        EXPECT_NEAR(value, bezier(p), 2e-3) << p;
        EXPECT_GE(value, previous - 1e-9) << p;
        previous = value;
    }
    // The ends have to be exact, as a small error here would leave the bar beside its start or
    // landing.
    EXPECT_EQ(HUDFlight::eased(0), 0);
    EXPECT_EQ(HUDFlight::eased(1), 1);

    struct Fade {
        double elapsed;
        double opacity;
    };
    // The opacity rises evenly over 0.16 s, so 0.08 s gives a half, and then stays at 1.
    for (auto f : {Fade{0, 0}, Fade{0.08, 0.5}, Fade{0.16, 1}, Fade{0.5, 1}})
        EXPECT_DOUBLE_EQ(HUDFlight::appearing(f.elapsed), f.opacity) << f.elapsed;
}

TEST(HUDFlightCourse, LandingKeepsTheRidersCentreAndLowerEdge)
{
    // The phase changed in flight: a wider bar lands centred on the rider, bottoms aligned.
    EXPECT_EQ(HUDFlight::landing(Rect(788, 948, 344, 88), Size{365, 92}), Rect(778, 944, 365, 92));
    // An unchanged size must return the same rectangle, so a normal landing does not shift the
    // bar. In the case above, the centre 960 less half of 365 is 777.5, rounded to 778, and 1036 -
    // 92 gives 944.
    EXPECT_EQ(HUDFlight::landing(Rect(788, 948, 344, 88), Size{344, 88}), Rect(788, 948, 344, 88));
}
