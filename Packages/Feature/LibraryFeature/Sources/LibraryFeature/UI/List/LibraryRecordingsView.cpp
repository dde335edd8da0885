/*
 * Draws the recordings in one scroll area, without a widget for each row, and turns clicks, drags
 * and drops into actions for send_. relayout() turns list_ into layout_, a run of placed items
 * that painting, hit testing, tool tips and the rename field read; an item index is good only for
 * the layout it came from. Names out of sight are measured in small timed steps that begin after a
 * paint. The setters repaint just the changed items where they can. Rows in or near the view are
 * reported to a sink through a queued call.
 */
#include "LibraryRecordingsView.h"

#include <DesignKit/DroppedFiles.h>

#include <LibraryFeature/UI/LibraryStrings.h>
#include <LibraryFeature/UI/List/LibraryListAccessible.h>
#include <LibraryFeature/UI/List/RenameFieldView.h>

#include <DesignKit/AppColor.h>
#include <DesignKit/KeptPictures.h>

#include <QApplication>
#include <QContextMenuEvent>
#include <QDrag>
#include <QFontMetricsF>
#include <QHelpEvent>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QScrollBar>
#include <QStyleOptionSlider>
#include <QTimer>
#include <QToolTip>

#include <algorithm>
#include <cmath>
#include <deque>

namespace LibraryFeature {

using FoundationKit::Uuid;
using Kind = LibraryListItem::Kind;

namespace Texts {
using namespace LibraryStrings::Row;
using LibraryStrings::Incoming::giveUpHelp;
} // namespace Texts

// What a point of the list is over.
struct LibraryRecordingsView::Hit {
    enum class Part { none, row, name, badge, actions, mark, projectLabel, header, incoming, giveUp, note };
    Part part = Part::none;
    // Index into layout_.items, or -1 over nothing. It goes stale when a new list is laid out.
    int item = -1;
    Uuid id;       // the row's recording or the incoming file
    QString group; // the header's group

    // The index is left out on purpose: a new list may arrive between press and release, and the
    // same recording may then stand at another index.
    bool sameTarget(const Hit& other) const
    {
        return part == other.part && id == other.id && group == other.group;
    }
};

namespace {

// A scroll bar that keeps what it painted at rest and paints it again from the kept picture: the style fills the
// whole height of a tall bar in bands spread over threads, and a new panel, or the list repainting, would pay
// that each time. The kept pictures are shared by the bars of the thread; under the pointer, or pressed, the
// bar paints as any other.
class KeptScrollBar : public QScrollBar {
public:
    using QScrollBar::QScrollBar;

protected:
    void paintEvent(QPaintEvent* event) override
    {
        // Any pressed mouse button, even one pressed elsewhere, makes the bar paint directly.
        if (underMouse() || isSliderDown() || QGuiApplication::mouseButtons() != Qt::NoButton)
            return QScrollBar::paintEvent(event);
        QStyleOptionSlider option;
        initStyleOption(&option);
        option.subControls = QStyle::SC_All;
        const Look look{option.rect.size(), devicePixelRatioF(), int(option.state), option.direction,
                        option.minimum, option.maximum, option.pageStep, option.sliderPosition,
                        option.sliderValue, option.upsideDown, option.palette, style()};
        const QPixmap& picture = DesignKit::keptPicture(keptPictures(), look, QSizeF(look.size), look.ratio,
                                                        [&](QPainter& painter) {
                                                            // A painter opened on a widget starts with the
                                                            // widget's pen, brush and font; one that paints a
                                                            // picture does not, so they are set by hand.
                                                            painter.setPen(palette().color(foregroundRole()));
                                                            painter.setBrush(palette().brush(backgroundRole()));
                                                            painter.setFont(font());
                                                            style()->drawComplexControl(QStyle::CC_ScrollBar, &option,
                                                                                        &painter, this);
                                                        });
        QPainter painter(this);
        painter.drawPixmap(0, 0, picture);
    }

private:
    // What tells one kept picture from another. Anything new that changes how the bar at rest is
    // painted has to be added here and to the comparison, or an outdated picture would be shown.
    struct Look {
        QSize size;
        double ratio;
        int state;
        Qt::LayoutDirection direction;
        int minimum, maximum, pageStep, position, value;
        bool upsideDown;
        QPalette palette;
        const QStyle* style;

        bool operator==(const Look& other) const
        {
            // The palettes come last: equal cache keys settle it cheaply, and only differing keys
            // lead to the full comparison.
            return size == other.size && ratio == other.ratio && state == other.state
                   && direction == other.direction && minimum == other.minimum && maximum == other.maximum
                   && pageStep == other.pageStep && position == other.position && value == other.value
                   && upsideDown == other.upsideDown && style == other.style
                   && (palette.cacheKey() == other.palette.cacheKey() || palette == other.palette);
        }
    };

