#pragma once

#include <LibraryFeature/UI/List/LibraryListAction.h>
#include <LibraryFeature/UI/List/LibraryViewModel.h>
#include <LibraryFeature/UI/Projects/ProjectsViewAction.h>
#include <LibraryFeature/UI/Projects/RecordingProjectMenu.h>

#include <DesignKit/SegmentedPill.h>

#include <QPointer>
#include <QWidget>

#include <functional>

class QVBoxLayout;

namespace LibraryFeature {

class LibraryHeaderView;
class LibraryRecordingsView;
class SearchFieldView;

// The list of the panel: the header block (header, the search field while the search is on, the grouping
// choice), a hairline and the recordings. It takes files dropped anywhere on it and outlines itself while a
// drag of files hovers over it; other drags neither outline nor drop here.
class LibraryListView : public QWidget {
public:
    using Send = std::function<void(const LibraryListAction&)>;
    using ProjectsSend = std::function<void(const ProjectsViewAction&)>;

    LibraryListView(Send send, ProjectsSend projectsSend, QWidget* parent = nullptr);

    void setList(const LibraryViewModel& list);
    void setHeaderState(const LibraryHeaderState& state);
    void setRowStates(const LibraryRowStates& states);
    void setProjectsState(const ProjectsViewState& state);

    const LibraryViewModel& list() const { return list_; }
    // The field shows when the list offers search and the search is open or holds a text.
    bool showsSearchField() const { return list_.showsSearch && header_.isSearchActive(); }
    bool isTargeted() const { return isTargeted_; }

    LibraryHeaderView* header() const { return headerView_; }
    // Null while hidden.
    SearchFieldView* searchField() const { return showsSearchField() ? search_ : nullptr; }
    DesignKit::SegmentedPill<LibraryGrouping>* groupingChoice() const
    {
        return list_.showsGroupingToggle ? grouping_ : nullptr;
    }
    LibraryRecordingsView* recordings() const { return recordings_; }
    QWidget* outline() const { return outline_; }
    // The "Move to Project" submenu of the row menu open now, if any.
    RecordingProjectMenu* moveMenu() const { return moveMenu_; }

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    class Outline;
    void setTargeted(bool targeted);
    void showHeaderBlock();
    void makeSearchField();
    void makeGroupingChoice();

    Send send_;
    ProjectsSend projectsSend_;
    LibraryViewModel list_;
    LibraryHeaderState header_;
    ProjectsViewState projects_;
    bool isTargeted_ = false;
    LibraryHeaderView* headerView_;
    QVBoxLayout* headerBlock_;
    // Made when first shown.
    SearchFieldView* search_ = nullptr;
    DesignKit::SegmentedPill<LibraryGrouping>* grouping_ = nullptr;
    LibraryRecordingsView* recordings_;
    QWidget* outline_;
    QPointer<RecordingProjectMenu> moveMenu_;
};

} // namespace LibraryFeature
