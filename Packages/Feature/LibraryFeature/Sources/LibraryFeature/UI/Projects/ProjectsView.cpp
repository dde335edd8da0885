/*
 * Shows the library scopes with their counts, plus an editor or failure panel at the foot, and
 * turns clicks and menu choices into actions for a send callback; nothing here changes the
 * selection or the catalog itself. New data enters through setList and setState, which ignore
 * equal values, store the others and end in showState; that marks and enables the rows and lets
 * showFoot settle the foot. The two fixed rows are updated in place, while project rows are built
 * anew when their models differ, so pointers to them last only until such a change. The foot has
 * to be in the stack before rows are rebuilt, because they are inserted in front of it.
 */
#include "LibraryFeature/UI/Projects/ProjectsView.h"

#include "LibraryFeature/UI/LibraryStrings.h"
#include "LibraryFeature/UI/List/RecordingRowView.h"
#include "LibraryFeature/UI/Projects/ProjectEditorView.h"

#include <DesignKit/AppColor.h>
#include <DesignKit/AppRadius.h>
#include <DesignKit/AppSpacing.h>
#include <DesignKit/AppTextStyle.h>
#include <DesignKit/EmptyState.h>
#include <DesignKit/KitLabel.h>
#include <DesignKit/Painting.h>
#include <DesignKit/Stacks.h>
#include <DesignKit/Symbols.h>
#include <DesignKit/TextPainting.h>

#include <QContextMenuEvent>
#include <QFontMetricsF>
#include <QMenu>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <cmath>

namespace LibraryFeature {

using namespace DesignKit;
namespace Texts = LibraryStrings::ProjectsView;

namespace {

constexpr double projectsViewInset = 8;          // AppSpacing.md
constexpr double symbolWidth = 16;
constexpr double faceSpacing = 8;
constexpr double countGap = 4;        // the least room between title and count
constexpr double besideMenu = 24;     // the menu's 22 points and the row's spacing of 2
constexpr int rowHeight = 24;
// With 2 points between rows, five rows need 5 * 24 + 4 * 2 = 128 points, exactly scrollHeight,
// while six need 6 * 24 + 5 * 2 = 154 and have to scroll. A new row height or spacing changes both
// this number and the next.
constexpr int scrollingFrom = 6;
constexpr int scrollHeight = 128;

QFont projectsViewCountFont()
{
    QFont font = textStyle(AppTextStyle::small);
    font.setStyleHint(QFont::Monospace);
    return font;
}

// A button that draws only what it is given to draw.
class FaceButton : public QAbstractButton {
public:
    using QAbstractButton::QAbstractButton;
    // Called on every paint with the button's full rectangle; while it is empty the button stays
    // blank.
    std::function<void(QPainter&, const QRectF&)> face;
    // Set by the creator, which also fixes the widget to this size.
    QSize hint;

    QSize sizeHint() const override { return hint; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        if (face) face(painter, QRectF(rect()));
    }
    bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }
};

// The button has no parent yet; the layout it is added to gives it one and with it an owner.
QAbstractButton* newProjectButton()
{
    auto* button = new FaceButton;
    button->setObjectName(QStringLiteral("newProject"));
    button->setToolTip(LibraryStrings::Projects::newProject);
    button->setAccessibleName(LibraryStrings::Projects::newProject);
    const QFont font = textStyle(AppTextStyle::detail);
    const double textWidth = QFontMetricsF(font).horizontalAdvance(LibraryStrings::Projects::newProject);
    const double padding = rawValue(AppSpacing::sm);
    // Padding on both sides, the 11-point symbol, a gap of 4 and the text, rounded up so the text
    // is not clipped: padding 6 and text 60.2 would give 12 + 15 + 60.2 = 87.2, so 88.
    button->hint = QSize(int(std::ceil(padding * 2 + 11 + 4 + textWidth)), 22);
    button->setFixedSize(button->hint);
    button->face = [font, padding](QPainter& painter, const QRectF& rect) {
        fillRounded(painter, rect, rawValue(AppRadius::field), AppColor::raised());
        const QRectF symbol(rect.left() + padding, rect.top(), 11, rect.height());
        Symbols::paint(painter, symbol, QStringLiteral("folder.badge.plus"), 11, AppColor::ink());
        painter.setFont(font);
        painter.setPen(AppColor::ink());
        // The 15 is the symbol's 11 plus the gap of 4 and must stay in step with the width
        // reckoned above.
        painter.drawText(rect.adjusted(padding + 15, 0, -padding, 0), Qt::AlignVCenter | Qt::AlignLeft,
                         LibraryStrings::Projects::newProject);
    };
    return button;
}

} // namespace

