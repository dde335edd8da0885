#include <CaptureKit/OutlineShape.h>

#include <gtest/gtest.h>

#include <numbers>

using namespace CaptureKit;
using FoundationKit::Rect;
using FoundationKit::Size;
using Kind = RodeDid::Take::Source::Kind;

TEST(RecordingOutlineShape, TableOfShapes)
{
    struct Case {
        const char* name;
        Rect rect;
        Kind kind;
        Size surface;
        std::optional<OutlineShape> expected;
    };
    const Size screen{1512, 982};
    const Case cases[] = {
        {"display", Rect(0, 0, 1512, 982), Kind::display, screen, OutlineShape{Rect(5, 5, 1502, 972), 11}},
        {"window", Rect(200, 100, 400, 300), Kind::window, screen, OutlineShape{Rect(197, 97, 406, 306), 13}},
        {"window at the left edge", Rect(0, 100, 400, 300), Kind::window, screen, OutlineShape{Rect(3, 97, 400, 306), 13}},
        {"window past every edge", Rect(-50, -50, 1700, 1100), Kind::window, screen, OutlineShape{Rect(3, 3, 1506, 976), 13}},
        {"small region", Rect(100, 100, 10, 10), Kind::region, screen, OutlineShape{Rect(97, 97, 16, 16), 4}},
        {"narrow window keeps half its width as radius", Rect(100, 100, 14, 200), Kind::window, screen,
         OutlineShape{Rect(97, 97, 20, 206), 10}},
        {"too small region", Rect(100, 100, 9, 9), Kind::region, screen, std::nullopt},
        {"camera", Rect(0, 0, 400, 300), Kind::camera, screen, std::nullopt},
        {"window off the display", Rect(2000, 100, 400, 300), Kind::window, screen, std::nullopt},
        {"window with 15 points left on the display", Rect(1497, 100, 400, 300), Kind::window, screen, std::nullopt},
        {"display smaller than the inset", Rect(0, 0, 8, 8), Kind::display, Size{8, 8}, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(OutlineGeometry::path(c.rect, c.kind, c.surface), c.expected);
    }
}

TEST(RecordingOutlineShape, PeriodFitsWholeDots)
{
    double length = 2 * (1502 + 972) - 8 * 11 + 2 * std::numbers::pi * 11;
    EXPECT_DOUBLE_EQ(OutlineGeometry::gap(Rect(5, 5, 1502, 972), 11), length / 616);
    EXPECT_NEAR(OutlineGeometry::gap(Rect(5, 5, 1502, 972), 11), 8.0018, 1e-4);
    // A tiny outline still has one dot.
    double tiny = 2 * (2 + 1) - 8 * 0.5 + std::numbers::pi;
    EXPECT_DOUBLE_EQ(OutlineGeometry::gap(Rect(0, 0, 2, 1), 0.5), tiny);
    // Halves round away from zero: a 36-point outline holds 5 dots (4.5 rounded up).
    EXPECT_DOUBLE_EQ(OutlineGeometry::gap(Rect(0, 0, 10, 8), 0), 36.0 / 5);
}
