/*
 * Draws the pieces' outlines and grips in two passes: the first turns each piece in view into a
 * list of placed pictures and plain fills, the second draws that list and empties it. Pictures
 * come from two stores keyed by look, and the list only points into them, so they must stay put
 * between the passes. Without a pixel grid the first pass just remembers the track, and the second
 * paints the pieces directly from it. Drawing goes from back to front, hit testing the other way.
 */
#include "EditorFeature/UI/Pieces/PieceEdgesView.h"

#include "EditorFeature/UI/Pieces/PiecesPixelPlace.h"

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
    lay(painter, track, top, exposed, nullptr);
    drawLaid(painter);
}

// Keeps a pointer to `track`, not a copy, so the track must live unchanged until `drawLaid` has
// run.
void PieceEdgesView::lay(QPainter& painter, const PiecesTrackViewModel& track, double top, const QRectF& exposed,
                         PiecesCover* cover)
{
    // The entries hold bare pointers into the two stores, so they go before trimming can drop a
    // picture.
    laid_.clear();
    // What the last paint laid is drawn: its pictures may make way now.
    kept_.trim(pieceEdgesMostKept);
    outlines_.trim(pieceEdgesMostKept);
    track_ = &track;
    top_ = top;
    exposed_ = exposed;
    const auto grid = PiecesPixelGrid::of(painter);
    straight_ = !grid;
    if (straight_) return;
    const double height = track.body.height();
    // Grips reach out beyond their piece, so a piece just outside the exposed area may still show
    // one.
    const double left = exposed.left() - PieceGripView::outerReach;
    const double right = exposed.right() + PieceGripView::outerReach;
    for (const PieceViewModel& piece : track.pieces) {
        if (piece.x > right || piece.x + piece.width < left) continue;
        // Outline, start grip, end grip: this order is the order from back to front that the cover
        // pass below relies on.
        layOutline(*grid, outline(piece), QRectF(piece.x, top, piece.width, height));
        layGrip(*grid, piece, true, height, {piece.start.x, top});
        layGrip(*grid, piece, false, height, {piece.end.x, top});
    }
    if (!cover) return;
    // From the front back: what the pictures over each one cover with full opacity hides it.
    for (auto it = laid_.rbegin(); it != laid_.rend(); ++it) {
        // A straight fill stays shown and adds nothing to the cover.
        if (!it->picture) continue;
        const PiecesCover::Seen seen = cover->seeThenAdd(it->picture->shape, it->device);
        it->shown = !seen.hidden;
        if (it->shown) {
            // Fewer than 4 covered rows are not left out: the picture is then drawn whole rather
            // than in two parts.
            if (seen.under.second - seen.under.first >= 4) it->under = seen.under;
            it->columns = seen.columns;
        }
    }
}

// Uses up what `lay` prepared: list and track are cleared at the end, so a second call without a
// new `lay` draws nothing.
void PieceEdgesView::drawLaid(QPainter& painter, const PiecesBlend* blend)
{
    painter.setRenderHint(QPainter::Antialiasing);
    if (straight_ && track_) {
        const double height = track_->body.height();
        const double left = exposed_.left() - PieceGripView::outerReach;
        const double right = exposed_.right() + PieceGripView::outerReach;
        for (const PieceViewModel& piece : track_->pieces) {
            // Must match the test in `lay`, or the two ways of drawing would show different pieces
            // at the edges.
            if (piece.x > right || piece.x + piece.width < left) continue;
            outline(piece).paint(painter, QRectF(piece.x, top_, piece.width, height));
            for (const bool opens : {true, false}) {
                painter.save();
                painter.translate(opens ? piece.start.x : piece.end.x, top_);
                (opens ? startGrip(piece, height) : endGrip(piece, height)).paint(painter);
                painter.restore();
            }
        }
    }
    for (const Laid& each : laid_) {
        if (!each.shown) continue;
        if (!each.picture) painter.fillRect(each.fill, each.color);
        else if (blend) {
            const QImage& image = each.picture->image;
            const auto [first, last] = each.columns;
            // Without a covered band one call draws all the rows; otherwise one call draws those
            // above the band and one those below.
            if (each.under.second <= each.under.first) blend->draw(image, each.device, 0, -1, first, last);
            else {
                blend->draw(image, each.device, 0, each.under.first, first, last);
                blend->draw(image, each.device, each.under.second, -1, first, last);
            }
        } else if (each.under.second <= each.under.first) painter.drawPixmap(each.at, each.picture->picture);
        else {
            // Only the rows above and below what the pictures over it cover.
            const QPixmap& picture = each.picture->picture;
            const double ratio = picture.devicePixelRatio();
            const int rows = picture.height();
            // Clamped to the picture, with bottom never above top, so neither part gets a negative
            // height. With 40 rows, a band of 10 to 30 and a ratio of 2, rows 0 to 10 are drawn in
            // place and rows 30 to 40 are drawn 15 points lower.
            const int top = std::clamp(each.under.first, 0, rows), bottom = std::clamp(each.under.second, top, rows);
            if (top > 0) painter.drawPixmap(each.at, picture, QRectF(0, 0, picture.width(), top));
            if (bottom < rows)
                painter.drawPixmap(each.at + QPointF(0, bottom / ratio), picture,
                                   QRectF(0, bottom, picture.width(), rows - bottom));
        }
    }
    laid_.clear();
    track_ = nullptr;
}

