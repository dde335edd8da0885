/*
 * Paints a dashed, rounded frame with the widget's name centred in it, over whatever size the
 * constructor's height rule and the layout give.
 */
#include "EditorFeature/UI/Editor/EditorPlaceholder.h"

#include <DesignKit/AppColor.h>
#include <DesignKit/AppTextStyle.h>
#include <DesignKit/Painting.h>
#include <DesignKit/TextPainting.h>

#include <QPainter>

namespace EditorFeature {

using namespace DesignKit;

EditorPlaceholder::EditorPlaceholder(QString name, int height, QWidget* parent) : QWidget(parent), name_(std::move(name))
{
    setObjectName(name_);
    // A negative height counts as none too; the widget can then grow but never goes below 24
    // pixels.
    if (height > 0)
        setFixedHeight(height);
    else
        setMinimumHeight(24);
}

void EditorPlaceholder::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Inset so the outline stays clear of the widget's edge: 100 by 24 leaves a box of 96 by 20.
    const QRectF box = QRectF(rect()).adjusted(2, 2, -2, -2);
    QPen pen(AppColor::line(), 1, Qt::DashLine);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(roundedPath(box, 6));
    drawCentredText(painter, box, name_, textStyle(AppTextStyle::tag), AppColor::faint());
}

} // namespace EditorFeature
