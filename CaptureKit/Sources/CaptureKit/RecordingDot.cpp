/*
 * Paints one filled circle in the colour setLook last stored; the glow's opacity is only kept
 * here, not painted.
 */
#include "CaptureKit/RecordingDot.h"

#include <QPainter>

namespace CaptureKit {

RecordingDot::RecordingDot(QWidget* parent) : QWidget(parent)
{
    setFixedSize(diameter, diameter);
}

void RecordingDot::setLook(const QColor& color, double glowOpacity)
{
    // The same look again repaints neither the dot nor the area of the parent around it.
    if (color == color_ && glowOpacity == glowOpacity_) return;
    color_ = color;
    glowOpacity_ = glowOpacity;
    update();
    // The glow lies on the bar, outside this widget.
    if (parentWidget()) parentWidget()->update(geometry().adjusted(-20, -20, 20, 20));
}

void RecordingDot::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(color_);
    painter.drawEllipse(QRectF(rect()));
}

} // namespace CaptureKit
