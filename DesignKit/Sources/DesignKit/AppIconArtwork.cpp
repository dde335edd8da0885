/*
 * Paints the application icon with QPainter and hands it out as an image or as PNG bytes. The
 * layers are painted from back to front: shadow and plate, glows, dot grid, trail, record dot, and
 * finally the rim. The grid's dots take their size and brightness from how much of their cell the
 * arrow covers, so the arrow appears only through the dots. Coordinates are fixed pixels, so
 * changing the plate means changing the numbers in draw as well.
 */
#include "DesignKit/AppIconArtwork.h"

#include <QBuffer>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPainterPathStroker>
#include <QRadialGradient>

#include <cmath>
#include <vector>

namespace DesignKit {

namespace {

// The plate runs from 100 to 924 both ways, which puts its centre at 512, the point the glow and
// the background dots are measured from.
constexpr double plateX = 100, plateSide = 824;
const QRectF plate(plateX, plateX, plateSide, plateSide);
// Also the centre of the rectangle the dot is drawn in: 722 + 80 / 2 = 762 and 724 + 80 / 2 = 764.
// Move both together.
const QPointF recordCentre(762, 764);

QColor appIconArtworkGrey(double white, double alpha) { return QColor::fromRgbF(float(white), float(white), float(white), float(alpha)); }
QColor appIconArtworkRgb(double r, double g, double b, double a) { return QColor::fromRgbF(float(r), float(g), float(b), float(a)); }
QColor recordColour(double alpha) { return appIconArtworkRgb(1, 0.45, 0.3, alpha); }

struct Dot {
    QPointF centre;
    double cover; // share of the cell's samples inside the arrow
};

void radial(QPainter& painter, QPointF centre, double radius, const QColor& from, const QColor& to)
{
    QRadialGradient gradient(centre, radius);
    gradient.setColorAt(0, from);
    gradient.setColorAt(1, to);
    // Drawn only within its end circle, like a gradient that does not extend past its end.
    QPainterPath disc;
    disc.addEllipse(centre, radius, radius);
    painter.fillPath(disc, gradient);
}

// A Gaussian blur of an alpha mask, by three box passes each way.
QImage blurred(const QImage& mask, double sigma)
{
    // One byte per pixel, so a column number indexes straight into a scan line.
    QImage result = mask.convertToFormat(QImage::Format_Alpha8);
    const int w = result.width(), h = result.height();
    // The halving is in whole numbers: sigma 15 gives sqrt(676) - 1 = 25, halved to 12, plus 1
    // makes 13, so each box averages 27 pixels.
    const int radius = int(std::lround(std::sqrt(3.0 * sigma * sigma + 1) - 1) / 2 + 1);
    std::vector<int> line(std::max(w, h));
    auto pass = [&](bool horizontal) {
        const int length = horizontal ? w : h, count = horizontal ? h : w;
        for (int k = 0; k < count; ++k) {
            auto at = [&](int i) -> uchar& {
                return horizontal ? result.scanLine(k)[i] : result.scanLine(i)[k];
            };
            // The pass overwrites the pixels as it goes, so the averages are taken from this copy.
            for (int i = 0; i < length; ++i) line[i] = at(i);
            int sum = 0;
            // Positions beyond either end repeat the edge pixel, which keeps the number of summed
            // pixels constant.
            for (int i = -radius; i <= radius; ++i) sum += line[std::clamp(i, 0, length - 1)];
            for (int i = 0; i < length; ++i) {
                // Adding radius, half of the divisor rounded down, rounds to the nearest value
                // instead of down.
                at(i) = uchar((sum + radius) / (2 * radius + 1));
                // Slides the window by one pixel, adding the one that enters and dropping the one
                // that leaves, so the cost does not grow with the radius.
                sum += line[std::min(i + radius + 1, length - 1)] - line[std::max(i - radius, 0)];
            }
        }
    };
    for (int round = 0; round < 3; ++round) {
        pass(true);
        pass(false);
    }
    return result;
}

void draw(QPainter& painter)
{
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath rounded;
    rounded.addRoundedRect(plate, 186, 186);

    // 1. The plate with its shadow, offset 14 pixels upwards as in the bitmap's own (y-up) space.
    {
        QImage mask(AppIconArtwork::side, AppIconArtwork::side, QImage::Format_ARGB32_Premultiplied);
        mask.fill(Qt::transparent);
        QPainter maskPainter(&mask);
        maskPainter.setRenderHint(QPainter::Antialiasing);
        maskPainter.fillPath(rounded.translated(0, -14), Qt::black);
        // Painting must have ended before the mask is read.
        maskPainter.end();
        QImage shadow(AppIconArtwork::side, AppIconArtwork::side, QImage::Format_ARGB32_Premultiplied);
        shadow.fill(appIconArtworkGrey(0, 0.45));
        QPainter shadowPainter(&shadow);
        // Keeps the flat black only in proportion to the mask's alpha, so the shadow is at most
        // 0.45 opaque and fades with the blur.
        shadowPainter.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        shadowPainter.drawImage(0, 0, blurred(mask, 15));
        shadowPainter.end();
        painter.drawImage(0, 0, shadow);
        painter.fillPath(rounded, appIconArtworkGrey(0.03, 1));
    }

    // 2. Everything else stays on the plate.
    painter.save();
    // Set only now, because the shadow has to fall outside the plate.
    painter.setClipPath(rounded);
    painter.fillRect(plate, appIconArtworkGrey(0.028, 1));
    // 3, 4. Sheen and centre glow.
    radial(painter, {330, 250}, 760, appIconArtworkRgb(0.36, 0.38, 0.46, 0.42), appIconArtworkRgb(0.36, 0.38, 0.46, 0));
    radial(painter, {512, 512}, 420, appIconArtworkRgb(1, 1, 1, 0.07), appIconArtworkRgb(1, 1, 1, 0));

    // 5. The arrow region: the polygon and a 27-pixel rounded band around it.
    QPainterPath arrow;
    arrow.moveTo(268, 262);
    arrow.lineTo(713.5, 443.5);
    arrow.lineTo(474.25, 468.25);
    arrow.lineTo(449.5, 707.5);
    arrow.closeSubpath();
    QPainterPathStroker stroker;
    // A stroke is centred on its path, so half of the 54 lies on each side.
    stroker.setWidth(54);
    stroker.setCapStyle(Qt::RoundCap);
    stroker.setJoinStyle(Qt::RoundJoin);
    stroker.setMiterLimit(10);
    const QPainterPath band = stroker.createStroke(arrow);
    // Both tests are needed: the band covers only a strip along the outline, the polygon only its
    // inside.
    auto inArrow = [&](QPointF p) { return arrow.contains(p) || band.contains(p); };

    // 6. The dot grid, 27 × 27 cells, each sampled 5 × 5 times against the arrow.
    const double cell = plateSide / 27;
    // The middles of five equal strips of the cell, so no sample lies on a border shared with a
    // neighbour.
    const double offsets[] = {0.1, 0.3, 0.5, 0.7, 0.9};
    std::vector<Dot> dots;
    dots.reserve(27 * 27);
    for (int r = 0; r < 27; ++r) {
        for (int k = 0; k < 27; ++k) {
            QPointF corner(plateX + k * cell, plateX + r * cell);
            int inside = 0;
            for (double ox : offsets) {
                for (double oy : offsets) inside += inArrow(corner + QPointF(ox * cell, oy * cell)) ? 1 : 0;
            }
            // Five samples inside, for example, give a cover of 5 / 25 = 0.2.
            dots.push_back({corner + QPointF(cell / 2, cell / 2), inside / 25.0});
        }
    }

    // 7. The trail along a quadratic curve towards the record dot.
    std::vector<QPointF> trail;
    const QPointF p0(548, 600), p1(566, 756), p2 = recordCentre;
    for (int i = 0; i < 9; ++i) {
        // Stops at 8 / 9, so the last trail dot falls short of the record dot.
        double t = i / 9.0;
        trail.push_back((1 - t) * (1 - t) * p0 + 2 * (1 - t) * t * p1 + t * t * p2);
    }

    // 8. The dots; those near the record dot are left out so its glow stands on a clear ground.
    painter.setPen(Qt::NoPen);
    for (const Dot& dot : dots) {
        const double x = dot.centre.x(), y = dot.centre.y();
        if (std::hypot(x - recordCentre.x(), y - recordCentre.y()) < 62) continue;
        double radius;
        QColor colour;
        // A single sample inside gives 0.04 and still counts as background; two give 0.08 and make
        // an arrow dot.
        if (dot.cover > 0.06) {
            // Full cover would give 0.35 + 0.75 = 1.1 and is capped at 1. The widest dot is then
            // 0.92 of a cell across, so neighbours never touch.
            radius = 0.46 * cell * std::min(0.35 + 0.75 * std::sqrt(dot.cover), 1.0);
            // Darkens along the diagonal, from 0.97 at the plate's top left to 0.97 * 0.78, about
            // 0.76, at the bottom right.
            double white = 0.97 * (1 - 0.22 * ((x - plateX) + (y - plateX)) / (2 * plateSide));
            colour = appIconArtworkGrey(white, 0.35 + 0.65 * dot.cover);
        } else {
            radius = 0.085 * cell;
            double d = std::hypot(x - 512, y - 512);
            // Fades from 0.26 at the centre to the floor of 0.06, which is reached 560 pixels out.
            colour = appIconArtworkGrey(1, std::max(0.26 - 0.2 * d / 560, 0.06));
        }
        painter.setBrush(colour);
        painter.drawEllipse(QRectF(x - radius, y - radius, 2 * radius, 2 * radius));
    }

    // 9. Trail dots grow and strengthen towards the record dot.
    for (int i = 0; i < 9; ++i) {
        double s = i / 9.0, radius = 5 + 13 * s;
        // Opacity grows with the square of s, from 0.08 to about 0.55 at the last dot, so the far
        // end of the trail stays faint.
        painter.setBrush(recordColour(0.08 + 0.6 * s * s));
        painter.drawEllipse(trail[i], radius, radius);
    }

    // 10. The glow, added to what lies beneath.
    painter.save();
    // Limited by the save and restore around it; the record dot must be painted over the glow, not
    // added to it.
    painter.setCompositionMode(QPainter::CompositionMode_Plus);
    radial(painter, recordCentre, 190, recordColour(0.5), recordColour(0));
    radial(painter, recordCentre, 80, recordColour(0.55), recordColour(0));
    painter.restore();

    // 11, 12. The record dot and its highlight.
    painter.setBrush(recordColour(1));
    painter.drawEllipse(QRectF(722, 724, 80, 80));
    radial(painter, {750, 750}, 30, appIconArtworkRgb(1, 0.86, 0.74, 0.85), appIconArtworkRgb(1, 0.86, 0.74, 0));
    // Also lifts the clip, which would otherwise cut off the outer half of the rim.
    painter.restore();

    // 14. The rim: a 5-pixel band on the plate's edge, lit from the top left, only between the gradient's ends.
    {
        QPainterPathStroker rim;
        rim.setWidth(5);
        rim.setCapStyle(Qt::FlatCap);
        rim.setJoinStyle(Qt::RoundJoin);
        rim.setMiterLimit(10);
        const QPointF start(300, 100), end(724, 924);
        const QPointF along = end - start;
        const double length = std::hypot(along.x(), along.y());
        // At right angles to the gradient, and long enough for the strip to reach past the picture
        // on both sides.
        const QPointF across(-along.y() / length * 4000, along.x() / length * 4000);
        QPainterPath strip;
        strip.moveTo(start + across);
        strip.lineTo(end + across);
        strip.lineTo(end - across);
        strip.lineTo(start - across);
        strip.closeSubpath();
        QLinearGradient gradient(start, end);
        gradient.setColorAt(0, appIconArtworkGrey(1, 0.34));
        gradient.setColorAt(1, appIconArtworkGrey(1, 0.05));
        // Without the strip, Qt would carry the end colours on along the rest of the rim.
        painter.fillPath(rim.createStroke(rounded).intersected(strip), gradient);
    }
}

} // namespace

// Returns a null image when the picture cannot be allocated or painted on, which callers can test
// with isNull.
QImage AppIconArtwork::render()
{
    QImage picture(side, side, QImage::Format_ARGB32_Premultiplied);
    if (picture.isNull()) return {};
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    if (!painter.isActive()) return {};
    draw(painter);
    painter.end();
    return picture;
}

const QImage& AppIconArtwork::image()
{
    // Rendered once, on the first call; a null result is kept too and not tried again.
    static const QImage picture = render();
    return picture;
}

std::optional<QByteArray> AppIconArtwork::png()
{
    // Renders anew rather than using the shared picture, so a failure here does not depend on an
    // earlier call.
    QImage picture = render();
    if (picture.isNull()) return std::nullopt;
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!picture.save(&buffer, "PNG")) return std::nullopt;
    return bytes;
}

} // namespace DesignKit
