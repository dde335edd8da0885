/*
 * Draws one angle piece and tells which part of it a point hits. Painting and hit-testing share
 * grip() and gripCentre(), so a grip is grabbed where it is drawn.
 */
#include "EditorFeature/UI/Angles/AnglePieceView.h"

#include <DesignKit/AppColor.h>
#include <DesignKit/Painting.h>

#include <QPainter>

namespace EditorFeature {

using DesignKit::AppColor::ink;
using DesignKit::AppColor::withOpacity;

AnglePieceView AnglePieceView::of(const AnglePieceViewModel& model, bool isCuttable)
{
    return {model.id,
            QRectF(model.x, AngleTrackViewModelMapper::rowTop, model.width, AngleTrackViewModelMapper::tall),
            model.isPicked, isCuttable};
}

void AnglePieceView::paint(QPainter& painter) const
{
    if (isPicked) DesignKit::fillRounded(painter, frame, radius, withOpacity(ink(), 0.16));
    // Stroked inside the frame, so a picked piece's thicker line does not make it larger.
    DesignKit::strokeRoundedInside(painter, frame, radius, withOpacity(ink(), isPicked ? 1 : 0.9), isPicked ? 2 : 1.4);
    const TrackGripLines lines = grip();
    lines.paint(painter, gripCentre(true));
    lines.paint(painter, gripCentre(false));
}

TrackGripLines AnglePieceView::grip()
{
    return {10, 34, 2, ink()};
}

// Each grip's frame lies inside its end of the piece; on a narrow piece they overlap and the start's wins.
QPointF AnglePieceView::gripCentre(bool starts) const
{
    const double half = TrackGripLines::frameWidth / 2;
    return {starts ? frame.left() + half : frame.right() - half, frame.center().y()};
}

// False means the end's grip, not a miss; callers must check for a value before reading it.
std::optional<bool> AnglePieceView::gripAt(QPointF at) const
{
    if (grip().hits(gripCentre(true), at)) return true;
    if (grip().hits(gripCentre(false), at)) return false;
    return std::nullopt;
}

// Tests the rounded shape, so a point in a cut-off corner of the frame misses.
bool AnglePieceView::bodyHits(QPointF at) const
{
    return DesignKit::roundedPath(frame, radius).contains(at);
}

} // namespace EditorFeature