void addProjectActions(QMenu& menu, const ProjectRowViewModel& row,
                       const std::function<void(const ProjectsViewAction&)>& send)
{
    if (!row.projectID) return;
    // The handlers capture copies, not the row, because the row's model can be replaced while the
    // menu is open.
    const auto id = *row.projectID;
    const QString name = row.title;
    menu.addAction(Texts::renameItem, &menu, [send, id, name] { send({ProjectsViewAction::RenameTapped{id, name}}); });
    menu.addAction(Texts::removeItem, &menu, [send, id] { send({ProjectsViewAction::RemoveTapped{id}}); });
}

// The face of a row: symbol, title on one line, and the count at the trailing end.
class ProjectNavigationRow::ScopeButton : public QAbstractButton {
public:
    // The row is the button's parent and so outlives it, which keeps the reference valid. Painting
    // reads the row's current model and selection through it, so the button holds no copy that
    // could go stale.
    explicit ScopeButton(ProjectNavigationRow& row) : QAbstractButton(&row), row_(row)
    {
        setObjectName(QStringLiteral("scopeRowButton"));
        // Checked marks the selected row for assistive tools; a click never toggles it.
        setCheckable(true);
        setMinimumHeight(rowHeight);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }

    QSize sizeHint() const override { return {ProjectsView::contentWidth, rowHeight}; }

protected:
    // A checkable button would otherwise flip its mark on a click. Left empty, the mark follows
    // setSelected alone, and so the state that comes back.
    void nextCheckState() override {}
    bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }
    void paintEvent(QPaintEvent*) override
    {
        const auto& model = row_.row_;
        const bool selected = row_.selected_;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        const QColor tone = selected ? AppColor::ink() : AppColor::secondary();
        // A row without a project has no ellipsis button, so it leaves that room free and the
        // counts line up: at 228 points its face ends at 228 - 8 - 24 = 196, and a project row's
        // button, 204 wide beside the menu, ends its face at 204 - 8 = 196 too.
        const QRectF face = QRectF(rect()).adjusted(projectsViewInset, 0, -(projectsViewInset + (model.projectID ? 0 : besideMenu)), 0);
        Symbols::paint(painter, QRectF(face.left(), face.top(), symbolWidth, face.height()), model.symbol, 11, tone);

        const QFont counting = projectsViewCountFont();
        const double countWidth = QFontMetricsF(counting).horizontalAdvance(model.count);
        painter.setFont(counting);
        painter.setPen(AppColor::secondary());
        painter.drawText(face, Qt::AlignVCenter | Qt::AlignRight, model.count);

        const QFont title = textStyle(AppTextStyle::body, selected ? std::optional(QFont::DemiBold) : std::nullopt);
        const double titleLeft = face.left() + symbolWidth + faceSpacing;
        // The larger gap wins, here 8. With the face from 8 to 196 and a count 14 wide, the title
        // runs from 8 + 16 + 8 = 32 to 196 - 14 - 8 = 174, so 142 points are left before it is
        // elided.
        const double titleRight = face.right() - countWidth - std::max(countGap, faceSpacing);
        // A very wide count or a narrow button could make the difference negative; the title then
        // gets no width.
        const QRectF titleRect(titleLeft, face.top(), std::max(0.0, titleRight - titleLeft), face.height());
        painter.setFont(title);
        painter.setPen(tone);
        painter.drawText(titleRect, Qt::AlignVCenter | Qt::AlignLeft,
                         QFontMetricsF(title).elidedText(model.title, Qt::ElideRight, titleRect.width()));
    }

private:
    ProjectNavigationRow& row_;
};

ProjectNavigationRow::ProjectNavigationRow(const ProjectRowViewModel& row, Send send, QWidget* parent)
    : QWidget(parent), row_(row), send_(std::move(send))
{
    // A row never takes more than its height, whatever room the popover has.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto* stack = hStack(AppSpacing::xxxs, this);
    button_ = new ScopeButton(*this);
    stack->addWidget(button_, 1);
    // The scope is read at the click, so a row updated by setRow sends its new scope.
    connect(button_, &QAbstractButton::clicked, this,
            [this] { send_({ProjectsViewAction::ScopeTapped{row_.scope}}); });
    // Decided once, at construction: setRow neither adds nor removes the ellipsis button, so a row
    // must keep being either a project's row or not.
    if (row_.projectID) {
        auto* actions = new FaceButton(this);
        actions->setObjectName(QStringLiteral("projectActions"));
        actions->setAccessibleName(Texts::actions);
        actions->setToolTip(Texts::actions);
        actions->hint = QSize(22, 22);
        actions->setFixedSize(actions->hint);
        actions->face = [](QPainter& painter, const QRectF& rect) {
            Symbols::paint(painter, rect, QStringLiteral("ellipsis"), 11, AppColor::secondary());
        };
        connect(actions, &QAbstractButton::clicked, this,
                [this, actions] { showActions(actions->mapToGlobal(QPoint(0, actions->height()))); });
        stack->addWidget(actions, 0, Qt::AlignVCenter);
        actions_ = actions;
    }
    setRow(row);
}

