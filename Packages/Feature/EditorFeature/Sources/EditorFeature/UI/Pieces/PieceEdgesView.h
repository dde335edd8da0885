#pragma once

#include "EditorFeature/UI/Pieces/PieceGripView.h"
#include "EditorFeature/UI/Pieces/PiecesBlend.h"
#include "EditorFeature/UI/Pieces/PiecesCover.h"
#include "EditorFeature/UI/Pieces/PiecesKeptPictures.h"
#include "EditorFeature/UI/Pieces/PieceOutlineView.h"
#include "EditorFeature/UI/Pieces/PiecesPixelPlace.h"
#include "EditorFeature/UI/Pieces/PiecesTrackViewModel.h"

#include <QColor>
#include <QPixmap>

#include <deque>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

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
    // `paint` in two steps: `lay` finds what it draws and, with a cover, leaves out what later pictures hide and
    // adds what they cover to it, so what is drawn before may leave that out too; `drawLaid` draws it. The
    // painter's transform stays between them. With `blend`, `drawLaid` puts the kept pictures straight into the
    // painter's picture.
    void lay(QPainter& painter, const PiecesTrackViewModel& track, double top, const QRectF& exposed,
             PiecesCover* cover);
    void drawLaid(QPainter& painter, const PiecesBlend* blend = nullptr);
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
    // One kept picture placed on a whole device pixel, or a straight fill.
    struct Laid {
        // Held by the kept pictures until the next `lay`; none for a straight fill.
        const PiecesKeptPicture* picture = nullptr;
        QPointF at;
        QPoint device;
        QRectF fill;
        QColor color;
        bool shown = true;
        // Its rows, from its top, that the pictures over it cover: left out.
        std::pair<int, int> under{0, 0};
        // Its columns that show, when blended; the others are hidden under the pictures over it.
        std::pair<int, int> columns{0, -1};
    };
    void layOutline(const PiecesPixelGrid& grid, const PieceOutlineView& outline, const QRectF& block);
    void layGrip(const PiecesPixelGrid& grid, const PieceViewModel& piece, bool opens, double height, QPointF at);
    const PiecesKeptPicture& gripPicture(const PiecesPixelPlace& place, const PieceViewModel& piece, bool opens,
                                         double height);
    const PiecesKeptPicture& outlinePicture(const PieceOutlineView& outline, double height, double ratio, int quarter,
                                            double width, int part);
    void layPicture(const PiecesPixelGrid& grid, QPointF at, const PiecesKeptPicture& picture);

    PiecesKeptPictures<GripLook> kept_;
    std::vector<Laid> laid_;
    // Set by `lay` when the painter turns, skews or scales unevenly: then drawn straight.
    bool straight_ = false;
    const PiecesTrackViewModel* track_ = nullptr;
    double top_ = 0;
    QRectF exposed_;
    PiecesKeptPictures<OutlineLook> outlines_;
};

} // namespace EditorFeature
