#include "EditorFeature/UI/AddMenu/AddMenuView.h"

#include <DesignKit/RoundSymbol.h>

#include <QHBoxLayout>

namespace EditorFeature {

AddMenuView::AddMenuView(AddMenuStore store, QWidget* parent) : QWidget(parent), store_(std::move(store))
{
    setObjectName(QStringLiteral("addMenu"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    auto* add = new DesignKit::RoundSymbol(QStringLiteral("plus"), 24, false, this);
    add->setObjectName(QStringLiteral("addButton"));
    add->setFocusPolicy(Qt::NoFocus);
    add->setEnabled(false);
    row->addWidget(add);
}

} // namespace EditorFeature
