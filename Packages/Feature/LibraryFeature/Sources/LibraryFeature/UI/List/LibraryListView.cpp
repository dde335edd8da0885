/*
 * Stacks the header block, a hairline and the recordings, and hands what the user does to two
 * callbacks, one for the list and one for projects. The list, header and projects setters keep a
 * copy of their state, because the search field, the grouping choice and the project submenu are
 * built later and read it then. setList and setHeaderState both go through showHeaderBlock, since
 * the search field depends on the two together. File drags switch the outline on and off, and a
 * drop sends its files once they are gathered, possibly after the drop event has returned.
 */
#include "LibraryFeature/UI/List/LibraryListView.h"

#include "LibraryFeature/UI/LibraryStrings.h"
#include "LibraryFeature/UI/List/LibraryHeaderView.h"
#include "LibraryFeature/UI/List/LibraryRecordingsView.h"
#include "LibraryFeature/UI/List/SearchFieldView.h"
#include "LibraryFeature/UI/Projects/RecordingProjectMenu.h"

#include <DesignKit/AppColor.h>
#include <DesignKit/AppControlHeight.h>
#include <DesignKit/AppRadius.h>
#include <DesignKit/AppSpacing.h>
#include <DesignKit/DroppedFiles.h>
#include <DesignKit/Hairline.h>
#include <DesignKit/Painting.h>
#include <DesignKit/Stacks.h>

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

namespace LibraryFeature {

using namespace DesignKit;

// The dashed outline over the list while files hover over it. It takes no events, so it never stands in the
// way of the drag or of clicks.
class LibraryListView::Outline : public QWidget {
public:
    explicit Outline(QWidget* parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("dropOutline"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_TranslucentBackground);
        // Starts hidden; setTargeted is what shows it.
        hide();
    }

    // The gap between the widget's edge and the outer side of the dashes.
    static constexpr double inset = 5;
    static constexpr double width = 1.4;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPen pen(AppColor::ink(), width, Qt::CustomDashLine, Qt::FlatCap, Qt::MiterJoin);
        pen.setMiterLimit(10);
        // Dashes are counted in line widths: 4 points drawn, 3 left out.
        pen.setDashPattern({4 / width, 3 / width});
        pen.setDashOffset(0);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        // Stroked inside the inset rectangle's edge.
        const QRectF shape = QRectF(rect()).adjusted(inset, inset, -inset, -inset);
        // A stroke is centred on its path, so the path moves in by half the pen, 0.7, and the
        // radius shrinks by the same. The outer side of the dashes then lies on the inset
        // rectangle with the card's radius.
        const double half = width / 2;
        painter.drawPath(roundedPath(shape.adjusted(half, half, -half, -half), rawValue(AppRadius::card) - half));
    }
};

LibraryListView::LibraryListView(Send send, ProjectsSend projectsSend, QWidget* parent)
    : QWidget(parent), send_(std::move(send)), projectsSend_(std::move(projectsSend))
{
    setObjectName(QStringLiteral("libraryList"));
    setAcceptDrops(true);
    auto* stack = vStack(AppSpacing::xxxs, this);
    stack->setSpacing(0);

    auto* block = new QWidget;
    block->setObjectName(QStringLiteral("libraryHeaderBlock"));
    headerBlock_ = vStack(AppSpacing::sm, block);
    headerBlock_->setContentsMargins(int(rawValue(AppSpacing::md)), int(rawValue(AppSpacing::lg)),
                                     int(rawValue(AppSpacing::md)), int(rawValue(AppSpacing::md)));
    headerView_ = new LibraryHeaderView(send_, projectsSend_);
    headerBlock_->addWidget(headerView_);
    stack->addWidget(block);

    stack->addWidget(new Hairline(false));

    recordings_ = new LibraryRecordingsView(send_);
    // Called while a row menu is being filled, so the submenu starts with the saving state of that
    // moment. The submenu is a child of the menu and dies with it; moveMenu_ is a QPointer and
    // then turns null by itself.
    recordings_->setProjectMenuSlot(
        [this](QMenu& menu, const EntryViewModel& entry, const std::vector<ProjectRowViewModel>& projects) {
            auto* move = new RecordingProjectMenu(entry, projects, projects_.isSaving, projectsSend_, &menu);
            menu.addMenu(move);
            moveMenu_ = move;
        });
    stack->addWidget(recordings_, 1);

    // Not part of the stack: it lies over the whole list, and resizeEvent gives it its size.
    outline_ = new Outline(this);
}

