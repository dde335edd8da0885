#pragma once

#include <QColor>
#include <QPointF>
#include <QRectF>

class QPainter;

namespace EditorFeature {

// The grip of a drag handle: two 1-point bars 1.5 points apart, centred in a frame 9 points wide. It can be
// grabbed `reach` points outside what is drawn.
struct TrackGripLines {
    double lineHeight = 0;
    double height = 0;
    double reach = 0;
    QColor color;

    static constexpr double frameWidth = 9;

    // The 9-point frame centred on `centre`.
    QRectF frame(QPointF centre) const;
    void paint(QPainter& painter, QPointF centre) const;
    bool hits(QPointF centre, QPointF at) const;
};

} // namespace EditorFeature
