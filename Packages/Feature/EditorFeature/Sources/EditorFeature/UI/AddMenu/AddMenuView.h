#pragma once

#include "EditorFeature/UI/AddMenu/AddMenuReducer.h"

#include <StoreKit/Store.h>

#include <QWidget>

namespace EditorFeature {

// The bar's add control. For now its place in the bar; the menu of what can be added comes with the add menu.
class AddMenuView : public QWidget {
    Q_OBJECT
public:
    using AddMenuStore = StoreKit::ScopedStore<AddMenuReducer::State, AddMenuReducer::Action>;

    explicit AddMenuView(AddMenuStore store, QWidget* parent = nullptr);

private:
    AddMenuStore store_;
};

} // namespace EditorFeature
