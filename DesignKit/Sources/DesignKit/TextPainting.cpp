#include "DesignKit/TextPainting.h"

#include <QFontMetricsF>
#include <QPainter>

namespace DesignKit {

namespace {
// Capitals are applied to the string itself: measuring and drawing then agree whatever the font engine does.
QString shown(const QString& text, const QFont& font)
{
    return font.capitalization() == QFont::AllUppercase ? text.toUpper() : text;
}

QFont plain(const QFont& font)
{
    QFont result = font;
    result.setCapitalization(QFont::MixedCase);
    return result;
}
} // namespace

double textWidth(const QString& text, const QFont& font)
{
    QFont f = plain(font);
    QString s = shown(text, font);
    // Letter spacing follows every letter, the last one too; the visible text ends before it.
    double spacing = f.letterSpacingType() == QFont::AbsoluteSpacing && !s.isEmpty() ? f.letterSpacing() : 0;
    return QFontMetricsF(f).horizontalAdvance(s) - spacing;
}

void drawCentredText(QPainter& painter, const QRectF& rect, const QString& text, const QFont& font,
                     const QColor& color)
{
    QFont f = plain(font);
    QString s = shown(text, font);
    QFontMetricsF metrics(f);
    double width = textWidth(text, font);
    // Centre the letters' cap-height band, which reads as centred for capitals and mixed case alike.
    double x = rect.center().x() - width / 2;
    double baseline = rect.center().y() + metrics.capHeight() / 2;
    painter.save();
    painter.setFont(f);
    painter.setPen(color);
    painter.drawText(QPointF(x, baseline), s);
    painter.restore();
}

} // namespace DesignKit
