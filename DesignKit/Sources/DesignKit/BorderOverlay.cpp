#include "DesignKit/BorderOverlay.h"

#include "DesignKit/AppColor.h"
#include "DesignKit/KeptShapes.h"
#include "DesignKit/Painting.h"

#include <QPainter>

#include <algorithm>

namespace DesignKit {

BorderOverlay::BorderOverlay(double radius, QWidget* parent)
    : QWidget(parent), radius_(radius), color_(AppColor::line())
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_TranslucentBackground);
    setFocusPolicy(Qt::NoFocus);
}

void BorderOverlay::setColor(const QColor& color)
{
    color_ = color;
    update();
}

void BorderOverlay::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRectF bounds(rect());
    strokeRoundedInsideKept(painter, bounds, radius_ < 0 ? std::min(bounds.width(), bounds.height()) / 2 : radius_, color_);
}

} // namespace DesignKit
