#include "DesignKit/InkButton.h"

#include "DesignKit/AppFont.h"
#include "DesignKit/Painting.h"
#include "DesignKit/TextPainting.h"

#include <QPainter>

#include <algorithm>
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

void InkButton::setLeadingDot(double diameter)
{
    leadingDot_ = std::max(0.0, diameter);
    updateGeometry();
    update();
}

namespace {

constexpr double dotGap = 7;

} // namespace

QFont InkButton::titleFont() const { return caps(InkButtonStyle::fontSize(style_.height), QFont::DemiBold, 1.0); }

QSize InkButton::sizeHint() const
{
    double width = textWidth(text(), titleFont()) + 2 * InkButtonStyle::horizontalPadding(style_.height);
    if (leadingDot_ > 0) width += leadingDot_ + dotGap;
    return {int(std::ceil(width)), int(std::ceil(style_.height))};
}

void InkButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (isDown()) painter.setOpacity(0.7);
    QRectF bounds(0, (height() - style_.height) / 2, width(), style_.height);
    fillCapsule(painter, bounds, isEnabled() ? style_.tint : AppColor::faint());
    if (hasFocus()) drawFocusCapsule(painter, bounds);
    if (leadingDot_ <= 0) {
        drawCentredText(painter, bounds, text(), titleFont(), AppColor::canvas());
        return;
    }
    // The dot and the title are centred together.
    const double title = textWidth(text(), titleFont());
    const double left = bounds.center().x() - (leadingDot_ + dotGap + title) / 2;
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(AppColor::canvas());
    painter.drawEllipse(QRectF(left, bounds.center().y() - leadingDot_ / 2, leadingDot_, leadingDot_));
    drawCentredText(painter, QRectF(left + leadingDot_ + dotGap, bounds.top(), title, bounds.height()), text(),
                    titleFont(), AppColor::canvas());
}

bool InkButton::hitButton(const QPoint& pos) const { return capsulePath(QRectF(rect())).contains(QPointF(pos)); }

} // namespace DesignKit
