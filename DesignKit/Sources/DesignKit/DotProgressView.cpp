/*
 * Stacks a caption, a row of dots and a value text in one column. The dot row shows the fraction,
 * and the setters pass new values straight to the child concerned.
 */
#include "DesignKit/DotProgressView.h"

#include "DesignKit/AppColor.h"
#include "DesignKit/AppTextStyle.h"
#include "DesignKit/DotRow.h"
#include "DesignKit/KitLabel.h"

#include <QVBoxLayout>

namespace DesignKit {

DotProgressView::DotProgressView(std::optional<double> fraction, const QString& label,
                                 const QString& currentValueLabel, QWidget* parent)
    : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    // Made without a parent; adding it to the layout below gives it this widget as its owner.
    label_ = new KitLabel(label, AppTextStyle::label, AppColor::secondary());
    row_ = new DotRow(fraction);
    currentValue_ = new KitLabel(currentValueLabel, AppTextStyle::body, AppColor::note());
    layout->addWidget(label_);
    layout->addWidget(row_);
    layout->addWidget(currentValue_);
    // An empty text is hidden, not just blank, so the layout leaves no line or spacing for it.
    label_->setVisible(!label.isEmpty());
    currentValue_->setVisible(!currentValueLabel.isEmpty());
}

void DotProgressView::setFraction(std::optional<double> fraction) { row_->setFraction(fraction); }

void DotProgressView::setLabel(const QString& label)
{
    label_->setText(label);
    // Checked on each change, so a caption can appear later or vanish again.
    label_->setVisible(!label.isEmpty());
}

void DotProgressView::setCurrentValueLabel(const QString& text)
{
    currentValue_->setText(text);
    currentValue_->setVisible(!text.isEmpty());
}

} // namespace DesignKit
