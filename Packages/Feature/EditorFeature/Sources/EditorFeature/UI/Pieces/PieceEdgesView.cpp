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
    // Pieces lie in reel order: each run of pieces between two picked ones is stroked as one path per look, so
    // later pieces still draw over earlier ones where a picked outline overlaps its neighbours.
    std::optional<PieceOutlineView> look;
    QPainterPath outlines;
    auto strokeOutlines = [&] {
        if (!look || outlines.isEmpty()) return;
        painter.strokePath(outlines, QPen(look->color(), look->lineWidth));
        outlines.clear();
    };
    painter.setRenderHint(QPainter::Antialiasing);
    std::vector<const PieceViewModel*> shown;
    for (const PieceViewModel& piece : track.pieces) {
        if (piece.x > right || piece.x + piece.width < left) continue;
        shown.push_back(&piece);
        const PieceOutlineView next = outline(piece);
        if (look != next) {
            strokeOutlines();
            look = next;
        }
        next.addTo(outlines, QRectF(piece.x, top, piece.width, height));
    }
    strokeOutlines();
    for (const PieceViewModel* piece : shown) {
        drawGrip(painter, startGrip(*piece, height), {piece->start.x, top});
        drawGrip(painter, endGrip(*piece, height), {piece->end.x, top});
    }
}

void PieceEdgesView::drawGrip(QPainter& painter, const PieceGripView& grip, QPointF at)
{
    const auto place = PiecesPixelPlace::of(painter, at);
    if (!place) {
        painter.save();
        painter.translate(at);
        grip.paint(painter);
        painter.restore();
        return;
    }
    const GripLook look{grip.opens, grip.grip.width, grip.height, grip.grip.bracket, place->quarter, place->ratio};
    const QPixmap& picture = DesignKit::keptPicture<GripLook>(
        kept_, look, QSizeF(grip.grip.width + 1, grip.height), place->ratio,
        [&](QPainter& gripPainter) {
            gripPainter.translate(place->shift(), 0);
            grip.paint(gripPainter);
        },
        pieceEdgesMostKept);
    painter.drawPixmap(place->whole, picture);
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
