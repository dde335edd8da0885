#pragma once

#include <FoundationKit/Geometry.h>

#include <QRectF>

namespace FoundationKit {

// Qt's rectangle for drawing; found by argument lookup wherever a Rect is drawn.
inline QRectF qrect(const Rect& r) { return {r.x(), r.y(), r.width(), r.height()}; }

} // namespace FoundationKit