// Repeats the width limit and cap width of `layOutline`; the three places must change together, or
// the span no longer matches the lines filled there. Narrow pieces have no such lines, as their
// outline is one picture.
std::optional<std::pair<double, double>> PieceEdgesView::straightSides(const PieceViewModel& piece)
{
    if (piece.width < 4 * PieceOutlineView::radius) return std::nullopt;
    const double capWidth = PieceOutlineView::radius + 1;
    return std::pair(piece.x + capWidth, piece.x + piece.width - capWidth);
}

void PieceEdgesView::layPicture(const PiecesPixelGrid& grid, QPointF at, const PiecesKeptPicture& picture)
{
    laid_.push_back(Laid{&picture, at, grid.pixel(at), {}, {}, true});
}

const PiecesKeptPicture& PieceEdgesView::outlinePicture(const PieceOutlineView& outline, double height, double ratio,
                                              int quarter, double width, int part)
{
    // Rounding the width lets nearly equal pieces share a picture: at a ratio of 2, widths 30.10
    // and 30.13 give 240.8 and 241.04, both 241. Whatever else changes the painting has to be in
    // the key, or a wrong picture is reused.
    const OutlineLook look{outline.opacity, outline.lineWidth, std::lround(width * ratio * 4), height, quarter, ratio,
                           part};
    // The extra point leaves room for the shift by quarters of a device pixel.
    return outlines_.of(
        look, QSizeF(width + 1, height + 1), ratio,
        [&](QPainter& framePainter) {
            framePainter.setRenderHint(QPainter::Antialiasing);
            framePainter.translate(quarter / 4.0 / ratio, 0);
            // The ends are cut from a frame wide enough to hold both.
            const double whole = part == 0 ? width : 4 * PieceOutlineView::radius;
            // Moves the frame left until its right end lies in the picture: a frame of 4 radii and
            // a cap of radius + 1 give a move of 3 radii - 1.
            if (part == 2) framePainter.translate(-(whole - width), 0);
            // The clip is given in the moved frame's coordinates. It keeps the frame's straight
            // lines out of the extra point, where they would overlap the separate fills.
            framePainter.setClipRect(QRectF(part == 2 ? whole - width : 0, 0, width, height));
            outline.paint(framePainter, QRectF(0, 0, whole, height));
        });
}

// Stroking hundreds of rounded frames is dear: a narrow frame is drawn from a kept picture of its width (to a
// quarter device pixel), a wide one from kept pictures of its two rounded ends joined by its straight lines.
void PieceEdgesView::layOutline(const PiecesPixelGrid& grid, const PieceOutlineView& outline, const QRectF& block)
{
    const auto place = grid.place(block.topLeft());
    const double capWidth = PieceOutlineView::radius + 1;
    if (block.width() < 4 * PieceOutlineView::radius) {
        layPicture(grid, place.whole, outlinePicture(outline, block.height(), place.ratio, place.quarter, block.width(), 0));
        return;
    }
    layPicture(grid, place.whole, outlinePicture(outline, block.height(), place.ratio, place.quarter, capWidth, 1));
    const double rightCap = block.right() - capWidth;
    // The right end has its own fraction of a device pixel, so it is placed by itself and may need
    // another quarter than the left one.
    const auto rightPlace = grid.place(QPointF(rightCap, block.top()));
    layPicture(grid, rightPlace.whole,
               outlinePicture(outline, block.height(), rightPlace.ratio, rightPlace.quarter, capWidth, 2));
    const QColor color = outline.color();
    const double lw = outline.lineWidth;
    // Starts and ends exactly where the caps do. The two fills that follow are strips of the
    // line's width inside its top and bottom edges.
    const QRectF middle(block.left() + capWidth, block.top(), rightCap - block.left() - capWidth, block.height());
    laid_.push_back(Laid{nullptr, {}, {}, QRectF(middle.left(), middle.top(), middle.width(), lw), color, true});
    laid_.push_back(Laid{nullptr, {}, {}, QRectF(middle.left(), middle.bottom() - lw, middle.width(), lw), color, true});
}

const PiecesKeptPicture& PieceEdgesView::gripPicture(const PiecesPixelPlace& place, const PieceViewModel& piece,
                                                     bool opens, double height)
{
    const GripViewModel& model = opens ? piece.start : piece.end;
    // The piece's index is not in the look, so a grip's painting must not depend on it: pieces
    // with equal looks share one picture.
    const GripLook look{opens, model.width, height, model.bracket, place.quarter, place.ratio};
    return kept_.of(look, QSizeF(model.width + 1, height), place.ratio, [&](QPainter& gripPainter) {
        gripPainter.translate(place.shift(), 0);
        (opens ? startGrip(piece, height) : endGrip(piece, height)).paint(gripPainter);
    });
}

void PieceEdgesView::layGrip(const PiecesPixelGrid& grid, const PieceViewModel& piece, bool opens, double height,
                             QPointF at)
{
    const PiecesPixelPlace place = grid.place(at);
    layPicture(grid, place.whole, gripPicture(place, piece, opens, height));
}

// Goes from the last piece to the first and tests the end grip before the start grip, the reverse
// of drawing. Where a piece's end grip overlaps the next piece's start grip, the next piece's
// start is taken.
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
