/*
 * Draws a named symbol in a widget whose size is fixed at construction. Name and colour can change
 * later and only cause a repaint, so the layout around it does not move.
 */
#include "LibraryFeature/UI/List/SymbolGlyph.h"

#include <DesignKit/Symbols.h>

#include <QPainter>

#include <cmath>

namespace LibraryFeature {

// A width of zero or less falls back to the symbol's size.
SymbolGlyph::SymbolGlyph(const QString& name, double size, const QColor& color, double width, QWidget* parent)
    : QWidget(parent), name_(name), size_(size), color_(color), width_(width > 0 ? width : size)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFixedSize(sizeHint());
}

void SymbolGlyph::setName(const QString& name)
{
    if (name == name_) return;
    name_ = name;
    update();
}

void SymbolGlyph::setColor(const QColor& color)
{
    if (color == color_) return;
    color_ = color;
    update();
}

QSize SymbolGlyph::sizeHint() const
{
    // Fractions round up: size 11 without a width gives 11 by 14, as 11 × 1.2 is 13.2.
    return {int(std::ceil(width_)), int(std::ceil(size_ * 1.2))};
}

void SymbolGlyph::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    DesignKit::Symbols::paint(painter, rect(), name_, size_, color_);
}

} // namespace LibraryFeature
