#pragma once

// Qt first: moc cannot read the standard library's <compare> unless Qt's headers came before it.
#include <QObject>

#include "CoordinatorsKit/Popover.h"
#include "CoordinatorsKit/SceneID.h"

#include <QPointer>

#include <memory>
#include <optional>

class QWidget;

namespace CoordinatorsKit {

class PresentationSlot;

// Shows the scene of a slot over `host` while the slot holds one: as a window-modal dialog (a sheet) or as a
// `Popover` anchored to `host`. A closing by the user is reported to the slot; a scene that leaves the slot
// closes its window.
class SlotPresenter : public QObject {
    Q_OBJECT

public:
    enum class Style { sheet, popover };

    SlotPresenter(QWidget& host, std::shared_ptr<PresentationSlot> slot, Style style,
                  ArrowEdge arrowEdge = ArrowEdge::bottom);
    ~SlotPresenter() override;

    // The sheet or popover window shown now, if any.
    QWidget* window() const { return window_; }

private:
    void follow();
    void open();
    void closeShown();
    void userClosed();

    QWidget& host_;
    std::shared_ptr<PresentationSlot> slot_;
    Style style_;
    ArrowEdge arrowEdge_;
    std::optional<SceneID> shownId_;
    QPointer<QWidget> window_;
    QPointer<QWidget> content_;
};

// The slot's scenes as sheets over the host.
SlotPresenter* sheet(QWidget& host, std::shared_ptr<PresentationSlot> slot);
// The slot's scenes as popovers anchored to the host, placed on the given side of it.
SlotPresenter* popover(QWidget& host, std::shared_ptr<PresentationSlot> slot, ArrowEdge arrowEdge);

} // namespace CoordinatorsKit
