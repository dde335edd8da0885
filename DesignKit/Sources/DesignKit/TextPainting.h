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

// One line fitted into a width: the font shrunk as far as `leastScale` of its size, then the text cut with an
// ellipsis, so a cut title always shows that it is cut.
struct FittedLine {
    QFont font;
    QString text;
    bool isWhole() const;
    QString whole;
};
FittedLine fitLine(const QString& text, const QFont& font, double width, double leastScale);

} // namespace DesignKit
