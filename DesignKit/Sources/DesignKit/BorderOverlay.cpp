#include "DesignKit/BorderOverlay.h"

#include "DesignKit/AppColor.h"
#include "DesignKit/Painting.h"

#include <QPainter>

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
    if (radius_ < 0) strokeCapsuleInside(painter, rect(), color_);
    else strokeRoundedInside(painter, rect(), radius_, color_);
}

} // namespace DesignKit
