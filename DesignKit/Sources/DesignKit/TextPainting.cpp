#include "DesignKit/TextPainting.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <deque>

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
    // Controls measure the same few titles again and again (each segment's paint, each new segmented pill), and
    // measuring shapes the text anew: the last widths measured on the thread are kept.
    struct Measured {
        QString text;
        QFont font;
        double width;
    };
    thread_local std::deque<Measured> kept;
    for (const auto& measured : kept) {
        if (measured.text == text && measured.font == font) return measured.width;
    }
    QFont f = plain(font);
    QString s = shown(text, font);
    // Letter spacing follows every letter, the last one too; the visible text ends before it.
    double spacing = f.letterSpacingType() == QFont::AbsoluteSpacing && !s.isEmpty() ? f.letterSpacing() : 0;
    const double width = QFontMetricsF(f).horizontalAdvance(s) - spacing;
    if (kept.size() >= 32) kept.pop_back();
    kept.push_front({text, font, width});
    return width;
}

bool FittedLine::isWhole() const { return text == whole; }

FittedLine fitLine(const QString& text, const QFont& font, double width, double leastScale)
{
    const double natural = textWidth(text, font);
    if (natural <= width) return {font, text, text};
    const auto scaled = [&](double scale) {
        QFont smaller = font;
        smaller.setPointSizeF(font.pointSizeF() * scale);
        return smaller;
    };
    // Letters do not narrow quite in proportion: step down until the text fits or the least scale is reached.
    double scale = std::max(leastScale, std::min(1.0, width / std::max(1.0, natural)));
    while (scale > leastScale && textWidth(text, scaled(scale)) > width) scale = std::max(leastScale, scale - 0.01);
    const QFont smaller = scaled(scale);
    if (textWidth(text, smaller) <= width) return {smaller, text, text};
    const QString cut = QFontMetricsF(plain(smaller)).elidedText(shown(text, smaller), Qt::ElideRight, std::max(0.0, width));
    return {smaller, cut == shown(text, smaller) ? text : cut, text};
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
