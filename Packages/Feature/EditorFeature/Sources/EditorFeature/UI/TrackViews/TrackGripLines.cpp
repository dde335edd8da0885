/*
 * Draws a handle's two bars and tests grabs, both around the same centre; the bars' height and the
 * frame's are set separately.
 */
#include "EditorFeature/UI/TrackViews/TrackGripLines.h"

#include <DesignKit/AppColor.h>

#include <QPainter>

namespace EditorFeature {

namespace {

constexpr double barsApart = 1.5;
constexpr double opacity = 0.8;

} // namespace

QRectF TrackGripLines::frame(QPointF centre) const
{
    return QRectF(centre.x() - frameWidth / 2, centre.y() - height / 2, frameWidth, height);
}

void TrackGripLines::paint(QPainter& painter, QPointF centre) const
{
    const QColor ink = DesignKit::AppColor::withOpacity(color, opacity);
    const double top = centre.y() - lineHeight / 2;
    // The pair is 3.5 points wide, so the bars start 1.75 left and 0.75 right of the centre.
    const double left = centre.x() - (2 + barsApart) / 2;
    painter.fillRect(QRectF(left, top, 1, lineHeight), ink);
    painter.fillRect(QRectF(left + 1 + barsApart, top, 1, lineHeight), ink);
}

bool TrackGripLines::hits(QPointF centre, QPointF at) const
{
    // A reach of 4 makes the 9-point frame 17 wide.
    return frame(centre).adjusted(-reach, -reach, reach, reach).contains(at);
}

} // namespace EditorFeature
