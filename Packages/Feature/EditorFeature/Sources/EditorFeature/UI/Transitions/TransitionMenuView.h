#pragma once

#include "EditorFeature/UI/Transitions/TransitionsReducer.h"

#include <StoreKit/Store.h>

#include <QWidget>

#include <vector>

class QVBoxLayout;

namespace EditorFeature {

class TransitionChipView;

// The menu of transition kinds in the bar's popover: one resting chip per kind of the view model's menu, its
// tooltip the kind's help, then a help line wrapped within 220 points. A click on a chip sends `menuChosen`.
class TransitionMenuView : public QWidget {
    Q_OBJECT
public:
    using TransitionsStore = StoreKit::ScopedStore<TransitionsReducer::State, TransitionsReducer::Action>;

    static constexpr double helpWidth = 220;
    static constexpr double spacing = 8;

    explicit TransitionMenuView(TransitionsStore store, QWidget* parent = nullptr);

    const std::vector<TransitionChipView*>& chips() const { return chips_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void draw(const std::vector<ShelfChipViewModel>& menu);

    TransitionsStore store_;
    std::vector<ShelfChipViewModel> menu_;
    std::vector<TransitionChipView*> chips_;
    QVBoxLayout* stack_ = nullptr;
};

} // namespace EditorFeature