// The search field and the grouping choice are hidden in most panels: a new panel does not build them until
// they are first shown.
void LibraryListView::makeSearchField()
{
    // Takes its first text from header_, so setHeaderState must store the new state before
    // showHeaderBlock can end up here. Inserted right after the header, the field stays above the
    // grouping choice whichever of the two was built first.
    search_ = new SearchFieldView([this](const QString& text) { send_({LibraryListAction::SearchChanged{text}}); });
    search_->setText(header_.search);
    headerBlock_->insertWidget(headerBlock_->indexOf(headerView_) + 1, search_);
}

void LibraryListView::makeGroupingChoice()
{
    grouping_ = new SegmentedPill<LibraryGrouping>(
        {LibraryGrouping::byDate, LibraryGrouping::byProject}, list_.grouping, AppControlHeight::small,
        [](const LibraryGrouping& grouping) {
            return grouping == LibraryGrouping::byDate ? LibraryStrings::Grouping::byDate
                                                       : LibraryStrings::Grouping::byProject;
        },
        [this](const LibraryGrouping& grouping) { send_({LibraryListAction::GroupingChanged{grouping}}); });
    grouping_->setObjectName(QStringLiteral("groupingChoice"));
    headerBlock_->addWidget(grouping_);
}

void LibraryListView::setList(const LibraryViewModel& list)
{
    // Stored first: showHeaderBlock below reads list_ to decide what shows.
    list_ = list;
    headerView_->setList(list_);
    if (grouping_) grouping_->setSelection(list_.grouping);
    recordings_->setList(list_);
    showHeaderBlock();
}

void LibraryListView::setHeaderState(const LibraryHeaderState& state)
{
    // This and the next line compare with the old state, so they must run before header_ is
    // overwritten.
    const bool opened = state.isSearchOpen && !header_.isSearchOpen;
    const bool searchChanged = state.search != header_.search;
    header_ = state;
    headerView_->setState(state);
    if (search_) search_->setText(state.search);
    showHeaderBlock();
    // Results read from their top, their first heading in view, wherever the list stood before.
    if (searchChanged) recordings_->scrollToTop();
    // Opened by its button, the field takes the keys at once: the first letters typed are the search.
    if (opened && showsSearchField()) search_->field()->setFocus(Qt::OtherFocusReason);
}

void LibraryListView::setRowStates(const LibraryRowStates& states)
{
    recordings_->setRowStates(states);
}

void LibraryListView::setProjectsState(const ProjectsViewState& state)
{
    projects_ = state;
    headerView_->setProjectsState(state);
    // A submenu that is already open learns of the change too; later ones read projects_ when they
    // are made.
    if (moveMenu_) moveMenu_->setSaving(state.isSaving);
}

void LibraryListView::showHeaderBlock()
{
    // Building comes before setting visibility. Once built, a field or choice is only hidden,
    // never deleted, so it is there again when the state asks for it.
    if (!search_ && showsSearchField()) makeSearchField();
    if (search_) search_->setVisible(showsSearchField());
    if (!grouping_ && list_.showsGroupingToggle) makeGroupingChoice();
    if (grouping_) grouping_->setVisible(list_.showsGroupingToggle);
}

void LibraryListView::setTargeted(bool targeted)
{
    // dragMoveEvent calls this for each move, so an unchanged state returns early.
    if (targeted == isTargeted_) return;
    isTargeted_ = targeted;
    outline_->setVisible(targeted);
    // Raised so that no sibling covers the dashes.
    if (targeted) outline_->raise();
}

void LibraryListView::dragEnterEvent(QDragEnterEvent* event)
{
    // An ignored drag is offered to the parent widgets instead.
    if (DroppedFiles::dragged(event->mimeData()).empty()) return event->ignore();
    event->acceptProposedAction();
    setTargeted(true);
}

void LibraryListView::dragMoveEvent(QDragMoveEvent* event)
{
    if (DroppedFiles::dragged(event->mimeData()).empty()) return event->ignore();
    event->acceptProposedAction();
    setTargeted(true);
}

void LibraryListView::dragLeaveEvent(QDragLeaveEvent*)
{
    setTargeted(false);
}

void LibraryListView::dropEvent(QDropEvent* event)
{
    // A drop is not followed by a leave event, so the outline has to go here.
    setTargeted(false);
    // Accepted at once; the files are sent when gathered, once per drop.
    event->acceptProposedAction();
    // The files may be ready only after this view is gone; the guarded pointer is then null and
    // the result is dropped.
    QPointer<LibraryListView> self(this);
    DroppedFiles::files({}, event->mimeData(), [self](std::vector<QUrl> urls) {
        if (self) self->send_({LibraryListAction::FilesDropped{std::move(urls)}});
    });
}

void LibraryListView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    outline_->setGeometry(rect());
}

} // namespace LibraryFeature
