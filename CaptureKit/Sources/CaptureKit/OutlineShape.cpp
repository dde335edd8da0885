/*
 * Computes the dotted outline drawn around a recorded source and the region its dots cover. path()
 * turns the source rectangle into a rounded rectangle kept within the surface, and dots() spaces
 * points evenly along that. drawDots() paints them, and halo() paints the same points into small
 * images, one for each of the bands(), to read the covered pixels back as a region. Everything
 * works in the surface's coordinates, with y growing downward, and nothing is kept between calls.
 */
#include "CaptureKit/OutlineShape.h"

#include <QBitmap>
#include <QImage>
#include <QPainter>
#include <QRegion>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace CaptureKit::OutlineGeometry {

namespace {

using FoundationKit::Rect;

Rect standardized(const Rect& r) { return Rect(r.minX(), r.minY(), std::abs(r.width()), std::abs(r.height())); }

// Nothing when the rectangles do not overlap; touching edges give an empty rectangle.
std::optional<Rect> intersection(const Rect& a, const Rect& b)
{
    double left = std::max(a.minX(), b.minX());
    double top = std::max(a.minY(), b.minY());
    double right = std::min(a.maxX(), b.maxX());
    double bottom = std::min(a.maxY(), b.maxY());
    // The strict comparison lets touching edges through with a width or height of 0; path() then
    // turns such a result away by its 16-point minimum.
    if (right < left || bottom < top) return std::nullopt;
    return Rect(left, top, right - left, bottom - top);
}

} // namespace

std::optional<OutlineShape> path(Rect rect, RodeDid::Take::Source::Kind kind, FoundationKit::Size surface)
{
    using Kind = RodeDid::Take::Source::Kind;
    double inset = 0;
    double limit = 0;
    // A positive inset moves the outline inward, so a display's stays on the screen, while a
    // negative one moves it outward, around a window or region. The limit caps the corner radius.
    switch (kind) {
    case Kind::display: inset = 5; limit = 11; break;
    case Kind::window: inset = -3; limit = 13; break;
    case Kind::region: inset = -3; limit = 4; break;
    case Kind::camera: return std::nullopt;
    }
    Rect r = standardized(rect);
    // An inset that eats the whole rectangle leaves nothing, as a null rectangle would.
    if (r.width() - 2 * inset < 0 || r.height() - 2 * inset < 0) return std::nullopt;
    // A window at (100, 100) sized 200 by 150 has inset -3, which gives (97, 97) sized 206 by 156.
    Rect inner(r.x() + inset, r.y() + inset, r.width() - 2 * inset, r.height() - 2 * inset);
    Rect bounds(3, 3, surface.width - 6, surface.height - 6);
    if (bounds.width() < 0 || bounds.height() < 0) return std::nullopt;
    auto clipped = intersection(inner, bounds);
    if (!clipped || clipped->width() < 16 || clipped->height() < 16) return std::nullopt;
    // The radius never exceeds half the shorter side, or the corners would overlap: a window
    // outline clipped to 20 by 16 gets min(10, 13, 8) = 8.
    double radius = std::min({clipped->width() / 2, limit, clipped->height() / 2});
    return OutlineShape{*clipped, radius};
}

// The perimeter is the four sides less two radii each, plus one full circle for the corners.
// Rounding to a whole number of dots closes the loop evenly: 100 by 50 with radius 0 is 300 long,
// 37.5 rounds to 38 dots, and the gap is about 7.89.
double gap(Rect rect, double radius)
{
    double length = 2 * (std::abs(rect.width()) + std::abs(rect.height())) - 8 * radius + 2 * std::numbers::pi * radius;
    double count = std::max(1.0, std::round(length / 8));
    return length / count;
}

