#pragma once

#include "EditorFeature/UI/AddMenu/AddMenuReducer.h"

#include <StoreKit/Observation.h>
#include <StoreKit/Store.h>

#include <QAbstractButton>
#include <QWidget>

#include <memory>
#include <optional>
#include <vector>

class QVBoxLayout;

namespace DesignKit {
class KitLabel;
} // namespace DesignKit

namespace EditorFeature {

class AnglePickerView;
class FlagPopover;

// One of the menu's four entries: its symbol, its title and a detail of two lines at most.
class AddItemView : public QAbstractButton {
    Q_OBJECT
public:
    explicit AddItemView(QWidget* parent = nullptr);

    void setItem(const AddItemViewModel& item);
    const AddItemViewModel& item() const { return item_; }

    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    AddItemViewModel item_;
    DesignKit::KitLabel* title_;
    DesignKit::KitLabel* detail_;
};

// What the popover shows: the four items, or the angle picker while choosing. It follows the menu's view only
// while it is shown, as the picker's rows are many.
class AddMenuContentView : public QWidget {
    Q_OBJECT
public:
    using AddMenuStore = StoreKit::ScopedStore<AddMenuReducer::State, AddMenuReducer::Action>;

    // The popover is 300 points wide with its 14-point inset on each side.
    static constexpr int width = 300 - 2 * 14;

    explicit AddMenuContentView(AddMenuStore store, QWidget* parent = nullptr);

    const std::vector<AddItemView*>& items() const { return items_; }
    AnglePickerView* picker() const { return picker_; }
    QWidget* itemList() const { return itemList_; }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void draw(const AddMenuViewModel& view);

    AddMenuStore store_;
    QVBoxLayout* pages_;
    QWidget* itemList_;
    std::vector<AddItemView*> items_;
    AnglePickerView* picker_;
    StoreKit::Observation following_;
};

// The bar's "Add" button and the popover it opens. The popover shows exactly while the menu says so, and only
// from a button on screen: the bar has one in each of its rows.
class AddMenuView : public QWidget {
    Q_OBJECT
public:
    using AddMenuStore = StoreKit::ScopedStore<AddMenuReducer::State, AddMenuReducer::Action>;

    explicit AddMenuView(AddMenuStore store, QWidget* parent = nullptr);
    ~AddMenuView() override;

    QAbstractButton* addButton() const { return add_; }
    FlagPopover& popover() const { return *popover_; }
    // None before the popover first showed.
    AddMenuContentView* content() const;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    AddMenuStore store_;
    QAbstractButton* add_;
    std::unique_ptr<FlagPopover> popover_;
};

} // namespace EditorFeature
