/*
 * Puts a StepNumber and a capitals label side by side in a row.
 */
#include "RecordingFeature/UI/NewRecording/StepTitle.h"

#include "RecordingFeature/UI/NewRecording/StepNumber.h"

#include <DesignKit/AppColor.h>
#include <DesignKit/AppFont.h>
#include <DesignKit/KitLabel.h>

#include <QHBoxLayout>

namespace RecordingFeature {

StepTitle::StepTitle(int number, const QString& title, QWidget* parent) : QWidget(parent)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    row->addWidget(new StepNumber(number), 0, Qt::AlignVCenter);
    auto* label = new DesignKit::KitLabel(title, DesignKit::AppTextStyle::title, DesignKit::AppColor::ink());
    // Replaces the font that the title style gave the label, so it must follow the construction.
    label->setFont(DesignKit::caps(11.5, QFont::DemiBold, 1.2));
    row->addWidget(label, 0, Qt::AlignVCenter);
    // Takes the spare width, keeping number and title together at the leading edge.
    row->addStretch();
}

} // namespace RecordingFeature