    static std::deque<std::pair<Look, QPixmap>>& keptPictures()
    {
        thread_local std::deque<std::pair<Look, QPixmap>> kept;
        return kept;
    }
};

} // namespace

LibraryRecordingsView::LibraryRecordingsView(Send send, QWidget* parent)
    : QAbstractScrollArea(parent)
    , send_(std::move(send))
{
    setObjectName(QStringLiteral("libraryRecordings"));
    setVerticalScrollBar(new KeptScrollBar(Qt::Vertical, this));
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Without tracking, moves arrive only while a button is held, and rows would not light up
    // under the pointer.
    viewport()->setMouseTracking(true);
    viewport()->setAcceptDrops(true);
    viewport()->setAutoFillBackground(false);
    setAcceptDrops(true);
    verticalScrollBar()->setSingleStep(20);
    installLibraryListAccessible();
    // Lays out the empty list, so layout_ and the scroll range are consistent before the first
    // setList.
    relayout();
}

// Defined here because Hit is complete only in this file, and destroying the owned pressHit_ needs
// the complete type.
LibraryRecordingsView::~LibraryRecordingsView() = default;

void LibraryRecordingsView::setList(const LibraryViewModel& list)
{
    // A new list is laid out without first comparing its thousands of rows with the last one's.
    if (list.isSameList(list_)) return;
    const bool scopeChanged = !(list.scope == list_.scope);
    // The old list is kept for two uses: relayout passes it on along with the old layout, and
    // updateChanged needs it to read the old items, whose indices point into it.
    const LibraryViewModel before = list_;
    // The old items, scroll position and drop target are noted before list_ changes; afterwards
    // they could no longer be told.
    const std::vector<LibraryListItem> drawn = itemsInSight();
    const int drawnAt = verticalScrollBar()->value();
    const bool wasDropTarget = dropTarget_ >= 0;
    list_ = list;
    // The target is an index into the old layout and could name another item in the new one.
    dropTarget_ = -1;
    relayout(false, &before);
    // Another scope starts at its top; a new list of the same scope keeps its place as far as the
    // new range allows.
    if (scopeChanged) verticalScrollBar()->setValue(0);
    sightLater();
    // Asking where the pointer is waits for the display server: only a list under the pointer asks.
    setHovered(viewport()->underMouse() ? itemAt(viewport()->mapFromGlobal(QCursor::pos())) : -1);
    placeRenameField();
    // If the view scrolled or a header was lit as drop target, the pixels on screen do not match
    // the old items at this position, so comparing items would not be enough.
    if (wasDropTarget || verticalScrollBar()->value() != drawnAt) return viewport()->update();
    updateChanged(before, drawn);
}

void LibraryRecordingsView::scrollToTop()
{
    verticalScrollBar()->setValue(0);
}

std::vector<LibraryListItem> LibraryRecordingsView::itemsInSight() const
{
    std::vector<LibraryListItem> items;
    const double top = verticalScrollBar()->value();
    const double bottom = top + viewport()->height();
    // An item that starts exactly at the lower edge is out: with the view at 100 and 600 tall, one
    // starting at 700 is not taken.
    for (std::size_t i = layout_.firstBelow(top); i < layout_.items.size() && layout_.items[i].rect.top() < bottom; ++i)
        items.push_back(layout_.items[i]);
    return items;
}

namespace {

// Compares exactly, where QRectF's own operator allows for small rounding differences.
bool sameRect(const QRectF& a, const QRectF& b)
{
    return a.x() == b.x() && a.y() == b.y() && a.width() == b.width() && a.height() == b.height();
}

// Whether an item of one list is drawn exactly as an item, in the same place, of another: each kind compared
// on everything its view reads.
bool drawnAlike(const LibraryViewModel& one, const LibraryListItem& a, const LibraryViewModel& other,
                const LibraryListItem& b)
{
    // Each item's indices are read in its own list, so an entry that has moved within the data
    // still counts as alike when it looks the same in the same place.
    if (a.kind != b.kind || !sameRect(a.rect, b.rect)) return false;
    switch (a.kind) {
    case Kind::incoming: return (*one.incoming)[a.incoming] == (*other.incoming)[b.incoming];
    case Kind::note: return one.note == other.note;
    case Kind::header: {
        const auto& x = (*one.groups)[a.group];
        const auto& y = (*other.groups)[b.group];
        return one.grouping == other.grouping && x.id == y.id && x.title == y.title && x.countText == y.countText
               && x.projectID == y.projectID && x.isCollapsed == y.isCollapsed;
    }
    case Kind::row: {
        const auto& x = (*one.groups)[a.group].entries[a.entry];
        const auto& y = (*other.groups)[b.group].entries[b.entry];
        if (a.under != b.under) return false;
        // A main row draws from its whole entry (its badge and chevron); a row under it from itself alone.
        return a.under < 0 ? x == y : x.under()[a.under] == y.under()[b.under];
    }
    }
    // An item of a kind not handled above counts as changed and is painted again.
    return false;
}

} // namespace

void LibraryRecordingsView::updateChanged(const LibraryViewModel& before, const std::vector<LibraryListItem>& drawn)
{
    // Only what looks different is painted again: a rename or a picture coming in repaints its row alone.
    const auto now = itemsInSight();
    // Items are compared pair by pair, which makes sense only while both lists show the same
    // number of items in the same places. Otherwise the whole view is painted.
    if (now.size() != drawn.size()) return viewport()->update();
    for (std::size_t i = 0; i < now.size(); ++i) {
        if (now[i].kind != drawn[i].kind || !sameRect(now[i].rect, drawn[i].rect)) return viewport()->update();
    }
    for (std::size_t i = 0; i < now.size(); ++i) {
        // The old item goes with the old list and the new item with the new one; swapping them
        // would read indices in the wrong list.
        if (!drawnAlike(before, drawn[i], list_, now[i]))
            viewport()->update(viewRect(now[i].rect).toAlignedRect().adjusted(-1, -1, 1, 1));
    }
}

void LibraryRecordingsView::setRowStates(const LibraryRowStates& states)
{
    if (states == states_) return;
    const LibraryRowStates before = states_;
    states_ = states;
    // A marked name is set in a bolder face and may take another line: all of the view may move.
    const bool markChanged = states.marked != before.marked;
    // The list is the same, so the old layout can be drawn on. This comes before placing the
    // rename field, which reads the rows' new places.
    if (markChanged) relayout(true);
    placeRenameField();
    if (markChanged) return viewport()->update();
    // Otherwise only the rows that look otherwise now are painted again (the typed name is the field's own).
    for (const auto& [was, is] : {std::pair{before.carried, states.carried}, std::pair{before.renaming, states.renaming}}) {
        if (was == is) continue;
        // The row that lost the state and the row that gained it are both painted. One that is not
        // laid out gives -1, which updateItem skips.
        if (was) updateItem(findRow(*was));
        if (is) updateItem(findRow(*is));
    }
}

// With sameList the old layout is handed on by itself; with a previous list it goes along with
// that list; with neither, as in the constructor, the layout is made from nothing. Indices taken
// before the call must not be used after it unless the list is the same.
void LibraryRecordingsView::relayout(bool sameList, const LibraryViewModel* previous)
{
    laidOutWidth_ = viewport()->width();
    layout_ = LibraryListLayout::make(list_, laidOutWidth_, metrics_, states_.marked, measuredUntil(),
                                      sameList || previous ? &layout_ : nullptr, sameList ? nullptr : previous,
                                      painted_);
    // Background measuring starts over at the first item whose place is still an estimate.
    nextToMeasure_ = layout_.firstBelow(layout_.estimatedFrom);
    // An index past the new end is dropped; setList then works out the hovered item afresh.
    if (hovered_ >= int(layout_.items.size())) hovered_ = -1;
    updateScrollBar();
}

// The view and one more page below it. Scrolled to 1000 in a view 600 tall, names are measured
// down to 2200.
double LibraryRecordingsView::measuredUntil() const
{
    return verticalScrollBar()->value() + 2.0 * viewport()->height();
}

void LibraryRecordingsView::measureInView()
{
    // Exact far enough already, which keeps ordinary scrolling cheap.
    if (layout_.estimatedFrom >= measuredUntil()) return;
    // Rows given the least height are about to come into sight: they are measured first. A view at the end of
    // the list stays at its end.
    auto* bar = verticalScrollBar();
    // Noted before the new layout changes the maximum. A list too short to scroll has value and
    // maximum 0 and does not count as being at its end.
    const bool atEnd = bar->value() > 0 && bar->value() == bar->maximum();
    relayout(true);
    if (atEnd) bar->setValue(bar->maximum());
}

// At most one step is waiting at a time. The zero timer lets the event loop handle input and
// painting before the next step.
void LibraryRecordingsView::measureLater()
{
    if (measuring_ || layout_.isExact()) return;
    measuring_ = true;
    QTimer::singleShot(0, this, [this] { measureSome(); });
}

void LibraryRecordingsView::measureSome()
{
    measuring_ = false;
    // Another relayout may have made the layout exact while this step was waiting.
    if (layout_.isExact()) return;
    // A few hundred names a step, so the list answers in between; the rows laid out are kept until all are
    // measured, then laid out once more, exactly. Only rows below the view change, so nothing in sight moves.
    int left = 400;
    // Each width is kept in its item, so the last layout gives it whether it was measured here or known.
    for (; nextToMeasure_ < layout_.items.size() && left > 0; ++nextToMeasure_) {
        auto& item = layout_.items[nextToMeasure_];
        // Headers, notes and incoming files have no name to measure here, and a width of 0 or more
        // is already known. Neither uses up the step's allowance.
        if (item.kind != Kind::row || item.nameWidth >= 0) continue;
        const auto& row = *rowOf(item);
        item.nameWidth = metrics_.nameWidth(row, item.nameMarked);
        item.hasMark = row.mark.has_value();
        --left;
    }
    // With 1000 names to measure, the steps take 400, 400 and 200; the third reaches the end and
    // goes on to the exact layout.
    if (nextToMeasure_ < layout_.items.size()) return measureLater();
    relayout(true);
    placeRenameField();
}

void LibraryRecordingsView::updateScrollBar()
{
    const int viewHeight = viewport()->height();
    verticalScrollBar()->setPageStep(std::max(1, viewHeight));
    // Rounded up so the last fraction of a pixel can be reached: a height of 1500.2 in a view of
    // 600 gives 1501 - 600 = 901. A list shorter than the view gives 0.
    verticalScrollBar()->setRange(0, std::max(0, int(std::ceil(layout_.height)) - viewHeight));
}

// Items are placed from the top of the list, while the viewport starts at the scroll position:
// scrolled by 200, an item at 250 is drawn at 50. listPoint goes the other way.
QRectF LibraryRecordingsView::viewRect(const QRectF& listRect) const
{
    return listRect.translated(0, -verticalScrollBar()->value());
}

QPointF LibraryRecordingsView::listPoint(QPoint viewportPoint) const
{
    return QPointF(viewportPoint) + QPointF(0, verticalScrollBar()->value());
}

int LibraryRecordingsView::itemAt(QPoint point) const
{
    return layout_.itemAt(listPoint(point));
}

// Null for anything but a row. The pointer leads into list_, so it must not be held across a call
// that may bring a new list.
const EntryViewModel* LibraryRecordingsView::entryOf(const LibraryListItem& item) const
{
    if (item.kind != Kind::row) return nullptr;
    return &(*list_.groups)[item.group].entries[item.entry];
}

const RecordingRowViewModel* LibraryRecordingsView::rowOf(const LibraryListItem& item) const
{
    const EntryViewModel* entry = entryOf(item);
    if (!entry) return nullptr;
    // A negative under marks the entry's main row; otherwise it is the index among the rows under
    // it.
    return item.under < 0 ? &entry->main() : &entry->under()[item.under];
}

// Goes through the items from the top and gives the first match, or -1 when the recording is not
// laid out, for instance because it left the list.
int LibraryRecordingsView::findRow(const Uuid& id) const
{
    for (std::size_t i = 0; i < layout_.items.size(); ++i) {
        const auto* row = rowOf(layout_.items[i]);
        if (row && row->id == id) return int(i);
    }
    return -1;
}

// The item must be a row: the result of rowOf is used without a check.
RowLook LibraryRecordingsView::lookOf(int item) const
{
    const auto* row = rowOf(layout_.items[item]);
    return {states_.marked == row->id, hovered_ == item, states_.carried == row->id, states_.renaming == row->id};
}

void LibraryRecordingsView::paintEvent(QPaintEvent* event)
{
    // Later relayouts pass this on to LibraryListLayout::make, which can so tell whether the view
    // has been painted before.
    painted_ = true;
    QPainter painter(viewport());
    painter.fillRect(event->rect(), DesignKit::AppColor::canvas());
    const double top = verticalScrollBar()->value();
    const double bottom = top + viewport()->height();
    const double dirtyTop = top + event->rect().top();
    // QRect::bottom() is the last row of pixels inside: a rectangle at 10 with height 20 gives 29,
    // so 1 is added to get the edge at 30.
    const double dirtyBottom = top + event->rect().bottom() + 1;
    // From here on items are painted at their places in the list. The background was filled
    // before, in viewport coordinates.
    painter.translate(0, -top);
    // Items lie in order from top to bottom, so the loop starts at the first one that needs
    // painting and stops at the first one below.
    for (std::size_t i = layout_.firstBelow(std::max(top, dirtyTop)); i < layout_.items.size(); ++i) {
        const auto& item = layout_.items[i];
        if (item.rect.top() >= std::min(bottom, dirtyBottom)) break;
        switch (item.kind) {
        case Kind::incoming: IncomingRowView{(*list_.incoming)[item.incoming]}.paint(painter, item.rect, metrics_); break;
        case Kind::note: paintNote(painter, item.rect, *list_.note, metrics_); break;
        case Kind::header:
            GroupHeaderView{(*list_.groups)[item.group], list_.grouping == LibraryGrouping::byProject,
                            dropTarget_ == int(i)}
                .paint(painter, item.rect, metrics_);
            break;
        case Kind::row:
            RecordingRowView{*rowOf(item), item.under < 0 ? entryOf(item) : nullptr}.paint(painter, item.rect,
                                                                                      lookOf(int(i)), metrics_);
            break;
        }
    }
    // The chain of measuring steps starts only here, so a list that is not painted does not
    // measure its remaining names.
    measureLater();
}

void LibraryRecordingsView::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    sightLater();
    // Names wrap by width, so a new width needs a new layout. A new height changes just the scroll
    // range and how far down names must be measured.
    if (viewport()->width() != laidOutWidth_) {
        relayout(true);
    } else {
        updateScrollBar();
        measureInView();
    }
    placeRenameField();
}

