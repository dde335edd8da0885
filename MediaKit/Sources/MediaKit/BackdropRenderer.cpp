/*
 * Paints a backdrop in layers whose order matters: draw() lays the ground over the canvas, then
 * the shadow, then the outline, and last the frame area, which replaces whatever fell inside it.
 * ground() also works alone and chooses between a flat fill, dots, a gradient and a picture. The
 * numbers behind grid, shadow and outline come from small functions that touch no painter. Nothing
 * is kept between calls here: painter settings that change are saved and restored, and pictures
 * live in the caller's CursorImages.
 */
#include <FoundationKit/QtGeometry.h>
#include <MediaKit/BackdropRenderer.h>

#include <MediaKit/CursorImages.h>
#include <MediaKit/Shadow.h>

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace MediaKit {

namespace {

using RodeDid::Backdrop;

QColor srgb(double r, double g, double b, double a = 1)
{
    return QColor::fromRgbF(float(r), float(g), float(b), float(a));
}

QColor grey(double white, double a = 1)
{
    return srgb(white, white, white, a);
}

QPainterPath rounded(const QRectF& rect, double radius)
{
    QPainterPath path;
    // Corners can't be rounder than half the shorter side: a radius of 50 on a 60 × 40 rectangle
    // becomes 20. Zero or less gives plain square corners.
    const double r = std::clamp(radius, 0.0, std::min(rect.width(), rect.height()) / 2);
    if (r > 0)
        path.addRoundedRect(rect, r, r);
    else
        path.addRect(rect);
    return path;
}

void dots(FoundationKit::Size size, const QColor& colour, QPainter& painter)
{
    const auto grid = BackdropRenderer::dotGrid(size);
    // Only the dots over the picture drawn into are filled: a band of a picture drawn in bands holds a few rows.
    int rows0 = 0, rows1 = grid.rows, columns0 = 0, columns1 = grid.columns;
    // The device's area is mapped back into canvas units, where the grid is laid out. Without a
    // device, or with a transform that can't be inverted, the whole grid is drawn.
    if (const QPaintDevice* device = painter.device(); device && painter.combinedTransform().isInvertible()) {
        // A pixel's margin for the antialiased edge.
        const QRectF seen = painter.combinedTransform().inverted().mapRect(
            QRectF(-1, -1, device->width() + 2, device->height() + 2));
        const double reach = grid.radius + 1e-6;
        // Rounding goes outwards and the radius is added, so a dot that only reaches into view is
        // kept, at the cost of perhaps one unseen row. A band beyond the grid leaves the first row
        // above the last, and the loop draws nothing.
        rows0 = std::max(rows0, int(std::floor((seen.top() - reach - grid.y0) / grid.spacing)));
        rows1 = std::min(rows1, int(std::ceil((seen.bottom() + reach - grid.y0) / grid.spacing)));
        columns0 = std::max(columns0, int(std::floor((seen.left() - reach - grid.x0) / grid.spacing)));
        columns1 = std::min(columns1, int(std::ceil((seen.right() + reach - grid.x0) / grid.spacing)));
    }
    // The dots never touch, so each is filled on its own: the same pixels as one path of all of them, at a
    // small part of the cost (the rasteriser then never sorts thousands of edges along every row).
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    for (int i = rows0; i <= rows1; ++i)
        for (int j = columns0; j <= columns1; ++j) {
            QPainterPath dot;
            dot.addEllipse(QPointF(grid.x0 + grid.spacing * j, grid.y0 + grid.spacing * i), grid.radius, grid.radius);
            painter.drawPath(dot);
        }
    painter.restore();
}

} // namespace

BackdropRenderer::DotGrid BackdropRenderer::dotGrid(FoundationKit::Size size)
{
    const double w = size.width, h = size.height;
    DotGrid grid;
    // The shorter side is split into 44 steps, but a step is never under 4 units. For 38 × 26, 26
    // / 44 is about 0.59, so spacing is 4, with 9 columns, 6 rows and a radius of 0.208.
    grid.spacing = std::max(std::min(w, h) / 44, 4.0);
    grid.columns = int(std::floor(w / grid.spacing));
    grid.rows = int(std::floor(h / grid.spacing));
    // What the whole steps leave over is split between both sides: 38 - 36 leaves 2, so x0 is 1.
    grid.x0 = (w - grid.spacing * grid.columns) / 2;
    grid.y0 = (h - grid.spacing * grid.rows) / 2;
    grid.radius = 0.052 * grid.spacing;
    return grid;
}

bool BackdropRenderer::isLight(Ground ground)
{
    // Decides whether draw() strokes a dark or a light outline. A picture ground counts as dark,
    // whatever the picture shows.
    return ground == Ground::paper || ground == Ground::white;
}

BackdropRenderer::Colours BackdropRenderer::colours(Ground ground)
{
    switch (ground) {
    case Ground::warm: return {{1.0, 0.62, 0.42}, {0.9, 0.27, 0.36}};
    case Ground::amber: return {{0.98, 0.85, 0.5}, {0.93, 0.55, 0.24}};
    case Ground::green: return {{0.56, 0.89, 0.66}, {0.17, 0.6, 0.5}};
    case Ground::blue: return {{0.5, 0.72, 1.0}, {0.28, 0.36, 0.88}};
    case Ground::pink: return {{1.0, 0.66, 0.82}, {0.69, 0.36, 0.9}};
    // ground() asks only for the five gradient grounds, so it never paints this pair.
    default: return {{0.05, 0.05, 0.05}, {0.05, 0.05, 0.05}};
    }
}

std::optional<double> BackdropRenderer::shadowStrength(double shadow)
{
    // Written as a negated test so that NaN also gives no shadow; shadow <= 0 would let it
    // through.
    if (!(shadow > 0)) return std::nullopt;
    const double a = std::min(shadow, 1.0);
    if (a <= 0.01) return std::nullopt;
    return a;
}

double BackdropRenderer::outlineWidth(double shorterSide, double device)
{
    // At device 2 the floor is 0.5 units: a side of 300 gives 0.33 and is raised to 0.5, while
    // 1000 gives 1.1 and stays. A device of 1 or less has a floor of one unit.
    const double devicePixel = device > 1 ? 1 / device : 1;
    return std::max(shorterSide * 0.0011, devicePixel);
}

void BackdropRenderer::ground(Ground ground, const std::optional<std::string>& imagePath, FoundationKit::Size size,
                              CursorImages& images, QPainter& painter)
{
    const QRectF area(0, 0, size.width, size.height);
    switch (ground) {
    case Ground::black:
    case Ground::white: painter.fillRect(area, grey(ground == Ground::white ? 1 : 0)); return;
    case Ground::dots:
        painter.fillRect(area, grey(12.0 / 255));
        dots(size, grey(1, 0.15), painter);
        return;
    case Ground::paper:
        painter.fillRect(area, srgb(0.953, 0.949, 0.937));
        dots(size, grey(0, 0.17), painter);
        return;
    case Ground::warm:
    case Ground::amber:
    case Ground::green:
    case Ground::blue:
    case Ground::pink: {
        const auto [from, to] = colours(ground);
        QLinearGradient gradient(0, 0, size.width, size.height);
        gradient.setColorAt(0, srgb(from[0], from[1], from[2]));
        gradient.setColorAt(1, srgb(to[0], to[1], to[2]));
        gradient.setSpread(QGradient::PadSpread);
        painter.fillRect(area, gradient);
        return;
    }
    case Ground::image: {
        const QImage picture = imagePath ? images.image(*imagePath) : QImage();
        if (picture.isNull() || picture.width() <= 0 || picture.height() <= 0) {
            // A missing path and an unreadable picture both end here. The dots branch doesn't call
            // back, so this goes one level deep.
            BackdropRenderer::ground(Ground::dots, std::nullopt, size, images, painter);
            return;
        }
        // Fill the canvas: centred, the longer side cropped.
        const double k = std::max(size.width / picture.width(), size.height / picture.height());
        const double dw = k * picture.width(), dh = k * picture.height();
        painter.save();
        // Intersecting keeps a clip the caller has already set, such as the swatch's rounded tile,
        // while cutting off the picture's overflow.
        painter.setClipRect(area, Qt::IntersectClip);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(QRectF((size.width - dw) / 2, (size.height - dh) / 2, dw, dh), picture);
        painter.restore();
        return;
    }
    }
}

void BackdropRenderer::draw(const RodeDid::Backdrop& backdrop, FoundationKit::Size size, FoundationKit::Rect frame,
                            double radius, CursorImages& images, double device, bool hole, QPainter& painter)
{
    const double m = std::min(size.width, size.height);
    const QRectF video = qrect(frame);
    const QPainterPath framePath = rounded(video, radius);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    ground(backdrop.ground, backdrop.imagePath, size, images, painter);

    if (const auto a = shadowStrength(backdrop.shadow)) {
        // Cast by a slightly smaller frame pushed down, so the shadow falls below more than beside.
        const double i = m * 0.011 * *a;
        const QRectF caster(video.x() + i, video.y() + 2 * i, video.width() - 2 * i, video.height() - 2 * i);
        // A frame too small to be inset this far casts no shadow.
        if (caster.width() > 0 && caster.height() > 0) {
            const double r = std::min({radius, caster.width() / 2, caster.height() / 2});
            Shadow shadow;
            shadow.colour = grey(0, 0.25 + 0.4 * *a);
            // Only the blur is multiplied by device; the caster stays in canvas units.
            shadow.blur = device * m * 0.05 * *a;
            shadow.cast(painter, rounded(caster, r));
        }
    }

    const double w = outlineWidth(m, device);
    painter.setPen(QPen(isLight(backdrop.ground) ? grey(0, 0.1) : grey(1, 0.16), w));
    painter.setBrush(Qt::NoBrush);
    // The stroke's centre line lies half a width outside the frame, so its inner edge meets the
    // frame and the fill below doesn't cover it. The radius grows by the same half to keep the
    // corners parallel.
    painter.drawPath(rounded(video.adjusted(-w / 2, -w / 2, w / 2, w / 2), radius + w / 2));

    if (hole) {
        // Clear ignores the colour and empties the pixels, so it must come after the ground and
        // shadow it removes. The restore below brings back the caller's composition mode.
        painter.setCompositionMode(QPainter::CompositionMode_Clear);
        painter.fillPath(framePath, Qt::black);
    } else {
        painter.fillPath(framePath, grey(0.03));
    }
    painter.restore();
}

} // namespace MediaKit
