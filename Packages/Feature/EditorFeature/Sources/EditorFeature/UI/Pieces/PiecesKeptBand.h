#pragma once

#include <DesignKit/KeptShapes.h>
#include <DesignKit/Painting.h>
#include <DesignKit/RowBands.h>

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QRectF>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <deque>
#include <memory>
#include <utility>

namespace EditorFeature {

// The band's rounded ground and outline, with the pixels `DesignKit::fillRoundedKept` and
// `strokeRoundedInsideKept` give. Those keep a picture of the whole band, placed within a device pixel as the
// band is: a zoom notch moves and stretches the band, so every notch made a new picture of all of it, most of
// it out of sight (megabytes, freshly allocated, cleared and drawn). Here the picture is the same one, drawn by
// the same calls at the same place, but only the columns the painter's clip lets through are made, into memory
// kept from the last one.
class PiecesKeptBand {
public:
    void fill(QPainter& painter, const QRectF& rect, double radius, const QColor& color, double largest)
    {
        draw(painter, Shape::fill, rect, radius, color, largest);
    }
    void strokeInside(QPainter& painter, const QRectF& rect, double radius, const QColor& color, double largest)
    {
        draw(painter, Shape::line, rect, radius, color, largest);
    }

private:
    enum class Shape { fill, line };
    struct Kept {
        Shape shape = Shape::fill;
        QSizeF size;
        double radius = 0;
        QRgb color = 0;
        double scale = 0;
        QPointF within;
        // The picture's columns made, all its rows.
        int from = 0;
        int to = 0;
        std::unique_ptr<uchar[]> memory;
        std::size_t capacity = 0;
        QImage picture;
    };
    // Two places within a pixel a shape (a paint that alternates between them keeps both).
    static constexpr std::size_t most = 4;

    void draw(QPainter& painter, Shape shape, const QRectF& rect, double radius, const QColor& color, double largest)
    {
        const QTransform& device = painter.deviceTransform();
        const double scale = device.m11();
        // Where the kept whole picture would not be used, the same calls as before.
        if (device.type() > QTransform::TxScale || device.m22() != scale || scale <= 0 || painter.opacity() != 1
            || rect.isEmpty() || rect.width() * rect.height() * scale * scale > largest || !painter.hasClipping()) {
            if (shape == Shape::fill) DesignKit::fillRoundedKept(painter, rect, radius, color, largest);
            else DesignKit::strokeRoundedInsideKept(painter, rect, radius, color, largest);
            return;
        }
        const QPointF at = device.map(rect.topLeft());
        const QPointF whole(std::floor(at.x()), std::floor(at.y()));
        const QPointF within = at - whole;
        const QSize pixels(int(std::ceil(within.x() + rect.width() * scale)),
                           int(std::ceil(within.y() + rect.height() * scale)));
        // The clip's pixels, with one more on each side for its rounding, in the picture's columns.
        const QRect clip = device.mapRect(painter.clipBoundingRect()).toAlignedRect().adjusted(-1, 0, 1, 0);
        const int from = std::max(0, clip.left() - int(whole.x()));
        const int to = std::min(pixels.width(), clip.right() + 1 - int(whole.x()));
        if (from >= to || pixels.isEmpty()) return;
        Kept& kept = picture(shape, rect.size(), radius, color.rgba(), scale, within, pixels, largest);
        // A scroll by whole pixels shows a few columns more of the same picture: only those are made.
        if (kept.from >= kept.to || to < kept.from || from > kept.to) {
            make(kept, from, to);
            kept.from = std::max(0, from - 1);
            kept.to = std::min(pixels.width(), to + 1);
        } else {
            if (from < kept.from) make(kept, from, kept.from);
            if (to > kept.to) make(kept, kept.to, to);
            kept.from = std::min(kept.from, std::max(0, from - 1));
            kept.to = std::max(kept.to, std::min(pixels.width(), to + 1));
        }
        painter.drawImage(device.inverted().map(whole), kept.picture);
    }

    // The kept picture for this look, its memory that of the oldest one when there is none.
    Kept& picture(Shape shape, QSizeF size, double radius, QRgb color, double scale, QPointF within, QSize pixels,
                  double largest)
    {
        const auto found = std::find_if(kept_.begin(), kept_.end(), [&](const Kept& each) {
            return each.shape == shape && each.size == size && each.radius == radius && each.color == color
                   && each.scale == scale && each.within == within;
        });
        if (found != kept_.end()) return *found;
        Kept next;
        if (kept_.size() >= most) {
            next = std::move(kept_.back());
            kept_.pop_back();
        }
        const std::size_t bytes = std::size_t(pixels.width()) * 4 * std::size_t(pixels.height());
        next.picture = QImage();
        if (next.capacity < bytes) {
            // As large as a kept band may be: a zoom that widens it need not take new memory at every notch. Left
            // uninitialised, so only the pages a paint reaches are ever touched.
            next.capacity = std::max(bytes, std::size_t(largest) * 4);
            next.memory.reset(new uchar[next.capacity]);
        }
        next.shape = shape;
        next.size = size;
        next.radius = radius;
        next.color = color;
        next.scale = scale;
        next.within = within;
        next.from = next.to = 0;
        next.picture = QImage(next.memory.get(), pixels.width(), pixels.height(), pixels.width() * 4,
                              QImage::Format_ARGB32_Premultiplied);
        next.picture.setDevicePixelRatio(scale);
        kept_.push_front(std::move(next));
        return kept_.front();
    }

    // Columns [from, to) cleared and drawn as the whole picture draws them: in the same bands of rows, the shape
    // at the same place; only the clip is narrower. The bands reach a column past each side: those are made too
    // (the one inside what was made before, again).
    static void make(Kept& kept, int from, int to)
    {
        QImage& picture = kept.picture;
        const int first = std::max(0, from - 1), last = std::min(picture.width(), to + 1);
        picture.setDevicePixelRatio(1);
        for (int y = 0; y < picture.height(); ++y)
            std::memset(picture.scanLine(y) + std::size_t(first) * 4, 0, std::size_t(last - first) * 4);
        {
            QPainter shapePainter(&picture);
            const QRectF shapeRect(QPointF(0, 0), kept.size);
            DesignKit::paintInRowBands(shapePainter, QRectF(from, 0, to - from, picture.height()), 12, [&] {
                shapePainter.save();
                shapePainter.translate(kept.within);
                shapePainter.scale(kept.scale, kept.scale);
                const QColor color = QColor::fromRgba(kept.color);
                if (kept.shape == Shape::fill) DesignKit::fillRounded(shapePainter, shapeRect, kept.radius, color);
                else DesignKit::strokeRoundedInside(shapePainter, shapeRect, kept.radius, color);
                shapePainter.restore();
            });
        }
        picture.setDevicePixelRatio(kept.scale);
    }

    std::deque<Kept> kept_;
};

} // namespace EditorFeature