void LibraryRecordingsView::scrollContentsBy(int, int)
{
    // Comes first because it may replace the layout that the hovered item and the rename field are
    // read from.
    measureInView();
    sightLater();
    if (viewport()->underMouse()) setHovered(itemAt(viewport()->mapFromGlobal(QCursor::pos())));
    placeRenameField();
    viewport()->update();
}

void LibraryRecordingsView::updateItem(int item)
{
    // Callers pass -1 for no item, so an index out of range is simply skipped.
    if (item < 0 || item >= int(layout_.items.size())) return;
    viewport()->update(viewRect(layout_.items[item].rect).toAlignedRect().adjusted(-1, -1, 1, 1));
}

void LibraryRecordingsView::setHovered(int item)
{
    if (item == hovered_) return;
    const int previous = hovered_;
    hovered_ = item;
    // The row left behind and the row entered both change their look.
    updateItem(previous);
    updateItem(item);
}

std::optional<Uuid> LibraryRecordingsView::hoveredRow() const
{
    if (hovered_ < 0 || hovered_ >= int(layout_.items.size())) return std::nullopt;
    const auto* row = rowOf(layout_.items[hovered_]);
    return row ? std::optional(row->id) : std::nullopt;
}

LibraryRecordingsView::Hit LibraryRecordingsView::hitAt(QPoint point)
{
    using Part = Hit::Part;
    Hit hit;
    hit.item = itemAt(point);
    // Below or between items the hit stays at none, with empty ids.
    if (hit.item < 0) return hit;
    const auto& item = layout_.items[hit.item];
    const QPointF at = listPoint(point);
    switch (item.kind) {
    case Kind::note: hit.part = Part::note; break;
    case Kind::header:
        hit.part = Part::header;
        hit.group = (*list_.groups)[item.group].id;
        break;
    case Kind::incoming: {
        const auto& row = (*list_.incoming)[item.incoming];
        hit.id = row.id;
        // The give-up button counts only while the file can be given up; otherwise its area
        // belongs to the row.
        hit.part = row.canGiveUp && IncomingRowView::giveUpRect(item.rect).contains(at) ? Part::giveUp : Part::incoming;
        break;
    }
    case Kind::row: {
        const auto* row = rowOf(item);
        hit.id = row->id;
        // Asked for with the same mark the row is painted with, as a marked name may take another
        // line and shift the parts. The tests that follow run in order and the first match wins,
        // so row is what remains when no smaller part was hit.
        const auto parts = RecordingRowView{*row, item.under < 0 ? entryOf(item) : nullptr}.parts(
            item.rect, metrics_, states_.marked == row->id);
        // The actions button takes clicks only while the row is hovered.
        if (parts.actions.contains(at) && hovered_ == hit.item) {
            hit.part = Part::actions;
        } else if (!parts.badge.isEmpty() && parts.badge.contains(at)) {
            hit.part = Part::badge;
        } else if (!parts.mark.isEmpty() && parts.mark.contains(at)) {
            hit.part = Part::mark;
        } else if (!parts.projectLabel.isEmpty() && parts.projectLabel.contains(at)) {
            hit.part = Part::projectLabel;
        } else if (parts.name.contains(at)) {
            hit.part = Part::name;
        } else {
            hit.part = Part::row;
        }
        break;
    }
    }
    return hit;
}