std::vector<QPointF> dots(const OutlineShape& shape)
{
    const Rect& r = shape.rect;
    const double x = r.minX(), y = r.minY(), w = std::abs(r.width()), h = std::abs(r.height());
    const double radius = std::clamp(shape.radius, 0.0, std::min(w, h) / 2);
    const double length = 2 * (w + h) - 8 * radius + 2 * std::numbers::pi * radius;
    // Written as a negation so that a NaN length also returns no dots, as a length of 0 does.
    if (!(length > 0)) return {};
    const double count = std::max(1.0, std::round(length / 8));
    const double period = length / count;

    // The sides and corners in drawing order: a side runs from its start in a direction, a corner turns a
    // quarter clockwise (y grows downward) about its centre from a starting angle.
    struct Piece {
        double length;
        QPointF start, direction; // sides
        QPointF centre;           // corners
        double angle;
        bool corner;
    };
    const double arc = std::numbers::pi / 2 * radius;
    const double pi = std::numbers::pi;
    const Piece pieces[] = {
        {w - 2 * radius, {x + radius, y}, {1, 0}, {}, 0, false},
        {arc, {}, {}, {x + w - radius, y + radius}, -pi / 2, true},
        {h - 2 * radius, {x + w, y + radius}, {0, 1}, {}, 0, false},
        {arc, {}, {}, {x + w - radius, y + h - radius}, 0, true},
        {w - 2 * radius, {x + w - radius, y + h}, {-1, 0}, {}, 0, false},
        {arc, {}, {}, {x + radius, y + h - radius}, pi / 2, true},
        {h - 2 * radius, {x, y + h - radius}, {0, -1}, {}, 0, false},
        {arc, {}, {}, {x + radius, y + radius}, pi, true},
    };

    std::vector<QPointF> centres;
    centres.reserve(std::size_t(count));
    std::size_t piece = 0;
    double pieceStart = 0;
    for (int k = 0; k < int(count); ++k) {
        const double along = k * period;
        // Distance only grows, so the walk never goes back. Pieces of length 0, such as corners of
        // radius 0, are passed over: on the 100 by 50 outline dot 13 lies at 102.63, skips the top
        // side and its empty corner, and lands 2.63 down the right side. The bound on piece keeps
        // a rounding error at the end on the last piece.
        while (piece + 1 < std::size(pieces) && along >= pieceStart + pieces[piece].length) {
            pieceStart += pieces[piece].length;
            ++piece;
        }
        const Piece& p = pieces[piece];
        const double into = along - pieceStart;
        if (p.corner) {
            // Arc length over radius is the angle turned; the test avoids dividing by 0 on a
            // square corner.
            const double angle = p.angle + (radius > 0 ? into / radius : 0);
            centres.emplace_back(p.centre.x() + radius * std::cos(angle), p.centre.y() + radius * std::sin(angle));
        } else {
            centres.push_back(p.start + p.direction * into);
        }
    }
    return centres;
}

void drawDots(QPainter& painter, const std::vector<QPointF>& centres, const QColor& color, double diameter,
              const QRect& within)
{
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    const double half = diameter / 2;
    // Widened by the dot's radius and one more point, so a dot centred just outside the area still
    // paints the part that reaches in. A null rectangle draws every dot.
    const QRectF reach = QRectF(within).adjusted(-half - 1, -half - 1, half + 1, half + 1);
    for (const QPointF& centre : centres)
        if (within.isNull() || reach.contains(centre)) painter.drawEllipse(centre, half, half);
}

std::array<QRect, 4> bands(const OutlineShape& shape)
{
    // The halo's discs reach 2.5 points from the rounded rectangle, one more pixel where they are smoothed.
    const Rect& r = shape.rect;
    const int reach = 5;
    const int left = int(std::floor(r.minX())) - reach, top = int(std::floor(r.minY())) - reach;
    const int right = int(std::ceil(r.maxX())) + reach, bottom = int(std::ceil(r.maxY())) + reach;
    // The top and bottom bands are tall enough to hold whole corners, so the side bands need only
    // cover the straight parts between them.
    const int corner = int(std::ceil(shape.radius)) + 2 * reach;
    // These QRects include both corner points, hence the -1 on right and bottom edges. On a short
    // shape the top and bottom bands overlap, which does no harm because halo() unites the
    // results.
    return {
        QRect(QPoint(left, top), QPoint(right - 1, top + corner - 1)),
        QRect(QPoint(left, bottom - corner), QPoint(right - 1, bottom - 1)),
        QRect(QPoint(left, top + corner), QPoint(left + 2 * reach, bottom - corner - 1)),
        QRect(QPoint(right - 1 - 2 * reach, top + corner), QPoint(right - 1, bottom - corner - 1)),
    };
}

QRegion halo(const OutlineShape& shape, FoundationKit::Size surface)
{
    // Only the bands along the sides are painted and read back: a small part of the surface, which for a
    // display outline is the whole screen.
    const QRect bounds(0, 0, int(std::ceil(surface.width)), int(std::ceil(surface.height)));
    // Computed once for the whole outline, so a dot cut by the border of two bands has the same
    // centre in both and its halves meet.
    const std::vector<QPointF> centres = dots(shape);
    QRegion region;
    for (const QRect& band : bands(shape)) {
        QRect area = band & bounds;
        if (area.isEmpty()) continue;
        QImage image(area.size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        // Shifts surface coordinates so the band's top left falls on the image's origin; the mask
        // is shifted back by the same amount below.
        painter.translate(-area.x(), -area.y());
        drawDots(painter, centres, QColor(Qt::black), 5, area);
        // Painting must be finished before the image's alpha is read.
        painter.end();
        region += QRegion(QBitmap::fromImage(image.createAlphaMask())).translated(area.topLeft());
    }
    return region;
}

} // namespace CaptureKit::OutlineGeometry
