/*
 * Measures, shrinks, shortens and paints one line of text. The static fit method decides what is
 * drawn from the text, font and width alone; shown applies it to the widget's current width and
 * paintEvent draws the result, so a resize leaves nothing stored to refresh. The full text stays
 * in text_ and in the accessible name even when the drawn one is shortened.
 */
#include "RecordingFeature/UI/Common/FittedText.h"

#include <DesignKit/TextPainting.h>

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace RecordingFeature {

FittedText::FittedText(const QString& text, const QFont& font, const QColor& color, Qt::TextElideMode elide,
                       double minimumScale, QWidget* parent)
    : QWidget(parent), text_(text), font_(font), color_(color), elide_(elide), minimumScale_(minimumScale)
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setAccessibleName(text);
}

void FittedText::setText(const QString& text)
{
    if (text == text_) return;
    text_ = text;
    setAccessibleName(text);
    // The size hint follows the text, so the parent layout must hear of the change; a new colour
    // needs only the repaint.
    updateGeometry();
    update();
}

void FittedText::setColor(const QColor& color)
{
    if (color == color_) return;
    color_ = color;
    update();
}

FittedText::Fit FittedText::fit(const QString& text, const QFont& font, double width, Qt::TextElideMode elide,
                                double minimumScale)
{
    // Capitals are measured and shortened as they are drawn.
    const QString drawn = font.capitalization() == QFont::AllUppercase ? text.toUpper() : text;
    const double natural = DesignKit::textWidth(drawn, font);
    if (natural <= width) return {font, drawn};
    QFont shrunk = font;
    if (minimumScale < 1) {
        // Text 200 wide in a width of 150 gets 0.75 of its point size if the minimum scale is 0.5;
        // with a minimum of 0.9 it stops at 0.9 and goes on to be shortened.
        const double scale = std::max(minimumScale, width / natural);
        shrunk.setPointSizeF(font.pointSizeF() * scale);
        // Text width need not follow the point size exactly, so the shrunk text is measured again
        // before it counts as fitting.
        if (DesignKit::textWidth(drawn, shrunk) <= width) return {shrunk, drawn};
    }
    return {shrunk, QFontMetricsF(shrunk).elidedText(drawn, elide, width)};
}

FittedText::Fit FittedText::shown() const
{
    return fit(text_, font_, width(), elide_, minimumScale_);
}

QSize FittedText::sizeHint() const
{
    return QSize(int(std::ceil(DesignKit::textWidth(text_, font_))), int(std::ceil(QFontMetricsF(font_).height())));
}

QSize FittedText::minimumSizeHint() const
{
    // A least width of 0 lets a layout squeeze the line below its natural width, which is when fit
    // has to shrink or shorten it.
    return QSize(0, sizeHint().height());
}

void FittedText::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const auto fitted = shown();
    painter.setFont(fitted.font);
    painter.setPen(color_);
    painter.drawText(QRectF(rect()), Qt::AlignLeft | Qt::AlignVCenter, fitted.text);
}

} // namespace RecordingFeature