void LibraryRecordingsView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) return QAbstractScrollArea::mousePressEvent(event);
    const Hit hit = hitAt(event->position().toPoint());
    pressPos_ = event->position().toPoint();
    pressConsumed_ = false;
    // Apart from the actions menu, a press does nothing yet: whether it becomes a click or a drag
    // is settled by the move or the release.
    pressHit_ = std::make_unique<Hit>(hit);
    if (hit.part == Hit::Part::actions) {
        // The menu opens on the press, so the release and any drag from this press are switched
        // off.
        pressConsumed_ = true;
        const QRect button = viewRect(RecordingRowView{*rowOf(layout_.items[hit.item]), nullptr}
                                          .parts(layout_.items[hit.item].rect, metrics_, false)
                                          .actions)
                                 .toAlignedRect();
        showRowMenu(hit.item, viewport()->mapToGlobal(button.bottomLeft()));
    }
    event->accept();
}

void LibraryRecordingsView::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint point = event->position().toPoint();
    // No left button held, or a press that is already used up: the move only updates the hovered
    // row.
    if (!(event->buttons() & Qt::LeftButton) || !pressHit_ || pressConsumed_) {
        setHovered(itemAt(point));
        return;
    }
    using Part = Hit::Part;
    const Hit& pressed = *pressHit_;
    const bool onRecording = pressed.part == Part::row || pressed.part == Part::name || pressed.part == Part::badge
                             || pressed.part == Part::mark || pressed.part == Part::projectLabel;
    // Across and down are added up: 6 one way and 5 the other count as 11. Shorter moves still
    // leave the press a click.
    if (!onRecording || (point - pressPos_).manhattanLength() < QApplication::startDragDistance()) return;

    // One drag per press. The drag runs its own loop: new lists may arrive before it returns, so nothing of
    // the layout is held across it.
    pressConsumed_ = true;
    // The row is looked up by id, since the list may have changed since the press. If the
    // recording is gone, no drag starts.
    const int item = findRow(pressed.id);
    if (item < 0) return;
    // Copied before sending, as the action may bring a new list and replace the row.
    const QString name = rowOf(layout_.items[item])->name;
    // Sent before the drag starts, because a drop reads the recording to move from states_.carried
    // and not from the drag's data.
    send_({LibraryListAction::RecordingDragged{pressed.id}});
    auto* data = new QMimeData;
    data->setText(name);
    if (dragStarter_) {
        // A starter that has been set replaces the system drag and is handed the data.
        dragStarter_(data);
    } else {
        auto* drag = new QDrag(viewport());
        drag->setMimeData(data);
        drag->exec(Qt::CopyAction | Qt::MoveAction, Qt::CopyAction);
    }
}

