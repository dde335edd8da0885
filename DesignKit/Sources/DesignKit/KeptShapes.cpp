#include "DesignKit/KeptShapes.h"

#include "DesignKit/Painting.h"
#include "DesignKit/RowBands.h"

#include <QImage>
#include <QPainter>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <deque>
#include <vector>

namespace DesignKit {

namespace {

enum class Shape { fill, line };

struct Kept {
    Shape shape;
    QSizeF size;
    double radius;
    QRgb color;
    double scale;
    QPointF within;
    QImage picture;
};

void drawShape(QPainter& painter, Shape shape, const QRectF& rect, double radius, const QColor& color)
{
    if (shape == Shape::fill) fillRounded(painter, rect, radius, color);
    else strokeRoundedInside(painter, rect, radius, color);
}

// The picture of a shape at a place within a device pixel, made on first use.
const QImage& keptPicture(Shape shape, QSizeF size, double radius, const QColor& color, double scale, QPointF within)
{
    const QRgb rgba = color.rgba();
    thread_local std::deque<Kept> kept;
    auto found = std::find_if(kept.begin(), kept.end(), [&](const Kept& entry) {
        return entry.shape == shape && entry.size == size && entry.radius == radius && entry.color == rgba
               && entry.scale == scale && entry.within == within;
    });
    if (found != kept.end()) return found->picture;
    QImage picture(int(std::ceil(within.x() + size.width() * scale)), int(std::ceil(within.y() + size.height() * scale)),
                   QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    QPainter shapePainter(&picture);
    // In bands of the picture's own rows: the shape inside is placed off whole pixels.
    paintInRowBands(shapePainter, QRectF(picture.rect()), 12, [&] {
        shapePainter.save();
        shapePainter.translate(within);
        shapePainter.scale(scale, scale);
        drawShape(shapePainter, shape, QRectF(QPointF(0, 0), size), radius, color);
        shapePainter.restore();
    });
    shapePainter.end();
    picture.setDevicePixelRatio(scale);
    if (kept.size() >= 32) kept.pop_back();
    kept.push_front({shape, size, radius, rgba, scale, within, std::move(picture)});
    return kept.front().picture;
}

// Along one side of a large border: the device pixels [0, first) hold the leading corner, [first, last) the
// straight stretch (all alike), [last, end) the trailing corner. `cut` pixels of the stretch can go.
struct Stretch {
    int first = 0;
    int last = 0;
    int cut = 0;
};

Stretch stretchOf(double within, double length, double corner)
{
    Stretch stretch;
    // A pixel clear of the arcs' ends and their antialiasing on either side.
    stretch.first = int(std::ceil(within + corner)) + 1;
    stretch.last = int(std::floor(within + length - corner)) - 1;
    stretch.cut = std::max(0, stretch.last - stretch.first - 1);
    return stretch;
}

// A border too large to keep whole, drawn from a kept one shorter and narrower by whole device pixels: its
// corners are copied, and the one row or column kept of each straight side is repeated along it.
void drawFramed(QPainter& painter, const QRectF& rect, double radius, const QColor& color, double scale,
                QPointF whole, QPointF within, double largest)
{
    // The corners' arcs, and the line itself (1 pt wide) where they are sharper.
    const double corner = std::max(std::clamp(radius, 0.0, std::min(rect.width(), rect.height()) / 2), 1.0) * scale;
    const Stretch across = stretchOf(within.x(), rect.width() * scale, corner);
    const Stretch down = stretchOf(within.y(), rect.height() * scale, corner);
    const QSizeF small(rect.width() - across.cut / scale, rect.height() - down.cut / scale);
    // Mostly corner (a large capsule): drawn straight.
    if (small.width() * small.height() * scale * scale > largest)
        return drawShape(painter, Shape::line, rect, radius, color);
    const QImage& picture = keptPicture(Shape::line, small, radius, color, scale, within);
    const QPointF origin = painter.deviceTransform().inverted().map(whole);
    // Pieces of the whole border in device pixels from `whole`, and where each comes from in the kept one.
    struct Piece {
        int from, to, source, sourceLength;
    };
    const auto pieces = [&](const Stretch& stretch, int end) {
        const int smallEnd = end - stretch.cut;
        if (stretch.cut == 0) return std::vector<Piece>{{0, end, 0, end}};
        return std::vector<Piece>{{0, stretch.first, 0, stretch.first},
                                  {stretch.first, stretch.last, stretch.first, 1},
                                  {stretch.last, end, stretch.first + 1, smallEnd - stretch.first - 1}};
    };
    const auto columns = pieces(across, picture.width() + across.cut);
    const auto rows = pieces(down, picture.height() + down.cut);
    for (std::size_t row = 0; row < rows.size(); ++row) {
        for (std::size_t column = 0; column < columns.size(); ++column) {
            // Inside a line there is nothing to copy.
            if (row == 1 && column == 1) continue;
            const Piece& x = columns[column];
            const Piece& y = rows[row];
            if (x.to <= x.from || y.to <= y.from) continue;
            const QRectF target(origin.x() + x.from / scale, origin.y() + y.from / scale, (x.to - x.from) / scale,
                                (y.to - y.from) / scale);
            painter.drawImage(target, picture, QRectF(x.source, y.source, x.sourceLength, y.sourceLength));
        }
    }
}

void drawKept(QPainter& painter, Shape shape, const QRectF& rect, double radius, const QColor& color, double largest)
{
    const QTransform& device = painter.deviceTransform();
    const double scale = device.m11();
    // Fading a kept picture would round twice; a large one would hold much memory for a shape drawn seldom.
    if (device.type() > QTransform::TxScale || device.m22() != scale || scale <= 0 || painter.opacity() != 1
        || rect.isEmpty())
        return drawShape(painter, shape, rect, radius, color);
    const QPointF at = device.map(rect.topLeft());
    const QPointF whole(std::floor(at.x()), std::floor(at.y()));
    const QPointF within = at - whole;
    if (rect.width() * rect.height() * scale * scale > largest) {
        if (shape == Shape::line) return drawFramed(painter, rect, radius, color, scale, whole, within, largest);
        return drawShape(painter, shape, rect, radius, color);
    }
    // Placed on whole device pixels, where its pixels fall one to one.
    painter.drawImage(device.inverted().map(whole), keptPicture(shape, rect.size(), radius, color, scale, within));
}

} // namespace

void fillRoundedKept(QPainter& painter, const QRectF& rect, double radius, const QColor& color, double largest)
{
    drawKept(painter, Shape::fill, rect, radius, color, largest);
}

void strokeRoundedInsideKept(QPainter& painter, const QRectF& rect, double radius, const QColor& color,
                             double largest)
{
    drawKept(painter, Shape::line, rect, radius, color, largest);
}

} // namespace DesignKit
