#include "DesignKit/KitLabel.h"

namespace DesignKit {

KitLabel::KitLabel(const QString& text, AppTextStyle style, const QColor& color,
                   std::optional<QFont::Weight> weight, QWidget* parent)
    : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    // Inside a button a label would otherwise take the button-text colour of its parent's role.
    setForegroundRole(QPalette::WindowText);
    setText(text);
    setStyle(style, weight);
    setColor(color);
}

void KitLabel::setColor(const QColor& color)
{
    QPalette palette = this->palette();
    palette.setColor(QPalette::WindowText, color);
    palette.setColor(QPalette::Text, color);
    setPalette(palette);
}

void KitLabel::setStyle(AppTextStyle style, std::optional<QFont::Weight> weight)
{
    setFont(textStyle(style, weight));
}

} // namespace DesignKit