void LibraryRecordingsView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) return QAbstractScrollArea::mouseReleaseEvent(event);
    // Taken out of the member, so the press is over whatever happens below.
    auto pressed = std::move(pressHit_);
    if (!pressed || pressConsumed_) return;
    const Hit hit = hitAt(event->position().toPoint());
    // A click counts only if it ends on the part where it began; pressing the name and letting go
    // on the empty part of the row sends nothing.
    if (!hit.sameTarget(*pressed)) return;
    using Part = Hit::Part;
    switch (hit.part) {
    case Part::row:
    case Part::name:
    case Part::mark:
    case Part::projectLabel: send_({LibraryListAction::RecordingTapped{hit.id}}); break;
    case Part::badge: {
        const auto* entry = entryOf(layout_.items[hit.item]);
        const auto parts = RecordingRowView{*rowOf(layout_.items[hit.item]), entry}.parts(
            layout_.items[hit.item].rect, metrics_, states_.marked == hit.id);
        // A badge that is a button opens or closes the cameras of its entry; any other badge acts
        // like the rest of the row.
        if (parts.badgeIsButton) {
            send_({LibraryListAction::CamerasToggled{entry->id()}});
        } else {
            send_({LibraryListAction::RecordingTapped{hit.id}});
        }
        break;
    }
    case Part::header: send_({LibraryListAction::GroupToggled{hit.group}}); break;
    case Part::giveUp: send_({LibraryListAction::GiveUpTapped{hit.id}}); break;
    // Nothing to do on release; the actions menu was already opened by the press.
    case Part::actions:
    case Part::incoming:
    case Part::note:
    case Part::none: break;
    }
}

