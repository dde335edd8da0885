#pragma once

#include <QColor>
#include <QFont>
#include <QRectF>
#include <QString>

class QPainter;

namespace DesignKit {

// Width of a single line of text in a font, letter spacing and capitals included.
double textWidth(const QString& text, const QFont& font);
// Draws a single line centred in a rectangle.
void drawCentredText(QPainter& painter, const QRectF& rect, const QString& text, const QFont& font,
                     const QColor& color);

} // namespace DesignKit
