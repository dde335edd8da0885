/*
 * Draws a capsule button whose colours and letter weight follow a chosen flag. Clicking does not
 * change that flag: the owner listens for the click and calls setChosen(). The size comes from the
 * title, the height and the tight flag, and not from the chosen state.
 */
#include "DesignKit/Chip.h"

#include "DesignKit/AppColor.h"
#include "DesignKit/AppTextStyle.h"
#include "DesignKit/Painting.h"
#include "DesignKit/TextPainting.h"

#include <QPainter>

#include <cmath>

namespace DesignKit {

Chip::Chip(const QString& title, bool chosen, double height, bool tight, QWidget* parent)
    : QAbstractButton(parent), chosen_(chosen), height_(height), tight_(tight)
{
    setText(title);
    setCheckable(false);
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAccessibleName(title);
}

Chip::Chip(const QString& title, bool chosen, AppControlHeight height, bool tight, QWidget* parent)
    : Chip(title, chosen, rawValue(height), tight, parent)
{
}

void Chip::setChosen(bool chosen)
{
    if (chosen == chosen_) return;
    chosen_ = chosen;
    update();
}

double Chip::horizontalPadding(double height, bool tight)
{
    if (tight) return 7.5;
    // At height 24 a chip that is not tight gets 10 on each side, at 26 it gets 13.
    return height < 26 ? 10 : 13;
}

QFont Chip::titleFont() const
{
    return textStyle(tight_ ? AppTextStyle::label : AppTextStyle::strong, chosen_ ? QFont::DemiBold : QFont::Medium);
}

QSize Chip::sizeHint() const
{
    // Measured at the chosen weight so a chip keeps its width when it is chosen.
    QFont widest = textStyle(tight_ ? AppTextStyle::label : AppTextStyle::strong, QFont::DemiBold);
    double width = textWidth(text(), widest) + 2 * horizontalPadding(height_, tight_);
    // Rounded up so the word is not cut: a 40.2 wide title with padding 10 asks for 61.
    return {int(std::ceil(width)), int(std::ceil(height_))};
}

void Chip::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // Centred vertically when the widget is taller than the chip: 30 against 24 starts the capsule
    // at 3.
    QRectF bounds(0, (height() - height_) / 2, width(), height_);
    if (chosen_) fillCapsule(painter, bounds, AppColor::ink());
    else strokeCapsuleInside(painter, bounds, AppColor::line());
    drawCentredText(painter, bounds, text(), titleFont(), chosen_ ? AppColor::canvas() : AppColor::secondary());
    if (hasFocus()) drawFocusCapsule(painter, bounds);
}

// Clicks in the corners outside the rounded ends do not count as presses.
bool Chip::hitButton(const QPoint& pos) const { return capsulePath(QRectF(rect())).contains(QPointF(pos)); }

} // namespace DesignKit
