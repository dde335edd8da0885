#pragma once

#include "EditorFeature/UI/Transitions/TransitionsReducer.h"

#include <StoreKit/Store.h>

#include <QWidget>

namespace EditorFeature {

// The menu of transition kinds in the bar's popover. For now its title; the kinds come with the transitions.
class TransitionMenuView : public QWidget {
    Q_OBJECT
public:
    using TransitionsStore = StoreKit::ScopedStore<TransitionsReducer::State, TransitionsReducer::Action>;

    explicit TransitionMenuView(TransitionsStore store, QWidget* parent = nullptr);

private:
    TransitionsStore store_;
};

} // namespace EditorFeature
