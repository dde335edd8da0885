#pragma once

#include <QColor>
#include <QRect>
#include <QRectF>

#include <optional>

class QPainter;

namespace EditorFeature {

// A rounded box far longer than the repainted part (a reach or a sound block over the whole take while zoomed in)
// shows only its straight middle there. Where its top and bottom lie on whole device pixels every pixel of that
// middle is wholly covered, so a plain rectangle gives the very pixels the rounded path gives; Qt rasterizes the
// path along the whole device and spreads its fill over threads, the rectangle is a plain fill.
class TrackStraightBand {
public:
    // The band in device pixels covering all of `exposed` (the painter's points) that `rect` covers, or nothing
    // when a rounded end, or a top or bottom between device pixels, could show there.
    static std::optional<TrackStraightBand> of(const QPainter& painter, const QRectF& rect, double radius,
                                               const QRectF& exposed);

    // As a rounded fill of `rect` would fill the band.
    void fill(QPainter& painter, const QColor& color) const;
    // As a line of `width` points stroked inside `rect` would draw along its top and bottom; only a line of whole
    // device pixels, else false and nothing drawn.
    bool strokeInside(QPainter& painter, const QColor& color, double width) const;

private:
    TrackStraightBand(QRect device, double scale) : device_(device), scale_(scale) {}

    void fillDevice(QPainter& painter, const QRect& part, const QColor& color) const;

    QRect device_;
    double scale_ = 1;
};

} // namespace EditorFeature
