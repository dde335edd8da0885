#include "EditorFeature/UI/Transitions/TransitionMenuView.h"

#include "EditorFeature/EditorStrings.h"

#include <DesignKit/AppColor.h>
#include <DesignKit/KitLabel.h>

#include <QVBoxLayout>

namespace EditorFeature {

TransitionMenuView::TransitionMenuView(TransitionsStore store, QWidget* parent) : QWidget(parent), store_(std::move(store))
{
    setObjectName(QStringLiteral("transitionMenu"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    const auto title = EditorStrings::Transitions::title;
    column->addWidget(new DesignKit::KitLabel(QString::fromUtf8(title.data(), qsizetype(title.size())),
                                              DesignKit::AppTextStyle::label, DesignKit::AppColor::note(),
                                              std::nullopt, this));
}

} // namespace EditorFeature
