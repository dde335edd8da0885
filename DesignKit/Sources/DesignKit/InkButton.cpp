/*
 * Paints a capsule button whose title may follow a dot or a symbol. leadingWidth is the shared
 * measure: sizeHint adds it to the title and padding, and paintEvent uses it to choose between a
 * plain centred title and a centred pair. Setters that change the size call updateGeometry as well
 * as update, so that the layout asks for the new hint.
 */
#include "DesignKit/InkButton.h"

#include "DesignKit/AppFont.h"
#include "DesignKit/Painting.h"
#include "DesignKit/Symbols.h"
#include "DesignKit/TextPainting.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace DesignKit {

InkButton::InkButton(const QString& title, InkButtonStyle style, QWidget* parent)
    : QAbstractButton(parent), style_(std::move(style))
{
    setText(title);
    // Focus comes by Tab and not by a click, so a mouse press does not bring up the focus mark.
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

// Dot and symbol exclude each other and share gap_, so each setter clears the other's mark.
void InkButton::setLeadingDot(double diameter, double gap)
{
    leadingDot_ = std::max(0.0, diameter);
    symbol_.clear();
    gap_ = gap;
    updateGeometry();
    update();
}

void InkButton::setLeadingSymbol(const QString& name, double size, double gap)
{
    symbol_ = name;
    symbolSize_ = std::max(0.0, size);
    leadingDot_ = 0;
    gap_ = gap;
    updateGeometry();
    update();
}

double InkButton::leadingWidth() const
{
    if (!symbol_.isEmpty()) return symbolSize_ + gap_;
    return leadingDot_ > 0 ? leadingDot_ + gap_ : 0;
}

QFont InkButton::titleFont() const { return caps(InkButtonStyle::fontSize(style_.height), QFont::DemiBold, 1.0); }

// At height 30 the padding is 18 a side: a title 50.2 wide with a 6 dot and a gap of 7 needs 99.2,
// rounded up to 100 so that nothing is cut off.
QSize InkButton::sizeHint() const
{
    double width = textWidth(text(), titleFont()) + 2 * InkButtonStyle::horizontalPadding(style_.height);
    width += leadingWidth();
    return {int(std::ceil(width)), int(std::ceil(style_.height))};
}

void InkButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (isDown()) painter.setOpacity(0.7);
    // Centres the capsule when the widget is taller than its style: 40 against 30 puts the top at
    // 5.
    QRectF bounds(0, (height() - style_.height) / 2, width(), style_.height);
    fillCapsule(painter, bounds, isEnabled() ? style_.tint : AppColor::faint());
    if (hasFocus()) drawFocusCapsule(painter, bounds);
    const double lead = leadingWidth();
    if (lead <= 0) {
        drawCentredText(painter, bounds, text(), titleFont(), AppColor::canvas());
        return;
    }
    // The mark and the title are centred together.
    const double title = textWidth(text(), titleFont());
    // In 120 of width, a lead of 13 and a title of 50 start at 60 - 31.5 = 28.5, and the title
    // itself at 41.5.
    const double left = bounds.center().x() - (lead + title) / 2;
    painter.setRenderHint(QPainter::Antialiasing);
    if (!symbol_.isEmpty()) {
        Symbols::paint(painter, QRectF(left, bounds.center().y() - symbolSize_ / 2, symbolSize_, symbolSize_), symbol_,
                       symbolSize_, AppColor::canvas());
    } else {
        painter.setPen(Qt::NoPen);
        painter.setBrush(AppColor::canvas());
        painter.drawEllipse(QRectF(left, bounds.center().y() - leadingDot_ / 2, leadingDot_, leadingDot_));
    }
    drawCentredText(painter, QRectF(left + lead, bounds.top(), title, bounds.height()), text(), titleFont(),
                    AppColor::canvas());
}

// Clicks in the corners outside the capsule's curve do not press the button.
bool InkButton::hitButton(const QPoint& pos) const { return capsulePath(QRectF(rect())).contains(QPointF(pos)); }

} // namespace DesignKit
