#include "EditorFeature/UI/Pieces/PieceEdgesView.h"

#include "EditorFeature/UI/Pieces/PiecesPixelPlace.h"

#include <DesignKit/KeptPictures.h>

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace EditorFeature {

namespace {

constexpr std::size_t pieceEdgesMostKept = 40;

} // namespace

PieceOutlineView PieceEdgesView::outline(const PieceViewModel& piece)
{
    return {piece.outlineOpacity, piece.outlineWidth};
}

PieceGripView PieceEdgesView::startGrip(const PieceViewModel& piece, double height)
{
    return {piece.index, true, piece.start, height};
}

PieceGripView PieceEdgesView::endGrip(const PieceViewModel& piece, double height)
{
    return {piece.index, false, piece.end, height};
}

void PieceEdgesView::paint(QPainter& painter, const PiecesTrackViewModel& track, double top, const QRectF& exposed)
{
    const double height = track.body.height();
    const double left = exposed.left() - PieceGripView::outerReach;
    const double right = exposed.right() + PieceGripView::outerReach;
    painter.setRenderHint(QPainter::Antialiasing);
    const auto grid = PiecesPixelGrid::of(painter);
    for (const PieceViewModel& piece : track.pieces) {
        if (piece.x > right || piece.x + piece.width < left) continue;
        drawOutline(painter, grid, outline(piece), QRectF(piece.x, top, piece.width, height));
        drawGrip(painter, grid, piece, true, height, {piece.start.x, top});
        drawGrip(painter, grid, piece, false, height, {piece.end.x, top});
    }
}

std::optional<std::pair<double, double>> PieceEdgesView::straightSides(const PieceViewModel& piece)
{
    if (piece.width < 4 * PieceOutlineView::radius) return std::nullopt;
    const double capWidth = PieceOutlineView::radius + 1;
    return std::pair(piece.x + capWidth, piece.x + piece.width - capWidth);
}

// Stroking hundreds of rounded frames is dear: a narrow frame is drawn from a kept picture of its width (to a
// quarter device pixel), a wide one from kept pictures of its two rounded ends joined by its straight lines.
void PieceEdgesView::drawOutline(QPainter& painter, const std::optional<PiecesPixelGrid>& grid,
                                 const PieceOutlineView& outline, const QRectF& block)
{
    if (!grid) return outline.paint(painter, block);
    const auto place = grid->place(block.topLeft());
    const double ratio = place.ratio;
    const double capWidth = PieceOutlineView::radius + 1;
    auto kept = [&](int quarter, double width, int part) -> const QPixmap& {
        const OutlineLook look{outline.opacity, outline.lineWidth, std::lround(width * ratio * 4), block.height(),
                               quarter, ratio, part};
        return DesignKit::keptPicture<OutlineLook>(
            outlines_, look, QSizeF(width + 1, block.height() + 1), ratio,
            [&](QPainter& framePainter) {
                framePainter.setRenderHint(QPainter::Antialiasing);
                framePainter.translate(quarter / 4.0 / ratio, 0);
                // The ends are cut from a frame wide enough to hold both.
                const double whole = part == 0 ? width : 4 * PieceOutlineView::radius;
                if (part == 2) framePainter.translate(-(whole - width), 0);
                framePainter.setClipRect(QRectF(part == 2 ? whole - width : 0, 0, width, block.height()));
                outline.paint(framePainter, QRectF(0, 0, whole, block.height()));
            },
            pieceEdgesMostKept);
    };
    if (block.width() < 4 * PieceOutlineView::radius) {
        painter.drawPixmap(place.whole, kept(place.quarter, block.width(), 0));
        return;
    }
    painter.drawPixmap(place.whole, kept(place.quarter, capWidth, 1));
    const double rightCap = block.right() - capWidth;
    const auto rightPlace = grid->place(QPointF(rightCap, block.top()));
    painter.drawPixmap(rightPlace.whole, kept(rightPlace.quarter, capWidth, 2));
    const QColor color = outline.color();
    const double lw = outline.lineWidth;
    const QRectF middle(block.left() + capWidth, block.top(), rightCap - block.left() - capWidth, block.height());
    painter.fillRect(QRectF(middle.left(), middle.top(), middle.width(), lw), color);
    painter.fillRect(QRectF(middle.left(), middle.bottom() - lw, middle.width(), lw), color);
}

void PieceEdgesView::drawGrip(QPainter& painter, const std::optional<PiecesPixelGrid>& grid,
                              const PieceViewModel& piece, bool opens, double height, QPointF at)
{
    if (!grid) {
        painter.save();
        painter.translate(at);
        (opens ? startGrip(piece, height) : endGrip(piece, height)).paint(painter);
        painter.restore();
        return;
    }
    const PiecesPixelPlace place = grid->place(at);
    const GripViewModel& model = opens ? piece.start : piece.end;
    const GripLook look{opens, model.width, height, model.bracket, place.quarter, place.ratio};
    const QPixmap& picture = DesignKit::keptPicture<GripLook>(
        kept_, look, QSizeF(model.width + 1, height), place.ratio,
        [&](QPainter& gripPainter) {
            gripPainter.translate(place.shift(), 0);
            (opens ? startGrip(piece, height) : endGrip(piece, height)).paint(gripPainter);
        },
        pieceEdgesMostKept);
    painter.drawPixmap(place.whole, picture);
}

std::optional<PieceEdgesView::GripHit> PieceEdgesView::hit(const PiecesTrackViewModel& track, double top, QPointF at)
{
    const double height = track.body.height();
    for (auto it = track.pieces.rbegin(); it != track.pieces.rend(); ++it) {
        if (endGrip(*it, height).hitRect(top).contains(at)) return GripHit{it->index, false};
        if (startGrip(*it, height).hitRect(top).contains(at)) return GripHit{it->index, true};
    }
    return std::nullopt;
}

} // namespace EditorFeature