void LibraryRecordingsView::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) return QAbstractScrollArea::mouseDoubleClickEvent(event);
    const Hit hit = hitAt(event->position().toPoint());
    if (hit.part == Hit::Part::name) {
        // The name's double click wins over the row's click: the release that follows sends nothing.
        pressHit_.reset();
        send_({LibraryListAction::RenameStarted{hit.id}});
        return;
    }
    // Anywhere else the second click is an ordinary press, so two quick clicks on a group header
    // toggle it twice.
    mousePressEvent(event);
}

void LibraryRecordingsView::contextMenuEvent(QContextMenuEvent* event)
{
    const int item = itemAt(event->pos());
    if (item < 0 || layout_.items[item].kind != Kind::row) return;
    showRowMenu(item, event->globalPos());
}

void LibraryRecordingsView::showRowMenu(int item, QPoint globalPos)
{
    // One row menu at a time.
    if (menu_) menu_->close();
    const auto& placed = layout_.items[item];
    // The menu stays open while new lists may arrive, so its actions hold copies of the id and the
    // callback, not the row or its index.
    const Uuid id = rowOf(placed)->id;
    auto* menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->setObjectName(QStringLiteral("recordingMenu"));
    auto send = send_;
    menu->addAction(Texts::rename, menu, [send, id] { send({LibraryListAction::RenameStarted{id}}); });
    // Offered only on an entry's main row, and only when a slot has been set; rows under it get
    // the menu without the projects.
    if (placed.under < 0 && projectMenuSlot_) projectMenuSlot_(*menu, *entryOf(placed), list_.projects->projects);
    menu->addAction(Texts::showInFiles, menu, [send, id] { send({LibraryListAction::RevealTapped{id}}); });
    menu->addSeparator();
    menu->addAction(Texts::moveToTrash, menu, [send, id] { send({LibraryListAction::TrashTapped{id}}); });
    menu_ = menu;
    // Returns at once, with the menu still open; menu_ keeps it so that the next call can close
    // it.
    menu->popup(globalPos);
}

void LibraryRecordingsView::showToolTip(QHelpEvent* event)
{
    using Part = Hit::Part;
    const Hit hit = hitAt(event->pos());
    QString text;
    QRectF area;
    if (hit.item >= 0) {
        const auto& item = layout_.items[hit.item];
        // The whole item is the default area; the smaller parts below narrow it to themselves.
        area = item.rect;
        if (item.kind == Kind::row) {
            const auto* row = rowOf(item);
            const auto parts = RecordingRowView{*row, item.under < 0 ? entryOf(item) : nullptr}.parts(
                item.rect, metrics_, states_.marked == row->id);
            switch (hit.part) {
            case Part::mark:
                text = row->mark->help;
                area = parts.mark;
                break;
            case Part::projectLabel:
                text = *row->visibleProjectName;
                area = parts.projectLabel;
                break;
            case Part::actions:
                text = Texts::actions;
                area = parts.actions;
                break;
            default: text = row->help(); break;
            }
        } else if (hit.part == Part::giveUp) {
            text = Texts::giveUpHelp;
            area = IncomingRowView::giveUpRect(item.rect);
        }
    }
    // Headers, notes and incoming files outside their give-up button have no text, so a tip still
    // showing is taken away.
    if (text.isEmpty()) {
        QToolTip::hideText();
        event->ignore();
        return;
    }
    // The area ties the tip to its part: it goes away when the pointer leaves that rectangle.
    QToolTip::showText(event->globalPos(), plainToolTip(text), viewport(), viewRect(area).toAlignedRect());
}

bool LibraryRecordingsView::viewportEvent(QEvent* event)
{
    switch (event->type()) {
    case QEvent::ToolTip:
        showToolTip(static_cast<QHelpEvent*>(event));
        return true;
    // No mouse move arrives once the pointer is outside, so the hovered row has to be cleared
    // here.
    case QEvent::Leave: setHovered(-1); break;
    default: break;
    }
    return QAbstractScrollArea::viewportEvent(event);
}

