#include <CaptureKit/RegionRules.h>

#include <gtest/gtest.h>

using namespace CaptureKit;
using FoundationKit::Point;
using FoundationKit::Rect;

namespace {
const Rect screen(0, 0, 1280, 800);
}

TEST(RegionRules, DragIsClippedIntegralAndEven)
{
    struct Case {
        Point anchor, point;
        Rect expected;
    };
    const Case cases[] = {
        {{100.4, 50.6}, {401.2, 250.1}, Rect(100, 50, 302, 200)}, // integral 302 × 201, made even
        {{401.2, 250.1}, {100.4, 50.6}, Rect(100, 50, 302, 200)}, // the reverse drag
        {{100.4, 250.1}, {401.2, 50.6}, Rect(100, 50, 302, 200)}, // bottom-left to top-right
        {{1200, 700}, {1500, 950}, Rect(1200, 700, 80, 100)},     // past the far edges: clipped
        {{50, 40}, {-30, -20}, Rect(0, 0, 50, 40)},               // past the near edges: clipped
        {{10, 10}, {311, 111}, Rect(10, 10, 300, 100)},           // 301 wide becomes 300
        {{10, 10}, {10, 10}, Rect(10, 10, 0, 0)},
    };
    for (const Case& c : cases) EXPECT_EQ(RegionRules::dragged(c.anchor, c.point, screen), c.expected);
}

TEST(RegionRules, OnlyFortyEightSquareOrMoreIsConfirmable)
{
    EXPECT_FALSE(RegionRules::confirmable(Rect(0, 0, 47, 200)));
    EXPECT_FALSE(RegionRules::confirmable(Rect(0, 0, 200, 47)));
    EXPECT_TRUE(RegionRules::confirmable(Rect(0, 0, 48, 48)));
    EXPECT_FALSE(RegionRules::buttonPlaces(screen, Rect(0, 0, 47, 200)));
}

TEST(RegionRules, ButtonPlaces)
{
    struct Case {
        Rect selection;
        double x, y;
    };
    const Case cases[] = {
        {Rect(400, 100, 300, 200), 550 - 134, 300 + 38},     // centred, 38 below
        {Rect(400, 100, 300, 610), 550 - 134, 710 + 38},       // bottom 90 from the edge: below
        {Rect(400, 100, 300, 621), 550 - 134, 721 - 32 - 14}, // bottom within 80 of the edge: inside
        {Rect(400, 100, 300, 620), 550 - 134, 720 + 38},       // bottom exactly 80 from the edge: below
        {Rect(0, 100, 60, 60), 10, 198},                        // near the left edge: 10 inside
        {Rect(1220, 100, 60, 60), 1280 - 268 - 10, 198},        // near the right edge: 10 inside
    };
    for (const Case& c : cases) {
        auto places = RegionRules::buttonPlaces(screen, c.selection);
        ASSERT_TRUE(places);
        EXPECT_EQ(places->use, Rect(c.x, c.y, 168, 32));
        EXPECT_EQ(places->cancel, Rect(c.x + 176, c.y, 92, 32));
    }
}

TEST(RegionRules, SizeLabelTextAndPlace)
{
    EXPECT_EQ(RegionRules::sizeText(Rect(100, 50, 302, 200)), QStringLiteral("302 × 200"));
    EXPECT_EQ(RegionRules::labelOrigin(screen, Rect(100, 50, 302, 200), 16), (Point{100, 260}));
    // 10 below plus the text would reach the bottom edge: 10 above instead.
    EXPECT_EQ(RegionRules::labelOrigin(screen, Rect(100, 500, 302, 274), 16), (Point{100, 474}));
    EXPECT_EQ(RegionRules::labelOrigin(screen, Rect(100, 500, 302, 273), 16), (Point{100, 783}));
}
