#pragma once

#include <QColor>
#include <QPointF>
#include <QRectF>
#include <QString>

class QPainter;

namespace EditorFeature {

// The round 22-point face of a track's buttons: lit, the symbol in the canvas colour on an ink disc; else the
// symbol in its own colour inside a thin ring. Only the circle takes clicks; the button's action belongs to
// the row that draws it.
struct TrackButtonLabel {
    QString symbol;
    QColor color;
    bool isLit = false;
    // The symbol's size in points.
    double size = 11;

    static constexpr double face = 22;

    // The face centred in `rect`.
    void paint(QPainter& painter, const QRectF& rect) const;
    static QRectF faceIn(const QRectF& rect);
    static bool hits(const QRectF& rect, QPointF at);
};

} // namespace EditorFeature
