#include "DesignKit/LineButton.h"

#include "DesignKit/AppColor.h"
#include "DesignKit/AppTextStyle.h"
#include "DesignKit/Painting.h"
#include "DesignKit/TextPainting.h"

#include <QPainter>

#include <cmath>

namespace DesignKit {

namespace {
constexpr double padding = 11;
}

LineButton::LineButton(const QString& title, LineButtonStyle style, QWidget* parent)
    : QAbstractButton(parent), style_(style)
{
    setText(title);
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAccessibleName(title);
}

QFont LineButton::titleFont() const { return textStyle(AppTextStyle::title, QFont::Medium); }

QSize LineButton::sizeHint() const
{
    double width = textWidth(text(), titleFont()) + 2 * padding;
    return {int(std::ceil(width)), int(std::ceil(style_.height))};
}

void LineButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (isDown()) painter.setOpacity(0.55);
    QRectF bounds(0, (height() - style_.height) / 2, width(), style_.height);
    strokeCapsuleInside(painter, bounds, AppColor::line());
    drawCentredText(painter, bounds, text(), titleFont(), isEnabled() ? AppColor::ink() : AppColor::faint());
    if (hasFocus()) drawFocusCapsule(painter, bounds);
}

bool LineButton::hitButton(const QPoint& pos) const { return capsulePath(QRectF(rect())).contains(QPointF(pos)); }

} // namespace DesignKit
