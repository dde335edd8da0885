/*
 * Paints an outlined band whose look is driven by one number, aim_, running from 0 to 1. setAimed
 * starts an animation towards either end, each of its steps stores aim_ and asks for a repaint,
 * and paintEvent works out the colours and the weight of both outlines from it.
 */
#include "EditorFeature/UI/Angles/AngleBandView.h"

#include "EditorFeature/EditorStrings.h"

#include <DesignKit/AppColor.h>
#include <DesignKit/AppTextStyle.h>
#include <DesignKit/Painting.h>

#include <QEasingCurve>
#include <QPainter>
#include <QPainterPath>

namespace EditorFeature {

using namespace DesignKit;

namespace {

// Mixes each channel in a straight line, alpha included: at 0 gives from, at 1 gives to.
QColor angleBandBlend(const QColor& from, const QColor& to, double at)
{
    return QColor::fromRgbF(float(from.redF() + (to.redF() - from.redF()) * at),
                            float(from.greenF() + (to.greenF() - from.greenF()) * at),
                            float(from.blueF() + (to.blueF() - from.blueF()) * at),
                            float(from.alphaF() + (to.alphaF() - from.alphaF()) * at));
}

} // namespace

AngleBandView::AngleBandView(bool isAimed, QWidget* parent)
    : QWidget(parent), isAimed_(isAimed), aim_(isAimed ? 1 : 0)
{
    setObjectName(QStringLiteral("angleBand"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    easing_.setDuration(easeMilliseconds);
    easing_.setEasingCurve(QEasingCurve::OutCubic);
    connect(&easing_, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        aim_ = value.toDouble();
        update();
    });
}

void AngleBandView::setAimed(bool isAimed)
{
    if (isAimed == isAimed_) return;
    isAimed_ = isAimed;
    easing_.stop();
    // The ease sets out from the value now shown, so turning back at 0.4 runs from 0.4 to 0
    // without a jump, still over the full duration.
    easing_.setStartValue(aim_);
    easing_.setEndValue(isAimed_ ? 1.0 : 0.0);
    easing_.start();
}

QRectF AngleBandView::outline() const
{
    return QRectF(rect()).adjusted(sideInset, topInset, -sideInset, -topInset);
}

// Between the two looks the dashed outline fades out under the solid one.
void AngleBandView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF band = outline();
    // The insets take 28 from the width and 8 from the height, so a smaller widget has no band to
    // draw.
    if (band.width() <= 0 || band.height() <= 0) return;
    const QColor stroke = angleBandBlend(AppColor::line(), AppColor::ink(), aim_);
    // Half a pixel inwards keeps the 1-wide pen within the outline; the radius shrinks from 7 to
    // 6.5 to match.
    const QPainterPath shape = roundedPath(band.adjusted(0.5, 0.5, -0.5, -0.5), radius - 0.5);
    painter.setBrush(Qt::NoBrush);
    if (aim_ < 1) {
        QPen dashes(AppColor::withOpacity(stroke, 1 - aim_), 1, Qt::CustomDashLine, Qt::FlatCap);
        dashes.setDashPattern({4, 3});
        painter.setPen(dashes);
        painter.drawPath(shape);
    }
    if (aim_ > 0) {
        painter.setPen(QPen(AppColor::withOpacity(stroke, aim_), 1));
        painter.drawPath(shape);
    }
    painter.setFont(textStyle(AppTextStyle::tag));
    painter.setPen(angleBandBlend(AppColor::faint(), AppColor::ink(), aim_));
    const std::string_view caption = EditorStrings::Angles::bandCaption;
    painter.drawText(band, Qt::AlignCenter | Qt::TextSingleLine,
                     QString::fromUtf8(caption.data(), qsizetype(caption.size())));
}

} // namespace EditorFeature
