/*
 * Measures and paints a capsule button whose symbol and title are centred as one group. labelWidth
 * is the shared measure: sizeHint adds the kit's padding to it and paintEvent centres by it, so a
 * change to the symbol, gap or font reaches both. Callers set the colour through setFill, and
 * drawnFill picks what is painted.
 */
#include "CaptureKit/StopButton.h"

#include "CaptureKit/CaptureKitStrings.h"

#include <DesignKit/AppFont.h>
#include <DesignKit/Painting.h>
#include <DesignKit/Symbols.h>
#include <DesignKit/TextPainting.h>

#include <QPainter>

#include <cmath>

namespace CaptureKit {

using namespace DesignKit;

StopButton::StopButton(QWidget* parent)
    : InkButton(CaptureKitStrings::stop(), InkButtonStyle(AppColor::ink(), 30), parent), fill_(AppColor::ink())
{
    setToolTip(CaptureKitStrings::stopHelp());
}

void StopButton::setFill(const QColor& fill)
{
    // An equal colour returns early, so it can be set again and again without a repaint.
    if (fill == fill_) return;
    fill_ = fill;
    update();
}

QColor StopButton::drawnFill() const { return isEnabled() ? fill_ : AppColor::faint(); }

// The ink button's own lettering, so the control reads like every other ink button.
QFont StopButton::titleFont() const { return caps(InkButtonStyle::fontSize(style().height), QFont::DemiBold, 1.0); }

double StopButton::labelWidth() const { return symbolSize + labelSpacing + textWidth(text(), titleFont()); }

QSize StopButton::sizeHint() const
{
    double width = labelWidth() + 2 * InkButtonStyle::horizontalPadding(style().height);
    // Rounded up, since cutting a fractional text width down to whole pixels would crowd the
    // label.
    return {int(std::ceil(width)), int(std::ceil(style().height))};
}

void StopButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (isDown()) painter.setOpacity(0.7);
    double height = style().height;
    // In a taller widget the capsule keeps the style's height and is centred: 40 high with a style
    // of 30 starts at y = 5.
    QRectF bounds(0, (this->height() - height) / 2, width(), height);
    fillCapsule(painter, bounds, drawnFill());

    double left = bounds.center().x() - labelWidth() / 2;
    QRectF symbol(left, bounds.center().y() - symbolSize / 2, symbolSize, symbolSize);
    Symbols::paint(painter, symbol, QStringLiteral("stop.fill"), symbolSize, AppColor::canvas());
    double textLeft = left + symbolSize + labelSpacing;
    QRectF title(textLeft, bounds.top(), textWidth(text(), titleFont()), height);
    drawCentredText(painter, title, text(), titleFont(), AppColor::canvas());
}

} // namespace CaptureKit
