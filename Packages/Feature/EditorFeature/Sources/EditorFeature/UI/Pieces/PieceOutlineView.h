#pragma once

#include <QColor>
#include <QRectF>

class QPainter;
class QPainterPath;

namespace EditorFeature {

// The frame of one piece, stroked inside its block. It takes no presses: they reach the piece under it.
struct PieceOutlineView {
    static constexpr double radius = 7;

    double opacity = 0;
    double lineWidth = 0;

    bool operator==(const PieceOutlineView&) const = default;

    QColor color() const;
    // The line's middle for a block, added to `path`: frames of one look are stroked together.
    void addTo(QPainterPath& path, const QRectF& block) const;
    void paint(QPainter& painter, const QRectF& block) const;
};

} // namespace EditorFeature