void ProjectNavigationRow::setRow(const ProjectRowViewModel& row)
{
    row_ = row;
    button_->setToolTip(plainToolTip(row_.title));
    button_->setAccessibleName(row_.title);
    // The row and its button paint separately and both depend on the model, so both are asked to
    // repaint.
    update();
    button_->update();
}

void ProjectNavigationRow::setSelected(bool selected)
{
    // Both the flag and the button's check mark start out false and change together below, so an
    // equal value leaves nothing to do.
    if (selected == selected_) return;
    selected_ = selected;
    button_->setChecked(selected);
    update();
    button_->update();
}

// The raised ground belongs to the row and not to the scope button, so it also lies behind the
// ellipsis.
void ProjectNavigationRow::paintEvent(QPaintEvent*)
{
    if (!selected_) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    fillRounded(painter, rect(), rawValue(AppRadius::field), AppColor::raised());
}

void ProjectNavigationRow::contextMenuEvent(QContextMenuEvent* event)
{
    // The rows of all recordings and the unassigned ones have no actions, so no menu opens on them.
    if (!row_.projectID) return event->ignore();
    event->accept();
    showActions(event->globalPos());
}

void ProjectNavigationRow::showActions(QPoint globalPos)
{
    // The pointer clears itself when a closed menu is deleted, so it is either null or a menu that
    // still exists.
    if (menu_) menu_->close();
    auto* menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->setObjectName(QStringLiteral("projectActionsMenu"));
    addProjectActions(*menu, row_, send_);
    menu_ = menu;
    // Returns at once instead of waiting for a choice, which is why the menu lives on the heap and
    // deletes itself on closing. As a child of the row it also goes when the row does.
    menu->popup(globalPos);
}

ProjectsView::ProjectsView(Send send, QWidget* parent) : QWidget(parent), send_(std::move(send))
{
    setObjectName(QStringLiteral("projectsView"));
    setFixedWidth(contentWidth);
    stack_ = vStack(AppSpacing::xxxs, this);

    // The list is still empty here, so both rows start blank and without a project until setList
    // fills them.
    all_ = new ProjectNavigationRow(list_.all, send_);
    all_->setObjectName(QStringLiteral("allRecordingsRow"));
    unassigned_ = new ProjectNavigationRow(list_.unassigned, send_);
    unassigned_->setObjectName(QStringLiteral("unassignedRow"));
    stack_->addWidget(all_);
    stack_->addWidget(unassigned_);

    header_ = new QWidget;
    header_->setObjectName(QStringLiteral("projectsHeader"));
    header_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto* heading = hStack(AppSpacing::sm, header_);
    heading->setContentsMargins(int(rawValue(AppSpacing::md)), int(rawValue(AppSpacing::sm)),
                                int(rawValue(AppSpacing::xs)), 0);
    heading->addWidget(new KitLabel(Texts::heading, AppTextStyle::label, AppColor::secondary()));
    heading->addStretch(1);
    new_ = newProjectButton();
    heading->addWidget(new_);
    connect(new_, &QAbstractButton::clicked, this, [this] { send_({ProjectsViewAction::NewTapped{}}); });
    stack_->addWidget(header_);

    foot_ = new QWidget;
    // The editor and the failure panel are never cut short: their height is the least they get.
    foot_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
    footStack_ = new QVBoxLayout(foot_);
    footStack_->setContentsMargins(0, 0, 0, 0);
    footStack_->setSpacing(0);
    stack_->addWidget(foot_);
    foot_->hide();
    rebuildRows();
    showState();
}

void ProjectsView::setList(const ProjectsViewModel& list)
{
    if (list == list_) return;
    // Compared before the old list is overwritten on the next line.
    const bool rowsChanged = list.projects != list_.projects;
    list_ = list;
    all_->setRow(list_.all);
    unassigned_->setRow(list_.unassigned);
    if (rowsChanged) rebuildRows();
    // Needed after a rebuild as well: new rows start unselected and enabled, whatever the state
    // says.
    showState();
}

void ProjectsView::setState(const ProjectsViewState& state)
{
    if (state == state_) return;
    state_ = state;
    showState();
}

