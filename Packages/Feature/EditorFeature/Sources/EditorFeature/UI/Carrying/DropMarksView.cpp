/*
 * Measures and paints the drop marks from one stored view model. setDrop stores the new marks and
 * schedules a repaint; Qt calls paintEvent later, which draws from the stored value alone. All
 * chip geometry starts at chipRect: the words, the dirty region and the painting take their place
 * from it, so a change to the chip's size must be made there to keep them in step.
 */
#include "EditorFeature/UI/Carrying/DropMarksView.h"

#include <DesignKit/AppColor.h>
#include <DesignKit/AppTextStyle.h>
#include <DesignKit/Painting.h>
#include <DesignKit/TextPainting.h>

#include <QPainter>
#include <QPen>

#include <algorithm>
#include <cmath>

namespace EditorFeature {

using namespace DesignKit;

namespace {

QFont dropMarksFont()
{
    return textStyle(AppTextStyle::tag);
}

// The sizes are made non-negative and the origin is taken from the minimum edges, so QRectF gets a
// plain rectangle to fill, outline or add to a region.
QRectF dropMarksRect(const FoundationKit::Rect& rect)
{
    return QRectF(rect.minX(), rect.minY(), std::abs(rect.width()), std::abs(rect.height()));
}

QString dropMarksWords(const DropChipViewModel& chip)
{
    return QString::fromStdString(chip.words);
}

// Room the warning dot takes before the words: 6 + 6 = 12 for a refusing chip, 0 otherwise.
// chipRect and wordsRect both add it, so the words stay clear of the dot.
double dropMarksLead(const DropChipViewModel& chip)
{
    return chip.refuses ? DropMarksView::dotSize + DropMarksView::dotGap : 0;
}

} // namespace

DropMarksView::DropMarksView(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("dropMarks"));
    // Without this the view would catch the pointer itself, since it lies over the lanes.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setAcceptDrops(false);
    setFocusPolicy(Qt::NoFocus);
}

void DropMarksView::setDrop(const DropViewModel& drop)
{
    if (drop == drop_) return;
    // Taken before drop_ is overwritten; otherwise marks that moved or vanished would stay on
    // screen at their old place.
    const QRegion before = region(drop_);
    drop_ = drop;
    update(before | region(drop_));
}

QRectF DropMarksView::chipRect(const DropChipViewModel& chip)
{
    // For words 60 wide on a refusing chip: 11 + 12 + 60 + 11 = 94. Centred at x 100, the chip
    // runs from 53 to 147.
    const double width = chipInset + dropMarksLead(chip) + textWidth(dropMarksWords(chip), dropMarksFont()) + chipInset;
    return QRectF(chip.at.x - width / 2, chip.at.y - chipHeight / 2, width, chipHeight);
}

QRectF DropMarksView::wordsRect(const DropChipViewModel& chip)
{
    const QRectF whole = chipRect(chip);
    const double left = whole.left() + chipInset + dropMarksLead(chip);
    // In the same example the words start at 53 + 11 + 12 = 76 and end at 147 - 11 = 136, which is
    // their 60 again.
    return QRectF(left, whole.top(), whole.right() - chipInset - left, chipHeight);
}

QRegion DropMarksView::region(const DropViewModel& drop)
{
    QRegion covered;
    const auto add = [&covered](const QRectF& rect) {
        // Grows by 2 on each side and then out to whole pixels, because antialiased edges can
        // touch pixels beyond the exact rectangle.
        covered |= rect.adjusted(-2, -2, 2, 2).toAlignedRect();
    };
    if (drop.outline) add(dropMarksRect(*drop.outline));
    if (drop.soundLine) add(dropMarksRect(*drop.soundLine));
    if (drop.chip) add(chipRect(*drop.chip));
    return covered;
}

void DropMarksView::paintEvent(QPaintEvent*)
{
    if (!drop_.outline && !drop_.soundLine && !drop_.chip) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (drop_.outline) {
        // Stroked inside its edge, so the dashes stay within the rectangle the lanes were measured for.
        const QRectF rect = dropMarksRect(*drop_.outline);
        QPen pen(AppColor::ink(), outlineLine, Qt::CustomDashLine, Qt::FlatCap, Qt::MiterJoin);
        pen.setMiterLimit(10);
        // Qt counts dashes in line widths.
        pen.setDashPattern({dash / outlineLine, gap / outlineLine});
        pen.setDashOffset(0);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        // A pen is centred on its path, so moving the path in by half the line (0.7) puts the
        // outer edge on the rectangle. The radius shrinks by the same amount, from 7 to 6.3, to
        // keep the corners concentric.
        const double half = outlineLine / 2;
        painter.drawPath(roundedPath(rect.adjusted(half, half, -half, -half), std::max(outlineRadius - half, 0.0)));
    }
    if (drop_.soundLine) painter.fillRect(dropMarksRect(*drop_.soundLine), AppColor::ink());
    // Painted last, so the chip covers the outline and the sound line where they cross.
    if (drop_.chip) paintChip(painter, *drop_.chip);
}

void DropMarksView::paintChip(QPainter& painter, const DropChipViewModel& chip) const
{
    const QRectF whole = chipRect(chip);
    fillCapsule(painter, whole, AppColor::ink());
    if (chip.refuses) {
        // The painter may still hold the dashed outline pen, which would draw a ring round the
        // dot.
        painter.setPen(Qt::NoPen);
        painter.setBrush(AppColor::warning());
        painter.drawEllipse(QRectF(whole.left() + chipInset, whole.center().y() - dotSize / 2, dotSize, dotSize));
    }
    drawCentredText(painter, wordsRect(chip), dropMarksWords(chip), dropMarksFont(), AppColor::canvas());
}

} // namespace EditorFeature
