/*
 * Turns text into dot-matrix glyphs and draws their set dots as one filled path. The widget's
 * fixed size comes from the same glyphs and pitch as the path, so a text change has to go through
 * refit, while a colour change only repaints.
 */
#include "DesignKit/DotText.h"

#include "DesignKit/AppColor.h"

#include <QPainter>

#include <cmath>

namespace DesignKit {

DotText::DotText(const QString& text, Size size, const QColor& color, QWidget* parent)
    : DotText(text, rawValue(size), color, parent)
{
}

DotText::DotText(const QString& text, double pitch, const QColor& color, QWidget* parent)
    : QWidget(parent), text_(text), pitch_(pitch), color_(color.isValid() ? color : AppColor::ink())
{
    setAttribute(Qt::WA_TranslucentBackground);
    refit();
}

void DotText::setText(const QString& text)
{
    if (text == text_) return;
    text_ = text;
    refit();
    update();
}

void DotText::setColor(const QColor& color)
{
    color_ = color;
    update();
}

QSizeF DotText::layoutSize(const QString& text, double pitch)
{
    return {pitch * DotFont::columns(DotFont::glyphs(text)), pitch * DotFont::rowCount};
}

QSize DotText::sizeHint() const
{
    QSizeF size = layoutSize(text_, pitch_);
    // Rounds up so that no dot is cut off: 2.4 × 9 = 21.6 becomes 22. Subtracting a sliver first
    // stops a product that rounding left just above a whole number from gaining a pixel.
    return {int(std::ceil(size.width() - 1e-9)), int(std::ceil(size.height() - 1e-9))};
}

void DotText::refit()
{
    // The accessible name keeps the text as written; only the drawing is in capitals.
    setAccessibleName(text_);
    setFixedSize(sizeHint());
    updateGeometry();
}

QPainterPath DotText::dotsPath(const QString& text, double pitch)
{
    QPainterPath path;
    // The diameter is 0.74 of the pitch, so neighbouring dots never touch.
    double radius = 0.37 * pitch;
    int column = 0;
    for (const DotFont::Glyph& glyph : DotFont::glyphs(text)) {
        for (int i = 0; i < int(glyph.rows.size()); ++i) {
            for (int j = 0; j < glyph.width; ++j) {
                if (!glyph.rows[i][j]) continue;
                // The half step centres a dot in its cell: at pitch 3 the first one lies at 1.5,
                // 1.5.
                path.addEllipse(QPointF(pitch * (column + j + 0.5), pitch * (i + 0.5)), radius, radius);
            }
        }
        // One blank column separates each glyph from the next.
        column += glyph.width + 1;
    }
    return path;
}

void DotText::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The widget is a whole number of pixels; the dots stay centred in it.
    QSizeF exact = layoutSize(text_, pitch_);
    // At pitch 2.4 the height of 22 exceeds the exact 21.6 by 0.4, so the drawing moves down 0.2.
    painter.translate((width() - exact.width()) / 2, (height() - exact.height()) / 2);
    QPainterPath path = dotsPath(text_, pitch_);
    path.setFillRule(Qt::WindingFill);
    painter.fillPath(path, color_);
}

} // namespace DesignKit