int LibraryRecordingsView::dropHeaderAt(QPoint point) const
{
    const int item = itemAt(point);
    return item >= 0 && layout_.items[item].kind == Kind::header ? item : -1;
}

void LibraryRecordingsView::dragEnterEvent(QDragEnterEvent* event)
{
    // Only plain text: files dropped on the list are the panel's to take, also when the drag carries their
    // addresses as text too.
    if (!event->mimeData()->hasFormat(QStringLiteral("text/plain")) ||
        !DesignKit::DroppedFiles::dragged(event->mimeData()).empty())
        return event->ignore();
    event->acceptProposedAction();
    // Run at once so that a header under the point of entry lights up without waiting for a move.
    dragMoveEvent(event);
}

void LibraryRecordingsView::dragMoveEvent(QDragMoveEvent* event)
{
    if (!DesignKit::DroppedFiles::dragged(event->mimeData()).empty()) return event->ignore();
    const int header = dropHeaderAt(event->position().toPoint());
    // Only a change of header repaints anything, and then just the old and the new one.
    if (header != dropTarget_) {
        updateItem(dropTarget_);
        dropTarget_ = header;
        updateItem(header);
    }
    if (header >= 0) {
        event->acceptProposedAction();
    } else {
        event->ignore();
    }
}

void LibraryRecordingsView::dragLeaveEvent(QDragLeaveEvent*)
{
    // Must come before the reset, which loses the index of the header to repaint.
    updateItem(dropTarget_);
    dropTarget_ = -1;
}

void LibraryRecordingsView::dropEvent(QDropEvent* event)
{
    if (!DesignKit::DroppedFiles::dragged(event->mimeData()).empty()) return event->ignore();
    // No leave event follows a drop, so the lit header is cleared here, also when the drop is
    // refused below.
    updateItem(dropTarget_);
    dropTarget_ = -1;
    const int header = dropHeaderAt(event->position().toPoint());
    // Which recording moves is the panel's carried one; the dropped text is never read.
    if (header < 0 || list_.grouping != LibraryGrouping::byProject || !states_.carried
        || !event->mimeData()->hasFormat(QStringLiteral("text/plain")))
        return event->ignore();
    // The target project is the one of the group whose header was dropped on.
    const auto& group = (*list_.groups)[layout_.items[header].group];
    send_({LibraryListAction::MoveTapped{*states_.carried, group.projectID}});
    event->acceptProposedAction();
}

void LibraryRecordingsView::placeRenameField()
{
    const int item = states_.renaming ? findRow(*states_.renaming) : -1;
    // Nothing is being renamed, or the row is not in the list: the field is put away and its row
    // forgotten, so a later rename counts as new.
    if (item < 0) {
        fieldRow_.reset();
        if (renameField_ && renameField_->isVisible()) renameField_->dismiss(this);
        return;
    }
    if (!renameField_) {
        // A child of the viewport, so it is placed in viewport coordinates and has to be moved
        // again on scrolling.
        renameField_ = new RenameFieldView(send_, viewport());
    }
    const auto& placed = layout_.items[item];
    const auto* row = rowOf(placed);
    const auto parts = RecordingRowView{*row, placed.under < 0 ? entryOf(placed) : nullptr}.parts(
        placed.rect, metrics_, states_.marked == row->id);
    const double height = std::ceil(QFontMetricsF(renameField_->font()).height()) + 6;
    // Starts 4 to the left of the name and is 4 wider, so its right edge stays the name's.
    const QRectF field(parts.name.left() - 4, parts.name.top() + (metrics_.nameLineHeight() - height) / 2,
                       parts.name.width() + 4, height);
    renameField_->setGeometry(viewRect(field).toAlignedRect());
    renameField_->showTypedName(states_.typedName);
    // Focus and selection are given only when the field comes up or changes rows. This method also
    // runs on scrolling and on new lists, and selecting again then would let the next key replace
    // the typed name.
    const bool isNew = fieldRow_ != row->id || !renameField_->isVisible();
    fieldRow_ = row->id;
    if (isNew) {
        renameField_->show();
        renameField_->setFocus(Qt::OtherFocusReason);
        renameField_->selectAll();
    }
}

// In viewport coordinates; the rectangle may lie outside the view when the row is scrolled away,
// and is null when there is no such row.
QRect LibraryRecordingsView::rowRect(const Uuid& id) const
{
    const int item = findRow(id);
    return item < 0 ? QRect() : viewRect(layout_.items[item].rect).toAlignedRect();
}

RecordingRowParts LibraryRecordingsView::rowParts(const Uuid& id)
{
    const int item = findRow(id);
    if (item < 0) return {};
    const auto& placed = layout_.items[item];
    const auto* row = rowOf(placed);
    auto parts = RecordingRowView{*row, placed.under < 0 ? entryOf(placed) : nullptr}.parts(
        placed.rect, metrics_, states_.marked == row->id);
    // The parts are measured in list coordinates and moved into the viewport's. Empty ones stand
    // for parts the row does not have and stay as they are.
    const double shift = -verticalScrollBar()->value();
    for (QRectF* rect : {&parts.row, &parts.name, &parts.meta, &parts.badge, &parts.projectLabel, &parts.mark,
                         &parts.actions}) {
        if (!rect->isEmpty()) rect->translate(0, shift);
    }
    parts.picture += QPointF(0, shift);
    return parts;
}