void ProjectsView::rebuildRows()
{
    // Once there is a scroller it owns the holder, so only the outer widget is taken out and
    // deleted. Deletion is deferred, because a row's own click may have led here and its handler
    // must be able to finish.
    if (rowsHolder_) {
        stack_->removeWidget(scroller_ ? static_cast<QWidget*>(scroller_) : rowsHolder_);
        (scroller_ ? static_cast<QWidget*>(scroller_) : rowsHolder_)->deleteLater();
    }
    rows_.clear();
    rowsHolder_ = nullptr;
    scroller_ = nullptr;
    // Without projects there is neither holder nor scroller, and both pointers stay null.
    if (list_.projects.empty()) return;

    rowsHolder_ = new QWidget;
    rowsHolder_->setObjectName(QStringLiteral("projectRows"));
    auto* rows = vStack(AppSpacing::xxxs, rowsHolder_);
    for (const auto& row : list_.projects) {
        auto* view = new ProjectNavigationRow(row, send_);
        rows->addWidget(view);
        rows_.push_back(view);
    }
    QWidget* placed = rowsHolder_;
    if (int(list_.projects.size()) >= scrollingFrom) {
        rows->addStretch(1);
        scroller_ = new QScrollArea;
        scroller_->setObjectName(QStringLiteral("projectRowsScroller"));
        scroller_->setFrameShape(QFrame::NoFrame);
        scroller_->setWidgetResizable(true);
        scroller_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        scroller_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        scroller_->setFixedHeight(scrollHeight);
        scroller_->viewport()->setAutoFillBackground(false);
        rowsHolder_->setAutoFillBackground(false);
        // Hands the holder to the scroll area, which from now on owns it and the rows inside.
        scroller_->setWidget(rowsHolder_);
        placed = scroller_;
    }
    // Right in front of the foot: after the two fixed rows and the header the foot is at index 3,
    // so the rows take 3 and the foot moves to 4.
    stack_->insertWidget(stack_->indexOf(foot_), placed);
}

void ProjectsView::showState()
{
    // The foot is not disabled here; the editor is told of the saving through its own setState.
    const bool enabled = !state_.isSaving;
    all_->setSelected(state_.selection == list_.all.scope);
    unassigned_->setSelected(state_.selection == list_.unassigned.scope);
    all_->setEnabled(enabled);
    unassigned_->setEnabled(enabled);
    header_->setEnabled(enabled);
    for (auto* row : rows_) {
        row->setSelected(state_.selection == row->row().scope);
        row->setEnabled(enabled);
    }
    showFoot();
    // The foot and the rows may have changed the height, so the surrounding layout has to ask for
    // the size hint again.
    updateGeometry();
}

void ProjectsView::showFoot()
{
    // The editor, else the screen's error, else the projects that could not be read, else nothing.
    if (editor_ && (!state_.editor || !(editor_->editor().operation == state_.editor->operation))) {
        // Another operation gets a view of its own, so its field takes the focus afresh.
        footStack_->removeWidget(editor_);
        // Hidden now, since the deferred deletion would leave it on screen a little longer.
        editor_->hide();
        editor_->deleteLater();
        editor_ = nullptr;
    }
    std::optional<QString> failure;
    // An open editor shows the error itself, so there is no panel beside it. Without one, a state
    // error "A" hides an unavailable message "B", and "B" comes up once the error is reset.
    if (!state_.editor) failure = state_.error ? state_.error : list_.unavailableMessage;
    // The text is given to the panel when it is made, so a changed message needs a new panel,
    // while an equal one keeps the old.
    if (failure_ && failure != failureMessage_) {
        footStack_->removeWidget(failure_);
        failure_->deleteLater();
        failure_ = nullptr;
    }
    failureMessage_ = failure;

    if (state_.editor && !editor_) {
        editor_ = new ProjectEditorView(*state_.editor, send_);
        editor_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
        footStack_->setContentsMargins(0, int(rawValue(AppSpacing::xs)), 0, 0);
        footStack_->addWidget(editor_);
    }
    // Reached for a kept editor as well as a new one, so name, error and saving state always
    // follow the state.
    if (editor_) editor_->setState(state_.name, state_.error, state_.isSaving);
    if (failure && !failure_) {
        failure_ = ContentUnavailableView::failure(Texts::heading, *failure);
        footStack_->setContentsMargins(0, 0, 0, 0);
        footStack_->addWidget(failure_);
    }
    foot_->setVisible(editor_ || failure_);
    // A widget added to a foot already on screen is not shown by the layout at once. If the foot
    // is itself off screen, the editor appears together with it.
    if (editor_ && !editor_->isVisible() && foot_->isVisible()) editor_->show();
}

int ProjectsView::heightForWidth(int width) const
{
    // The layout answers with a negative number when nothing in it depends on the width; its plain
    // size hint then gives the height.
    const int height = layout()->totalHeightForWidth(width);
    return height >= 0 ? height : layout()->totalSizeHint().height();
}

QSize ProjectsView::sizeHint() const
{
    return {contentWidth, heightForWidth(contentWidth)};
}

} // namespace LibraryFeature
