#pragma once

#include <LibraryFeature/UI/LibraryReducer.h>
#include <LibraryFeature/UI/List/LibraryListAction.h>
#include <LibraryFeature/UI/List/LibraryViewModel.h>
#include <LibraryFeature/UI/Projects/ProjectsViewAction.h>
#include <LibraryFeature/UI/TrashNotice/TrashNoticeView.h>

#include <StoreKit/Store.h>

#include <QWidget>

#include <optional>

class QVBoxLayout;

namespace DesignKit {
class DotProgressView;
class Hairline;
} // namespace DesignKit

namespace LibraryFeature {

class CloudCopiesFootView;
class LibraryListView;

// The library panel's root view over the panel's store: the dot progress indicator until the first list, then
// the list; the trash notice; and, while the list has one, a hairline and the copies foot. It tells the store
// each time it comes on screen.
class LibraryView : public QWidget {
    Q_OBJECT
public:
    using ViewStore = StoreKit::ScopedStore<LibraryReducer::State, LibraryReducer::Action>;

    explicit LibraryView(ViewStore store, QWidget* parent = nullptr);

    // The panel's action for what a list view sends; the projects screen's for a drop on a project group.
    static LibraryReducer::Action action(const LibraryListAction& sent);

    const ViewStore& store() const { return store_; }

    // What the panel's state shows; the store's changes come in through these.
    void setList(const std::optional<LibraryViewModel>& list);
    void setHeaderState(const LibraryHeaderState& state);
    void setRowStates(const LibraryRowStates& states);
    void setProjectsState(const ProjectsViewState& state);

    // Null once the list is shown.
    DesignKit::DotProgressView* progress() const { return progress_; }
    // Null until the first list.
    LibraryListView* listView() const { return list_; }
    TrashNoticeView* trashNotice() const { return notice_; }
    // Shown only while the list has a foot.
    DesignKit::Hairline* footHairline() const { return footLine_; }
    CloudCopiesFootView* foot() const { return foot_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void send(const LibraryListAction& action);
    void sendProjects(const ProjectsViewAction& action);

    ViewStore store_;
    QVBoxLayout* stack_;
    QWidget* progressHolder_;
    DesignKit::DotProgressView* progress_;
    LibraryListView* list_ = nullptr;
    TrashNoticeView* notice_;
    DesignKit::Hairline* footLine_;
    CloudCopiesFootView* foot_;
    LibraryHeaderState header_;
    LibraryRowStates rows_;
    ProjectsViewState projects_;
};

} // namespace LibraryFeature