QRect LibraryRecordingsView::headerRect(const QString& groupID) const
{
    for (const auto& item : layout_.items) {
        if (item.kind == Kind::header && (*list_.groups)[item.group].id == groupID)
            return viewRect(item.rect).toAlignedRect();
    }
    return {};
}

QRect LibraryRecordingsView::incomingRect(const Uuid& id) const
{
    for (const auto& item : layout_.items) {
        if (item.kind == Kind::incoming && (*list_.incoming)[item.incoming].id == id)
            return viewRect(item.rect).toAlignedRect();
    }
    return {};
}

QRect LibraryRecordingsView::giveUpRect(const Uuid& id) const
{
    for (const auto& item : layout_.items) {
        if (item.kind == Kind::incoming && (*list_.incoming)[item.incoming].id == id)
            return viewRect(IncomingRowView::giveUpRect(item.rect)).toAlignedRect();
    }
    return {};
}

// The ids from top to bottom, with rows that are only partly in view included.
std::vector<Uuid> LibraryRecordingsView::rowIdsInView() const
{
    std::vector<Uuid> ids;
    const double top = verticalScrollBar()->value();
    const double bottom = top + viewport()->height();
    for (std::size_t i = layout_.firstBelow(top); i < layout_.items.size(); ++i) {
        const auto& item = layout_.items[i];
        if (item.rect.top() >= bottom) break;
        if (const auto* row = rowOf(item)) ids.push_back(row->id);
    }
    return ids;
}

std::vector<Uuid> LibraryRecordingsView::rowIdsInSight() const
{
    std::vector<Uuid> ids;
    const double page = viewport()->height();
    const double top = verticalScrollBar()->value();
    const auto collect = [&](double from, double to) {
        for (std::size_t i = layout_.firstBelow(from); i < layout_.items.size(); ++i) {
            const auto& item = layout_.items[i];
            if (item.rect.top() >= to) break;
            // A row that merely touches the upper edge of the range is not in it.
            if (item.rect.bottom() <= from) continue;
            if (const auto* row = rowOf(item)) ids.push_back(row->id);
        }
    };
    // The order is the order of need: the view, then the page below, then the page above. Scrolled
    // to 1000 with pages of 600, that is 1000 to 1600, 1600 to 2200 and 400 to 1000.
    collect(top, top + page);
    collect(top + page, top + 2 * page);
    // Cut off at the start of the list; at the very top the range is empty and adds nothing.
    collect(std::max(0.0, top - page), top);
    // A row across an edge was taken twice.
    std::vector<Uuid> unique;
    // The first place of each id is kept, so a row across the view's edge stays among those in
    // view.
    unique.reserve(ids.size());
    for (const auto& id : ids)
        if (std::find(unique.begin(), unique.end(), id) == unique.end()) unique.push_back(id);
    return unique;
}

void LibraryRecordingsView::setSightSink(SightSink sink)
{
    sightSink_ = std::move(sink);
    // A new sink has been told nothing yet, so it gets the present rows even if the last sink
    // already had them.
    saidInSight_.clear();
    sightLater();
}

void LibraryRecordingsView::showEvent(QShowEvent* event)
{
    QAbstractScrollArea::showEvent(event);
    // Reports are dropped while the view is hidden, so being shown has to ask for one.
    sightLater();
}

void LibraryRecordingsView::sightLater()
{
    // Many requests in one turn, as from a resize that also scrolls, end in a single report. It is
    // queued, so it sees the finished layout.
    if (sighting_ || !sightSink_) return;
    sighting_ = true;
    QMetaObject::invokeMethod(this, [this] { sayInSight(); }, Qt::QueuedConnection);
}

void LibraryRecordingsView::sayInSight()
{
    // Cleared before the checks, so a report dropped while hidden does not block later ones.
    sighting_ = false;
    // Nothing on screen wants pictures.
    if (!sightSink_ || !isVisible()) return;
    auto ids = rowIdsInSight();
    // The same rows in the same order are not reported twice in a row. The order counts, so
    // scrolling may cause a report without any new row.
    if (ids == saidInSight_) return;
    // Kept as a copy before ids is moved into the sink.
    saidInSight_ = ids;
    sightSink_(std::move(ids));
}

// The names with their places in the viewport, in the order they are drawn; headers, notes and
// incoming files are left out.
std::vector<std::pair<QString, QRect>> LibraryRecordingsView::rowsInView() const
{
    std::vector<std::pair<QString, QRect>> rows;
    const double top = verticalScrollBar()->value();
    const double bottom = top + viewport()->height();
    for (std::size_t i = layout_.firstBelow(top); i < layout_.items.size(); ++i) {
        const auto& item = layout_.items[i];
        if (item.rect.top() >= bottom) break;
        if (const auto* row = rowOf(item)) rows.emplace_back(row->name, viewRect(item.rect).toAlignedRect());
    }
    return rows;
}

} // namespace LibraryFeature
