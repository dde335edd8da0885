#pragma once

#include "DesignKit/AppRadius.h"

#include <QColor>
#include <QPainterPath>
#include <QRectF>

class QPainter;

namespace DesignKit {

// The kit's shapes. Smoothed ("continuous") corners are drawn as ordinary round corners here.

// A rounded rectangle; a radius larger than half the shorter side is held there.
QPainterPath roundedPath(const QRectF& rect, double radius);
QPainterPath roundedPath(const QRectF& rect, AppRadius radius);
// A capsule: ends rounded by half the height (or width, when taller than wide).
QPainterPath capsulePath(const QRectF& rect);

// Fills the rounded rectangle.
void fillRounded(QPainter& painter, const QRectF& rect, double radius, const QColor& color);
// Strokes a rounded rectangle along the inside of its edge, so the line stays within `rect`.
void strokeRoundedInside(QPainter& painter, const QRectF& rect, double radius, const QColor& color,
                         double width = 1);
// The same two for capsules.
void fillCapsule(QPainter& painter, const QRectF& rect, const QColor& color);
void strokeCapsuleInside(QPainter& painter, const QRectF& rect, const QColor& color, double width = 1);

// The keyboard focus along the inside of a shape's edge: ink, with a canvas line just inside it, so it shows on
// an ink fill as on the canvas.
void drawFocusRing(QPainter& painter, const QRectF& rect, double radius);
void drawFocusCapsule(QPainter& painter, const QRectF& rect);

// Clips further drawing to a rounded rectangle.
void clipRounded(QPainter& painter, const QRectF& rect, AppRadius radius);

} // namespace DesignKit
