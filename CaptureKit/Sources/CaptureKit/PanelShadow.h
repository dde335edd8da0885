#pragma once

#include <MediaKit/Shadow.h>

#include <QImage>
#include <QPainterPath>
#include <QSizeF>

class QPainter;

namespace CaptureKit {

// The shared shadow, cast by a path given in points, on a picture of `area` points at a device scale. The
// shadow's offset and blur are in points too; the picture carries the scale, so it is drawn at (0, 0) in points.
QImage panelShadow(const QPainterPath& path, const QSizeF& area, const MediaKit::Shadow& inPoints, double scale);

// The device scale a painter draws at, from its transform.
double deviceScale(const QPainter& painter);

} // namespace CaptureKit
