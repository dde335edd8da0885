#include "EditorFeature/UI/Transitions/TransitionChipView.h"

#include <DesignKit/AppColor.h>
#include <DesignKit/AppTextStyle.h>
#include <DesignKit/Painting.h>
#include <DesignKit/Symbols.h>
#include <DesignKit/TextPainting.h>
#include <MediaKit/Shadow.h>

#include <QImage>
#include <QPainter>

#include <cmath>

namespace EditorFeature {

using namespace DesignKit;

namespace {

QFont chipFont() { return textStyle(AppTextStyle::tag); }

// The box's shadow, blurred from its shape at the device's pixels and laid under it 4 points down.
void paintChipShadow(QPainter& painter, const QRectF& chip, double device)
{
    MediaKit::Shadow shadow;
    shadow.colour = AppColor::shadow();
    shadow.blur = TransitionChipView::shadowBlur * device;
    QImage shape((chip.size() * device).toSize() + QSize(1, 1), QImage::Format_ARGB32_Premultiplied);
    shape.fill(Qt::transparent);
    {
        QPainter p(&shape);
        p.setRenderHint(QPainter::Antialiasing);
        p.scale(device, device);
        p.fillPath(roundedPath(QRectF(QPointF(0, 0), chip.size()), TransitionChipView::radius), Qt::black);
    }
    int grow = 0;
    QImage cast = shadow.of(shape, grow);
    cast.setDevicePixelRatio(device);
    painter.drawImage(chip.topLeft() - QPointF(grow, grow) / device + QPointF(0, TransitionChipView::shadowDrop), cast);
}

} // namespace

TransitionChipView::TransitionChipView(QString title, QString symbol, bool isLifted, QWidget* parent)
    : QAbstractButton(parent), symbol_(std::move(symbol)), lifted_(isLifted)
{
    setText(title);
    setAccessibleName(title);
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // The lifted chip only follows the pointer: what lies under it takes the input.
    setAttribute(Qt::WA_TransparentForMouseEvents, lifted_);
}

void TransitionChipView::setChip(QString title, QString symbol, bool isLifted)
{
    if (title == text() && symbol == symbol_ && isLifted == lifted_) return;
    setText(title);
    setAccessibleName(title);
    symbol_ = std::move(symbol);
    lifted_ = isLifted;
    setAttribute(Qt::WA_TransparentForMouseEvents, lifted_);
    updateGeometry();
    update();
}

// Room for the shadow's blur, and its drop below.
double TransitionChipView::margin() const
{
    return lifted_ ? 1.5 * shadowBlur + shadowDrop : 0;
}

QSizeF TransitionChipView::boxSize() const
{
    return {std::ceil(2 * padding + symbolSize + gap + textWidth(text(), chipFont())), height};
}

QRectF TransitionChipView::box() const
{
    return QRectF(QPointF(margin(), margin()), boxSize());
}

QSize TransitionChipView::sizeHint() const
{
    const QSizeF size = boxSize();
    return {int(std::ceil(size.width() + 2 * margin())), int(std::ceil(size.height() + 2 * margin()))};
}

void TransitionChipView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF chip = box();
    if (lifted_) {
        paintChipShadow(painter, chip, devicePixelRatioF());
        fillRounded(painter, chip, radius, AppColor::ink());
    } else {
        fillRounded(painter, chip, radius, AppColor::raised());
        QColor border = AppColor::ink();
        border.setAlphaF(0.55);
        strokeRoundedInside(painter, chip, radius, border);
    }
    const QColor& ink = lifted_ ? AppColor::canvas() : AppColor::ink();
    const double left = chip.left() + padding;
    Symbols::paint(painter, QRectF(left, chip.center().y() - symbolSize / 2, symbolSize, symbolSize), symbol_,
                   symbolSize, ink);
    const double textLeft = left + symbolSize + gap;
    drawCentredText(painter, QRectF(textLeft, chip.top(), chip.right() - padding - textLeft, chip.height()), text(),
                    chipFont(), ink);
}

bool TransitionChipView::hitButton(const QPoint& pos) const
{
    return roundedPath(box(), radius).contains(QPointF(pos) + QPointF(0.5, 0.5));
}

} // namespace EditorFeature
