/*
 * Shows one line of text cut to the label's width. The full text is kept apart from the label's
 * own, and a resize or a new text cuts it afresh, so letters return when the line widens.
 */
#include "EditorFeature/UI/EmptyEditor/EmptyEditorLine.h"

#include <QFontMetricsF>
#include <QResizeEvent>

#include <cmath>

namespace EditorFeature {

EmptyEditorLine::EmptyEditorLine(const QString& text, const QFont& font, const QColor& color, Qt::TextElideMode mode,
                                 QWidget* parent)
    : QLabel(parent), mode_(mode)
{
    // Names come from outside: never read as markup.
    setTextFormat(Qt::PlainText);
    setForegroundRole(QPalette::WindowText);
    setFont(font);
    setColor(color);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setFullText(text);
}

void EmptyEditorLine::setFullText(const QString& text)
{
    if (text == full_ && !QLabel::text().isEmpty()) return;
    full_ = text;
    setAccessibleName(text);
    updateGeometry();
    refit();
}

void EmptyEditorLine::setColor(const QColor& color)
{
    QPalette palette = this->palette();
    palette.setColor(QPalette::WindowText, color);
    setPalette(palette);
}

QColor EmptyEditorLine::color() const { return palette().color(QPalette::WindowText); }

QSize EmptyEditorLine::sizeHint() const
{
    const QFontMetricsF metrics(font());
    // Rounded up with one more to spare, so a fractional width does not cut the text: 80.2 gives
    // 82.
    return {int(std::ceil(metrics.horizontalAdvance(full_))) + 1, int(std::ceil(metrics.height()))};
}

// A minimum width of 0 lets a layout squeeze the line; the height stays.
QSize EmptyEditorLine::minimumSizeHint() const { return {0, sizeHint().height()}; }

void EmptyEditorLine::resizeEvent(QResizeEvent* event)
{
    QLabel::resizeEvent(event);
    refit();
}

void EmptyEditorLine::refit()
{
    // At width 0 the natural width stands in, so the text is not cut down to nothing.
    const QString shown = QFontMetricsF(font()).elidedText(full_, mode_, width() > 0 ? width() : sizeHint().width());
    if (shown != QLabel::text()) QLabel::setText(shown);
}

} // namespace EditorFeature
