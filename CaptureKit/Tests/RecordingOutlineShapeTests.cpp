/*
 * Checks the dotted outline's geometry step by step: path turns a source's rectangle into a
 * rounded rectangle or nothing, gap picks the dot spacing, dots places the centres, and halo gives
 * the pixels round them as a region. Expected values are worked out independently, from literal
 * shapes, the perimeter formula, the distance to the outline and a full drawing read back.
 */
#include <CaptureKit/OutlineShape.h>

#include <gtest/gtest.h>

#include <QBitmap>
#include <QImage>
#include <QPainter>
#include <QRegion>

#include <cmath>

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
    // A display's outline lies 5 points inside it; a window's or region's lies 3 points outside,
    // then is clipped to stay 3 points inside the surface. So a window at x 0, 400 wide, spans -3
    // to 403 and is cut to 3 to 403. A traced side of 16 points is kept, while 15 gives no
    // outline: the 9-point region grows to 15, and the window at 1497 keeps 1494 to 1509.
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
    // Each corner takes one radius off two sides, 8 radii in all, and the four quarter arcs add a
    // full circle. Here that makes about 4929.1 points; divided by 8 and rounded it gives 616
    // dots, so the period is stretched slightly to close the loop evenly.
    double length = 2 * (1502 + 972) - 8 * 11 + 2 * std::numbers::pi * 11;
    EXPECT_DOUBLE_EQ(OutlineGeometry::gap(Rect(5, 5, 1502, 972), 11), length / 616);
    EXPECT_NEAR(OutlineGeometry::gap(Rect(5, 5, 1502, 972), 11), 8.0018, 1e-4);
    // A tiny outline still has one dot.
    double tiny = 2 * (2 + 1) - 8 * 0.5 + std::numbers::pi;
    // The length is about 5.14 points, less than one 8-point step, so the single dot's period is
    // the whole length.
    EXPECT_DOUBLE_EQ(OutlineGeometry::gap(Rect(0, 0, 2, 1), 0.5), tiny);
    // Halves round away from zero: a 36-point outline holds 5 dots (4.5 rounded up).
    EXPECT_DOUBLE_EQ(OutlineGeometry::gap(Rect(0, 0, 10, 8), 0), 36.0 / 5);
}

namespace {

// How far a point lies from the rounded rectangle's outline.
double offOutline(QPointF p, const OutlineShape& s)
{
    // Clamping finds the nearest point of the rectangle shrunk by the radius, whose corners are
    // the arc centres. The radius must not exceed half a side, or the clamp bounds would cross.
    // For the first shape below, the point (5, 5) clamps to (16, 16) and lies hypot(11, 11) - 11,
    // about 4.56, off the arc.
    const Rect& r = s.rect;
    double cx = std::clamp(p.x(), r.minX() + s.radius, r.maxX() - s.radius);
    double cy = std::clamp(p.y(), r.minY() + s.radius, r.maxY() - s.radius);
    double dx = p.x() - cx, dy = p.y() - cy;
    bool inCorner = std::abs(dx) > 1e-9 && std::abs(dy) > 1e-9;
    if (inCorner) return std::abs(std::hypot(dx, dy) - s.radius);
    // On a side: the distance to that side's line.
    return std::min({std::abs(p.x() - r.minX()), std::abs(p.x() - r.maxX()), std::abs(p.y() - r.minY()),
                     std::abs(p.y() - r.maxY())});
}

// The halo drawn over the whole surface and read back: what the banded reading must equal.
QRegion wholeHalo(const OutlineShape& shape, QSize surface)
{
    QImage image(surface, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, so it must be cleared before its alpha is read. The dot
    // colour has no effect on the result as long as it is opaque.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    OutlineGeometry::drawDots(painter, OutlineGeometry::dots(shape), Qt::black, 5);
    painter.end();
    return QRegion(QBitmap::fromImage(image.createAlphaMask()));
}

} // namespace

TEST(RecordingOutlineShape, DotsLieEvenlyOnTheOutline)
{
    const OutlineShape shapes[] = {
        {Rect(5, 5, 1502, 972), 11},
        {Rect(97.5, 97.25, 16, 16), 4},
        {Rect(3, 97, 20, 206), 10},
        {Rect(10, 10, 40, 30), 0},
    };
    for (const auto& shape : shapes) {
        SCOPED_TRACE(shape.rect.minX());
        auto centres = OutlineGeometry::dots(shape);
        double period = OutlineGeometry::gap(shape.rect, shape.radius);
        double length = 2 * (shape.rect.width() + shape.rect.height()) - 8 * shape.radius + 2 * std::numbers::pi * shape.radius;
        // gap divides the length by a whole number of dots, so dividing back recovers that number;
        // lround absorbs the floating-point error.
        ASSERT_EQ(centres.size(), std::size_t(std::lround(length / period)));
        for (std::size_t i = 0; i < centres.size(); ++i) {
            EXPECT_LT(offOutline(centres[i], shape), 1e-6) << i;
            // Neighbours, the last and the first too, are one period apart along the outline: a chord no
            // longer than that, and not much shorter even round a corner.
            QPointF next = centres[(i + 1) % centres.size()];
            double chord = std::hypot(next.x() - centres[i].x(), next.y() - centres[i].y());
            EXPECT_LE(chord, period + 1e-6) << i;
            // The bound leaves room for steps that cut a corner. On the 16 by 16 shape with radius
            // 4 the period is about 8.16, and a step centred on a corner has a chord of about
            // 6.99, or 0.86 of it.
            EXPECT_GT(chord, 0.8 * period) << i;
        }
    }
}

TEST(RecordingOutlineShape, HaloReadInBandsEqualsTheWholeSurface)
{
    struct Case {
        const char* name;
        OutlineShape shape;
        QSize surface;
    };
    const Case cases[] = {
        {"display", {Rect(5, 5, 310, 190), 11}, QSize(320, 200)},
        {"window clipped at the left edge", {Rect(3, 40.5, 120, 80.25), 13}, QSize(320, 200)},
        {"small region at fractional points", {Rect(97.6, 60.3, 16, 16), 4}, QSize(320, 200)},
        {"clipped on every side", {Rect(3, 3, 314, 194), 13}, QSize(320, 200)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QRegion banded = OutlineGeometry::halo(c.shape, {double(c.surface.width()), double(c.surface.height())});
        // Two empty regions would compare as equal, so the match below means something only if
        // dots were found.
        EXPECT_FALSE(banded.isEmpty());
        // The same pixels, however the rectangles are cut.
        QRegion whole = wholeHalo(c.shape, c.surface);
        EXPECT_TRUE(banded.xored(whole).isEmpty()) << banded.xored(whole).boundingRect().x() << ","
                                                   << banded.xored(whole).boundingRect().y();
    }
}
