/*
 * Paints a step's number in a filled circle at a fixed size, with an accessible name to go with
 * it.
 */
#include "RecordingFeature/UI/NewRecording/StepNumber.h"

#include "RecordingFeature/RecordingStrings.h"

#include <DesignKit/AppColor.h>
#include <DesignKit/AppTextStyle.h>
#include <DesignKit/TextPainting.h>

#include <QPainter>

namespace RecordingFeature {

StepNumber::StepNumber(int number, QWidget* parent) : QWidget(parent), number_(number)
{
    setFixedSize(20, 20);
    // The number is only painted, so without this name assistive technology would find no text
    // here.
    setAccessibleName(QString::fromStdString(RecordingStrings::step(number)));
}

void StepNumber::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(DesignKit::AppColor::ink());
    // The circle fills the fixed 20 × 20 exactly; a change of size has to be made here, in the
    // text's rectangle and in sizeHint() too.
    painter.drawEllipse(QRectF(0, 0, 20, 20));
    DesignKit::drawCentredText(painter, QRectF(0, 0, 20, 20), QString::fromStdString(std::to_string(number_)),
                               DesignKit::textStyle(DesignKit::AppTextStyle::body, QFont::Bold),
                               DesignKit::AppColor::canvas());
}

} // namespace RecordingFeature
