#pragma once

#include "EditorFeature/UI/Header/HeaderReducer.h"

#include <StoreKit/Store.h>

#include <QPointer>
#include <QWidget>

#include <memory>

class QLineEdit;
class QToolButton;

namespace CoordinatorsKit {
class Popover;
class PresentationSlot;
}

namespace DesignKit {
class InkButton;
class LineButton;
class RoundSymbol;
}

namespace EditorFeature {

class PresetsPopoverView;

using HeaderStore = StoreKit::ScopedStore<HeaderReducer::State, HeaderReducer::Action>;

// The bar above the stage: the name (a double click renames) over its one-line facts, the rename button and
// the more-actions menu, undo and redo, Presets and Export. It draws the header's view model and sends one view
// action per gesture; its own state is only where the keyboard focus is. The export sheet of the editor's
// export slot hangs below the Export button.
//
// Renaming takes the focus one turn of the event loop after it starts. The field says it was left when the
// focus goes elsewhere in the window, or when it goes away while the header is still renaming; the window
// losing its activation leaves it alone.
class HeaderView : public QWidget {
    Q_OBJECT
public:
    HeaderView(HeaderStore store, std::shared_ptr<CoordinatorsKit::PresentationSlot> exportSlot,
               QWidget* parent = nullptr);
    ~HeaderView() override;

    // The name and the line under it; each one's whole text is its accessible name.
    QWidget* nameLine() const { return name_; }
    QWidget* subtitleLine() const { return subtitle_; }
    QLineEdit* nameField() const { return field_; }
    QWidget* renameButton() const { return rename_; }
    QToolButton* moreButton() const { return more_; }
    DesignKit::RoundSymbol* undoButton() const { return undo_; }
    DesignKit::RoundSymbol* redoButton() const { return redo_; }
    DesignKit::LineButton* presetsButton() const { return presets_; }
    DesignKit::InkButton* exportButton() const { return export_; }
    // The presets popover while it is shown.
    CoordinatorsKit::Popover* presetsPopover() const;
    PresetsPopoverView* presetsView() const { return presetsView_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void draw(const HeaderViewModel& model);
    void showPresets(const HeaderViewModel& model);
    void send(HeaderReducer::View action) const;

    HeaderStore store_;
    std::shared_ptr<CoordinatorsKit::PresentationSlot> exportSlot_;
    QWidget* name_ = nullptr;
    QWidget* subtitle_ = nullptr;
    QLineEdit* field_ = nullptr;
    QWidget* rename_ = nullptr;
    QToolButton* more_ = nullptr;
    DesignKit::RoundSymbol* undo_ = nullptr;
    DesignKit::RoundSymbol* redo_ = nullptr;
    DesignKit::LineButton* presets_ = nullptr;
    DesignKit::InkButton* export_ = nullptr;
    QPointer<CoordinatorsKit::Popover> presetsPopover_;
    PresetsPopoverView* presetsView_ = nullptr;
};

} // namespace EditorFeature
