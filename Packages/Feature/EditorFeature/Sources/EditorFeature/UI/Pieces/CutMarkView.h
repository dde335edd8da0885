#pragma once

#include <FoundationKit/Uuid.h>

#include <QRectF>
#include <QSizeF>

#include <optional>
#include <string>

class QPainter;

namespace EditorFeature {

// The mark of one cut on the row's top edge: a capsule with scissors and, when the cut has one, the label of
// its left-out gap. It takes clicks 3 points beyond its edge.
struct CutMarkView {
    static constexpr double least = 17;
    static constexpr double reach = 3;

    FoundationKit::Uuid cut;
    bool isPicked = false;
    std::optional<std::string> gapLabel;

    bool operator==(const CutMarkView&) const = default;

    // 17 × 17 without a label; with one it grows to the right.
    QSizeF size() const;
    QRectF rect(QPointF topLeft) const { return {topLeft, size()}; }
    QRectF hitRect(QPointF topLeft) const { return rect(topLeft).adjusted(-reach, -reach, reach, reach); }
    // Draws it with its top-left corner at the origin.
    void paint(QPainter& painter) const;
};

} // namespace EditorFeature
