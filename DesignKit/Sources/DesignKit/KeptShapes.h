#pragma once

#include <QColor>
#include <QRectF>

class QPainter;

namespace DesignKit {

// Small rounded shapes drawn alike over and over (a list's rows, a control's border). Filling or stroking a
// rounded path anew each time is costly (the paint engine spreads it over threads), so each is drawn from a
// picture of it kept for each place within a device pixel, shared by the thread; it looks as filled or
// stroked straight. A painter that fades, turns or skews, and a fill larger than `largest` device pixels (a
// shape drawn seldom would hold much memory), are drawn straight; a larger line (a stage's border) is drawn from
// a small one kept, its straight sides repeated.
constexpr double keptShapesLargest = 256 * 256;
void fillRoundedKept(QPainter& painter, const QRectF& rect, double radius, const QColor& color,
                     double largest = keptShapesLargest);
void strokeRoundedInsideKept(QPainter& painter, const QRectF& rect, double radius, const QColor& color,
                             double largest = keptShapesLargest);

} // namespace DesignKit
