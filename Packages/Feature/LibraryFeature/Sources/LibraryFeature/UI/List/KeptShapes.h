#pragma once

#include <QColor>
#include <QRectF>

class QPainter;

namespace LibraryFeature {

// Rounded shapes every row draws alike: the row's hover and mark fill, the line round its picture, the picture's
// duration badge. Filling or stroking a rounded path anew for each row is costly (the paint engine spreads it
// over threads), so each is drawn from a picture of it kept for each place within a device pixel, shared by
// the thread's lists; it looks as filled or stroked straight. A painter that fades, or that turns or skews,
// draws straight.
void fillRoundedKept(QPainter& painter, const QRectF& rect, double radius, const QColor& color);
void strokeRoundedInsideKept(QPainter& painter, const QRectF& rect, double radius, const QColor& color);

} // namespace LibraryFeature
