#pragma once

#include <LibraryFeature/UI/List/LibraryListAction.h>
#include <LibraryFeature/UI/List/LibraryListLayout.h>
#include <LibraryFeature/UI/List/LibraryViewModel.h>
#include <LibraryFeature/UI/List/RecordingRowView.h>

#include <QAbstractScrollArea>
#include <QMenu>
#include <QPointer>

#include <functional>
#include <memory>
#include <optional>

class QMenu;
class QMimeData;
class QHelpEvent;

namespace LibraryFeature {

class RenameFieldView;

// The scrolling body of the library list: files coming in, the note, and the groups with their entries and the
// rows under open entries. One painted view: only the rows in sight are drawn, from a flat layout of the list,
// and hover, clicks, drags, menus and drops are found on that layout. It keeps nothing of the panel's state but
// what it is given, and sends one action per user event through `send`.
//
// The scroll position stays for a new list of the same scope and goes back to the top when the scope changes
// (and when the panel says so: a new search text).
class LibraryRecordingsView : public QAbstractScrollArea {
public:
    using Send = std::function<void(const LibraryListAction&)>;
    // Adds the "Move to Project" submenu to a main row's menu; while none is given, menus have no such submenu.
    using ProjectMenuSlot =
        std::function<void(QMenu& menu, const EntryViewModel& entry, const std::vector<ProjectRowViewModel>& projects)>;
    // Runs a drag of the given data; by default a QDrag with a move or copy.
    using DragStarter = std::function<void(QMimeData* data)>;
    // Hears which rows are on screen or about to be (see `rowIdsInSight`), each time that changes while the
    // view is shown: the rows whose pictures are wanted.
    using SightSink = std::function<void(std::vector<FoundationKit::Uuid> ids)>;

    explicit LibraryRecordingsView(Send send, QWidget* parent = nullptr);
    ~LibraryRecordingsView() override;

    void setList(const LibraryViewModel& list);
    void setRowStates(const LibraryRowStates& states);
    void scrollToTop();
    void setProjectMenuSlot(ProjectMenuSlot slot) { projectMenuSlot_ = std::move(slot); }
    void setDragStarter(DragStarter starter) { dragStarter_ = std::move(starter); }
    void setSightSink(SightSink sink);

    const LibraryViewModel& list() const { return list_; }
    const LibraryListLayout& listLayout() const { return layout_; }
    // Where things are, in the viewport's coordinates (empty when not laid out).
    QRect rowRect(const FoundationKit::Uuid& id) const;
    RecordingRowParts rowParts(const FoundationKit::Uuid& id);
    QRect headerRect(const QString& groupID) const;
    QRect incomingRect(const FoundationKit::Uuid& id) const;
    QRect giveUpRect(const FoundationKit::Uuid& id) const;
    // The row under the pointer, or none.
    std::optional<FoundationKit::Uuid> hoveredRow() const;
    // The menu shown last, while it is open.
    QMenu* openMenu() const { return menu_; }
    RenameFieldView* renameField() const { return renameField_; }
    // The rows drawn at the moment, top to bottom, as (name, rectangle in the viewport).
    std::vector<std::pair<QString, QRect>> rowsInView() const;
    std::vector<FoundationKit::Uuid> rowIdsInView() const;
    // The rows in view, then those a page below it, then a page above: the rows whose pictures are wanted.
    std::vector<FoundationKit::Uuid> rowIdsInSight() const;
    // The item at a viewport point, or -1.
    int itemAt(QPoint point) const;

    QSize sizeHint() const override { return {280, 500}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    // Nothing of the list looks otherwise with focus: it is not painted again when focus comes or goes (the
    // rename field takes it and gives it back).
    void focusInEvent(QFocusEvent*) override {}
    void focusOutEvent(QFocusEvent*) override {}
    void scrollContentsBy(int dx, int dy) override;
    bool viewportEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

public:
    struct Hit;

private:
    // `sameList`: the list is the one laid out last, so what that layout knew of its names serves again.
    // `sameList`: the list is the one laid out last; else `previous`, when given, is the list laid out last.
    void relayout(bool sameList = false, const LibraryViewModel* previous = nullptr);
    // Names are measured down to a page below the view when laid out; the rest a few at a time after a paint.
    double measuredUntil() const;
    void measureInView();
    void measureLater();
    void measureSome();
    void updateScrollBar();
    // Says which rows are in sight once this turn's scrolling and laying out are done, when that changed.
    void sightLater();
    void sayInSight();
    std::vector<LibraryListItem> itemsInSight() const;
    void updateChanged(const LibraryViewModel& before, const std::vector<LibraryListItem>& drawn);
    void placeRenameField();
    QRectF viewRect(const QRectF& listRect) const;
    QPointF listPoint(QPoint viewportPoint) const;
    Hit hitAt(QPoint viewportPoint);
    void setHovered(int item);
    void updateItem(int item);
    const RecordingRowViewModel* rowOf(const LibraryListItem& item) const;
    const EntryViewModel* entryOf(const LibraryListItem& item) const;
    int findRow(const FoundationKit::Uuid& id) const;
    int dropHeaderAt(QPoint point) const;
    void showRowMenu(int item, QPoint globalPos);
    void showToolTip(QHelpEvent* event);
    RowLook lookOf(int item) const;

    Send send_;
    ProjectMenuSlot projectMenuSlot_;
    DragStarter dragStarter_;
    SightSink sightSink_;
    LibraryViewModel list_;
    LibraryRowStates states_;
    LibraryListMetrics metrics_;
    LibraryListLayout layout_;
    double laidOutWidth_ = -1;
    std::size_t nextToMeasure_ = 0;
    bool measuring_ = false;
    bool sighting_ = false;
    std::vector<FoundationKit::Uuid> saidInSight_;

    int hovered_ = -1;
    int dropTarget_ = -1;
    std::unique_ptr<Hit> pressHit_;
    QPoint pressPos_;
    bool pressConsumed_ = false;
    QPointer<QMenu> menu_;
    RenameFieldView* renameField_ = nullptr;
    // Until the first paint, rows below the view are laid out from what is in sight alone, whatever other
    // panels measured: the rest follows a few hundred a turn after the paint.
    bool painted_ = false;
    std::optional<FoundationKit::Uuid> fieldRow_;
};

} // namespace LibraryFeature
