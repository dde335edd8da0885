#pragma once

#include "EditorFeature/UI/Pieces/PieceEndsReducer.h"
#include "EditorFeature/UI/Pieces/PiecesTrackViewModel.h"

#include <QRectF>

class QPainter;

namespace EditorFeature {

// The grip at one end of a piece: ink with its two outer corners rounded, a bracket on the recording's own
// ends, else a thin bar. An outer grip takes presses 4 points beyond its edges. It keeps no drag state: every
// report carries the press x, and the piece ends reducer keeps the gesture.
struct PieceGripView {
    static constexpr double radius = 7;
    static constexpr double outerReach = 4;

    int index = 0;
    // The grip at the piece's start.
    bool opens = false;
    GripViewModel grip;
    double height = 0;

    // Equal in what it draws: the grip's place and help are applied by the layer.
    bool operator==(const PieceGripView& other) const;

    // Drawn with its top at `top`, in the tracks' x.
    QRectF rect(double top) const;
    QRectF hitRect(double top) const;
    // Draws it with its top-left corner at the origin.
    void paint(QPainter& painter) const;

    // One change of the drag: x in the tracks' points; Alt held skips snapping.
    PieceEndsReducer::View dragged(double startX, double x, bool bypassesSnap) const;
};

} // namespace EditorFeature
