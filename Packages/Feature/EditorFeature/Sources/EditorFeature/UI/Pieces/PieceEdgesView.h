#pragma once

#include "EditorFeature/UI/Pieces/PieceGripView.h"
#include "EditorFeature/UI/Pieces/PieceOutlineView.h"
#include "EditorFeature/UI/Pieces/PiecesPixelPlace.h"
#include "EditorFeature/UI/Pieces/PiecesTrackViewModel.h"

#include <QPixmap>

#include <deque>
#include <optional>
#include <string>
#include <tuple>
#include <utility>

class QPainter;

namespace EditorFeature {

// The outlines and grips of all pieces, over the band whose top edge is `top`: per piece its outline, its
// start grip and its end grip, from back to front. Grips look alike by the hundreds, so each look is painted
// once (per quarter of a device pixel) and kept.
class PieceEdgesView {
public:
    struct GripHit {
        int index = 0;
        bool opens = false;
        bool operator==(const GripHit&) const = default;
    };

    static PieceOutlineView outline(const PieceViewModel& piece);
    static PieceGripView startGrip(const PieceViewModel& piece, double height);
    static PieceGripView endGrip(const PieceViewModel& piece, double height);

    // Only what reaches into `exposed` (the painter's coordinates) is drawn.
    void paint(QPainter& painter, const PiecesTrackViewModel& track, double top, const QRectF& exposed);
    // The x span of a wide outline's straight top and bottom lines, filled at their fractional places (the rest of
    // an outline, and every grip, is a kept picture placed on whole device pixels).
    static std::optional<std::pair<double, double>> straightSides(const PieceViewModel& piece);
    // The grip under a point, the frontmost first; outlines take nothing.
    static std::optional<GripHit> hit(const PiecesTrackViewModel& track, double top, QPointF at);

private:
    // What a grip's picture depends on: opens, width, height, bracket; the quarter pixel and the pixel ratio.
    using GripLook = std::tuple<bool, double, double, std::optional<std::string>, int, double>;
    // Opacity, line width, width in quarter device pixels, height, quarter pixel, pixel ratio, part (0 whole,
    // 1 start, 2 end).
    using OutlineLook = std::tuple<double, double, long, double, int, double, int>;
    // The grip is drawn from the piece's own model: copying its help text for each grip drawn was dear.
    void drawGrip(QPainter& painter, const std::optional<PiecesPixelGrid>& grid, const PieceViewModel& piece,
                  bool opens, double height, QPointF at);
    void drawOutline(QPainter& painter, const std::optional<PiecesPixelGrid>& grid, const PieceOutlineView& outline,
                     const QRectF& block);

    std::deque<std::pair<GripLook, QPixmap>> kept_;
    std::deque<std::pair<OutlineLook, QPixmap>> outlines_;
};

} // namespace EditorFeature
