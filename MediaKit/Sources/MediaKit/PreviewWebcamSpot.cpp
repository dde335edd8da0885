/*
 * Draws the camera picture in layers and turns mouse events into drag reports. The layers and the
 * hit test start from the same frame and radius, so what is seen and what takes clicks agree. A
 * gesture runs press, move, release: move reports new centres through moved without changing the
 * spot itself, and release ends a drag through letGo. The starting centre lives in the stage's
 * optional, held by reference, which must outlive this object.
 */
#include <FoundationKit/QtGeometry.h>
#include <MediaKit/PreviewWebcamSpot.h>

#include <DesignKit/AppColor.h>
#include <DesignKit/Painting.h>

#include <QLineF>
#include <QPainter>
#include <QToolTip>

#include <algorithm>
#include <cmath>

namespace MediaKit {

using DesignKit::AppColor::light;
using DesignKit::AppColor::shade;
using DesignKit::AppColor::withOpacity;

namespace {

double deviceScale(const QPainter& painter)
{
    // The length of the mapped x unit vector, so rotation does not disturb it: scaled by 2 and
    // turned 90 degrees, m11 is 0 but the result is still 2.
    const double scale = std::hypot(painter.deviceTransform().m11(), painter.deviceTransform().m12());
    return scale > 0 ? scale : 1;
}

} // namespace

PreviewWebcamSpot::PreviewWebcamSpot(std::optional<FoundationKit::Point>& heldFace) : heldFace_(heldFace) {}

double PreviewWebcamSpot::borderWidth(double width) { return std::max(1.0, 0.012 * width); }

Shadow PreviewWebcamSpot::shadow(double width, double device)
{
    // The shadow helper's blur is about two standard deviations: twice the soft radius of 0.025 w.
    return Shadow{withOpacity(shade(), 0.4), QPointF(0, 0.015 * width * device), 0.05 * width * device};
}

QPainterPath PreviewWebcamSpot::shape() const { return DesignKit::roundedPath(qrect(spot.frame), spot.radius); }

bool PreviewWebcamSpot::contains(QPointF at) const { return shape().contains(at); }

void PreviewWebcamSpot::paint(QPainter& painter) const
{
    paintShadow(painter);
    paintSpot(painter);
}

void PreviewWebcamSpot::paintShadow(QPainter& painter) const
{
    const QRectF box = qrect(spot.frame);
    if (box.isEmpty()) return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // The cast resets the transform before laying the shadow, so offset and blur must already be
    // in device pixels: 200 wide at scale 2 gives 6 and 20.
    shadow(box.width(), deviceScale(painter)).cast(painter, shape());
    painter.restore();
}

void PreviewWebcamSpot::paintSpot(QPainter& painter) const
{
    paintPicture(painter);
    paintBorder(painter);
}

void PreviewWebcamSpot::paintPicture(QPainter& painter) const
{
    const QRectF box = qrect(spot.frame);
    if (box.isEmpty()) return;
    const QPainterPath path = shape();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // Set before the mirroring, so the clip itself is not flipped; intersecting keeps the caller's
    // own clip in force.
    painter.setClipPath(path, Qt::IntersectClip);
    painter.fillPath(path, shade());
    if (content) {
        if (mirrored) {
            painter.translate(box.center().x(), 0);
            painter.scale(-1, 1);
            painter.translate(-box.center().x(), 0);
        }
        content(painter, box);
    }
    painter.restore();
}

void PreviewWebcamSpot::paintBorder(QPainter& painter) const
{
    const QRectF box = qrect(spot.frame);
    if (box.isEmpty()) return;
    DesignKit::strokeRoundedInside(painter, box, spot.radius, withOpacity(light(), 0.92), borderWidth(box.width()));
}

bool PreviewWebcamSpot::press(QPointF at)
{
    if (!contains(at)) return false;
    pressedAt_ = at;
    dragging_ = false;
    return true;
}

bool PreviewWebcamSpot::move(QPointF at)
{
    if (!pressedAt_) return false;
    const QPointF translation = at - *pressedAt_;
    // The threshold counts only until the drag starts; coming back near the press point afterwards
    // still reports.
    if (!dragging_ && QLineF(QPointF(), translation).length() < minimumDrag) return false;
    dragging_ = true;
    // The first step keeps the centre the spot had; every later step of the drag measures from it, however
    // the owner has moved the spot meanwhile.
    if (!heldFace_) heldFace_ = FoundationKit::Point{spot.frame.midX(), spot.frame.midY()};
    const FoundationKit::Point start = *heldFace_;
    if (moved) moved({start.x + translation.x(), start.y + translation.y()}, canvas);
    return true;
}

void PreviewWebcamSpot::release(QPointF)
{
    // Read before the reset: a plain click ends without letGo, and after a drag the state is
    // already cleared when the owner is called.
    const bool dragged = dragging_;
    pressedAt_.reset();
    dragging_ = false;
    if (!dragged) return;
    heldFace_.reset();
    if (letGo) letGo();
}

bool PreviewWebcamSpot::showHelp(QPointF at, QPoint global, QWidget* over) const
{
    if (help.isEmpty() || !contains(at)) return false;
    QToolTip::showText(global, help, over);
    return true;
}

} // namespace MediaKit
