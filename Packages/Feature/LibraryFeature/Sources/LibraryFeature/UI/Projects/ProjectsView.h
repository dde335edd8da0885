#pragma once

#include <LibraryFeature/UI/Projects/ProjectsViewAction.h>
#include <LibraryFeature/UI/Projects/ProjectsViewModel.h>

#include <QAbstractButton>
#include <QMenu>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <vector>

class QScrollArea;
class QVBoxLayout;

namespace DesignKit {
class ContentUnavailableView;
}

namespace LibraryFeature {

class ProjectEditorView;

// The project actions of a project's row: "Rename Project…" with the row's title as the starting name, and
// "Remove Project…".
void addProjectActions(QMenu& menu, const ProjectRowViewModel& row,
                       const std::function<void(const ProjectsViewAction&)>& send);

// One line of the popover: the scope button (symbol, title, count) and, on a project's row, the ellipsis menu
// with the project actions, which the row's context menu also offers. The selected row is raised, in ink, its
// title semibold.
class ProjectNavigationRow : public QWidget {
public:
    using Send = std::function<void(const ProjectsViewAction&)>;

    ProjectNavigationRow(const ProjectRowViewModel& row, Send send, QWidget* parent = nullptr);

    const ProjectRowViewModel& row() const { return row_; }
    void setRow(const ProjectRowViewModel& row);
    void setSelected(bool selected);
    bool isSelected() const { return selected_; }

    QAbstractButton* scopeButton() const { return button_; }
    // Null on the rows of all recordings and the unassigned ones.
    QAbstractButton* actionsButton() const { return actions_; }
    // The menu opened last (by the ellipsis or the context menu), while it is open.
    QMenu* openMenu() const { return menu_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    class ScopeButton;
    void showActions(QPoint globalPos);

    ProjectRowViewModel row_;
    Send send_;
    bool selected_ = false;
    QAbstractButton* button_;
    QAbstractButton* actions_ = nullptr;
    QPointer<QMenu> menu_;
};

// The projects popover's content, 228 points wide: the rows of all recordings and the unassigned ones, the
// "Projects" heading with "New Project", the project rows (scrolling in 128 points from 6 projects on), and at
// the foot the editor, else the failure panel for the screen's error, else for the projects that could not be
// read. It keeps nothing but what it is given and sends one action per user event.
class ProjectsView : public QWidget {
public:
    using Send = std::function<void(const ProjectsViewAction&)>;

    explicit ProjectsView(Send send, QWidget* parent = nullptr);

    void setList(const ProjectsViewModel& list);
    void setState(const ProjectsViewState& state);
    const ProjectsViewModel& list() const { return list_; }
    const ProjectsViewState& state() const { return state_; }

    ProjectNavigationRow* allRow() const { return all_; }
    ProjectNavigationRow* unassignedRow() const { return unassigned_; }
    const std::vector<ProjectNavigationRow*>& projectRows() const { return rows_; }
    QWidget* header() const { return header_; }
    QAbstractButton* newButton() const { return new_; }
    // Present from 6 projects on.
    QScrollArea* scroller() const { return scroller_; }
    ProjectEditorView* editorView() const { return editor_; }
    DesignKit::ContentUnavailableView* failurePanel() const { return failure_; }

    static constexpr int contentWidth = 228;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

private:
    void rebuildRows();
    void showState();
    void showFoot();

    Send send_;
    ProjectsViewModel list_;
    ProjectsViewState state_;
    QVBoxLayout* stack_;
    ProjectNavigationRow* all_;
    ProjectNavigationRow* unassigned_;
    QWidget* header_;
    QAbstractButton* new_;
    QWidget* rowsHolder_ = nullptr;
    QScrollArea* scroller_ = nullptr;
    std::vector<ProjectNavigationRow*> rows_;
    QWidget* foot_;
    QVBoxLayout* footStack_;
    ProjectEditorView* editor_ = nullptr;
    DesignKit::ContentUnavailableView* failure_ = nullptr;
    std::optional<QString> failureMessage_;
};

} // namespace LibraryFeature
