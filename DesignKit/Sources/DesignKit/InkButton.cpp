#include "DesignKit/InkButton.h"

#include "DesignKit/AppFont.h"
#include "DesignKit/Painting.h"
#include "DesignKit/TextPainting.h"

#include <QPainter>

#include <cmath>

namespace DesignKit {

InkButton::InkButton(const QString& title, InkButtonStyle style, QWidget* parent)
    : QAbstractButton(parent), style_(std::move(style))
{
    setText(title);
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAccessibleName(title);
}

void InkButton::setStyle(const InkButtonStyle& style)
{
    style_ = style;
    updateGeometry();
    update();
}

QFont InkButton::titleFont() const { return caps(InkButtonStyle::fontSize(style_.height), QFont::DemiBold, 1.0); }

QSize InkButton::sizeHint() const
{
    double width = textWidth(text(), titleFont()) + 2 * InkButtonStyle::horizontalPadding(style_.height);
    return {int(std::ceil(width)), int(std::ceil(style_.height))};
}

void InkButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (isDown()) painter.setOpacity(0.7);
    QRectF bounds(0, (height() - style_.height) / 2, width(), style_.height);
    fillCapsule(painter, bounds, isEnabled() ? style_.tint : AppColor::faint());
    drawCentredText(painter, bounds, text(), titleFont(), AppColor::canvas());
}

bool InkButton::hitButton(const QPoint& pos) const { return capsulePath(QRectF(rect())).contains(QPointF(pos)); }

} // namespace DesignKit
