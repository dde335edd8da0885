#include "DesignKit/BorderOverlay.h"

#include "DesignKit/AppColor.h"
#include "DesignKit/KeptShapes.h"
#include "DesignKit/Painting.h"

#include <QPaintEvent>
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
    // Set again with each new look of its parent: repainting it unchanged repaints all that lies under it.
    if (color == color_) return;
    color_ = color;
    update();
}

void BorderOverlay::paintEvent(QPaintEvent* event)
{
    const QRectF bounds(rect());
    const double radius = radius_ < 0 ? std::min(bounds.width(), bounds.height()) / 2 : radius_;
    // A repaint of the content well inside the border (a slider moving, a value changing) touches none of its
    // pixels: stroking the whole border for it, clipped away, was a good part of such a repaint.
    const double clear = radius + 2;
    if (bounds.adjusted(clear, clear, -clear, -clear).contains(QRectF(event->rect()))) return;
    QPainter painter(this);
    strokeRoundedInsideKept(painter, bounds, radius, color_);
}

} // namespace DesignKit
