/*
 * Lays out a caption row with two labels, both made once in the constructor; later calls only
 * change their text and whether the value shows.
 */
#include "EditorFeature/UI/Panel/PanelLabelView.h"

#include <DesignKit/AppColor.h>
#include <DesignKit/KitLabel.h>
#include <DesignKit/Stacks.h>

namespace EditorFeature {

using namespace DesignKit;

PanelLabelView::PanelLabelView(const QString& title, std::optional<QString> value, QWidget* parent) : QWidget(parent)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, int(rawValue(AppSpacing::xxs)), 0, 0);
    row->setSpacing(int(rawValue(AppSpacing::sm)));
    title_ = new KitLabel(title, AppTextStyle::label, AppColor::secondary());
    value_ = new KitLabel({}, AppTextStyle::detail, AppColor::secondary());
    row->addWidget(title_, 0, Qt::AlignVCenter);
    // The stretch takes the spare width, which keeps the value at the trailing edge.
    row->addStretch(1);
    row->addWidget(value_, 0, Qt::AlignVCenter);
    setValue(std::move(value));
}

void PanelLabelView::setTitle(const QString& title)
{
    title_->setText(title);
}

void PanelLabelView::setValue(std::optional<QString> value)
{
    value_->setText(value.value_or(QString()));
    // No value hides the label, while an empty string still counts as a value and leaves it
    // visible.
    value_->setVisible(value.has_value());
}

} // namespace EditorFeature
