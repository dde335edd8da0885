/*
 * Shows the library panel as a column: a progress indicator that gives way to the list view when
 * the first list arrives, then the trash notice, then a foot about cloud copies. State comes down
 * through store observers, each watching one part of it and calling the matching setter. The
 * setters keep a copy of header, row and project state, because the list view may not exist yet
 * and is given these copies when it is made. Actions of the list view and the foot go up through
 * `send` or `sendProjects` into the store.
 */
#include "LibraryFeature/UI/LibraryView.h"

#include "LibraryFeature/UI/List/CopyMarkView.h"
#include "LibraryFeature/UI/List/LibraryListView.h"
#include "LibraryFeature/UI/List/LibraryRecordingsView.h"

#include <DesignKit/AppColor.h>
#include <DesignKit/AppSpacing.h>
#include <DesignKit/DotProgressView.h>
#include <DesignKit/Hairline.h>

#include <QVBoxLayout>

namespace LibraryFeature {

using namespace DesignKit;

// The widgets are built first, then filled from the present state, and only then are the observers
// attached, so a setter never meets a foot or a layout that is not there yet.
LibraryView::LibraryView(ViewStore store, QWidget* parent) : QWidget(parent), store_(std::move(store))
{
    setObjectName("libraryView");
    // Opaque on the canvas colour: a row's repaint then stops here instead of repainting the window's dotted
    // ground beneath the panel.
    setAutoFillBackground(true);
    QPalette ground = palette();
    // Only the Window role is changed, the one that the automatic background fill paints with.
    ground.setColor(QPalette::Window, AppColor::canvas());
    setPalette(ground);
    stack_ = new QVBoxLayout(this);
    stack_->setContentsMargins(0, 0, 0, 0);
    stack_->setSpacing(0);

    // Until the first list: the indicator at the top-leading corner of the whole space.
    progressHolder_ = new QWidget;
    auto* holder = new QVBoxLayout(progressHolder_);
    const int across = int(rawValue(AppSpacing::md));
    const int down = int(rawValue(AppSpacing::xl));
    holder->setContentsMargins(across, down, across, down);
    progress_ = new DotProgressView(std::nullopt, {}, {}, progressHolder_);
    progress_->setObjectName("libraryProgress");
    holder->addWidget(progress_, 0, Qt::AlignTop | Qt::AlignLeft);
    holder->addStretch(1);
    // The stretch of 1 gives the placeholder all the spare height and keeps the notice and the
    // foot at the bottom.
    stack_->addWidget(progressHolder_, 1);

    notice_ = new TrashNoticeView(store_.scope<TrashNoticeReducer::Action>(&LibraryReducer::State::trashNotice));
    stack_->addWidget(notice_);
    footLine_ = new Hairline(false);
    footLine_->setObjectName("libraryFootHairline");
    // Hidden until a list with a foot arrives; `setList` shows and hides the line and the foot
    // together.
    footLine_->hide();
    stack_->addWidget(footLine_);
    foot_ = new CloudCopiesFootView([this](const LibraryListAction& action) { send(action); });
    foot_->setObjectName("libraryFoot");
    foot_->hide();
    stack_->addWidget(foot_);

    // Each part follows its own fields of the state, so a keystroke in the search redraws the header only
    // until the narrowed list arrives.
    using State = LibraryReducer::State;
    const auto headerOf = [](const State& state) {
        return LibraryHeaderState{state.isSearchOpen, state.search, state.isScopePopoverOpen};
    };
    // The rename text is among these fields, so typing a name updates the row states without
    // handing over the list again.
    const auto rowsOf = [](const State& state) {
        return LibraryRowStates{state.marked, state.carried, state.renaming, state.typedName};
    };
    // A list is told by its identity: comparing two lists of thousands of rows by value would cost the GUI
    // thread more than drawing the new one.
    struct ListIdentity {
        std::optional<LibraryViewModel> list;
        bool operator==(const ListIdentity& other) const
        {
            // Two missing lists are equal, and a missing one differs from a present one, which is
            // how the first list gets noticed. The first test also guarantees that `other.list`
            // holds a value when it is dereferenced.
            return list.has_value() == other.list.has_value() && (!list || list->isSameList(*other.list));
        }
    };
    const auto listOf = [](const State& state) { return ListIdentity{state.list}; };
    // The written return type matters: without it the lambda would return a copy of the whole
    // projects state on each call.
    const auto projectsOf = [](const State& state) -> const ProjectsViewState& { return state.projects; };
    // Header, rows and projects come before the list, since `setList` may create the list view at
    // once and hands it the copies these three calls store.
    setHeaderState(headerOf(store_.state()));
    setRowStates(rowsOf(store_.state()));
    setProjectsState(projectsOf(store_.state()));
    setList(store_.state().list);
    store_.observe(this, headerOf, [this](const LibraryHeaderState& state) { setHeaderState(state); });
    store_.observe(this, rowsOf, [this](const LibraryRowStates& states) { setRowStates(states); });
    store_.observe(this, projectsOf, [this](const ProjectsViewState& state) { setProjectsState(state); });
    store_.observe(this, listOf, [this](const ListIdentity& identity) { setList(identity.list); });
}

// The list view is created once, on the first list, and stays. Without a list before that, the
// placeholder remains; without one afterwards, the rows stay as they were and only the foot is
// hidden.
void LibraryView::setList(const std::optional<LibraryViewModel>& list)
{
    if (list && !list_) {
        list_ = new LibraryListView([this](const LibraryListAction& action) { send(action); },
                                    [this](const ProjectsViewAction& action) { sendProjects(action); });
        // Changes that came in before the list view existed were only stored, so they are handed
        // over now, ahead of the rows.
        list_->setHeaderState(header_);
        list_->setRowStates(rows_);
        list_->setProjectsState(projects_);
        // Set before the first rows go in, so that their first report of what is in sight has
        // somewhere to go. It is sent to the store directly, as it is no `LibraryListAction`.
        list_->recordings()->setSightSink([this](std::vector<FoundationKit::Uuid> ids) {
            store_.send(LibraryReducer::View{LibraryReducer::RowsInSight{std::move(ids)}});
        });
        // The layout gives the old widget's item back to its caller.
        delete stack_->replaceWidget(progressHolder_, list_);
        stack_->setStretchFactor(list_, 1);
        // The indicator is a child of the holder and is deleted with it, hence both pointers are
        // cleared.
        delete progressHolder_;
        progressHolder_ = nullptr;
        progress_ = nullptr;
    }
    if (list_ && list) list_->setList(*list);
    const bool hasFoot = list && list->foot;
    // Filled before it is shown, so the foot does not appear with old text.
    if (hasFoot) foot_->setFoot(*list->foot);
    footLine_->setVisible(hasFoot);
    foot_->setVisible(hasFoot);
}

void LibraryView::setHeaderState(const LibraryHeaderState& state)
{
    // Kept even when there is no list view yet; `setList` passes it on later. The two setters
    // below work the same way.
    header_ = state;
    if (list_) list_->setHeaderState(state);
}

void LibraryView::setRowStates(const LibraryRowStates& states)
{
    rows_ = states;
    if (list_) list_->setRowStates(states);
}

void LibraryView::setProjectsState(const ProjectsViewState& state)
{
    projects_ = state;
    if (list_) list_->setProjectsState(state);
}

// Qt calls this on every showing, also when the panel returns after being hidden, so `OnAppear`
// can reach the reducer many times in the life of one view.
void LibraryView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    store_.send(LibraryReducer::View{LibraryReducer::OnAppear{}});
}

// Turns an action of the list view into one of the reducer without sending it. Nearly all become
// the panel's own view actions; `MoveTapped` goes to the projects child, which handles moving a
// recording to a project.
LibraryReducer::Action LibraryView::action(const LibraryListAction& sent)
{
    using R = LibraryReducer;
    using A = LibraryListAction;
    return std::visit(
        [](const auto& value) -> R::Action {
            using T = std::decay_t<decltype(value)>;
            if constexpr (std::is_same_v<T, A::RecordingTapped>) return R::View{R::RecordingTapped{value.id}};
            else if constexpr (std::is_same_v<T, A::RenameStarted>) return R::View{R::RenameStarted{value.id}};
            else if constexpr (std::is_same_v<T, A::RecordingDragged>) return R::View{R::RecordingDragged{value.id}};
            else if constexpr (std::is_same_v<T, A::RevealTapped>) return R::View{R::RevealTapped{value.id}};
            else if constexpr (std::is_same_v<T, A::TrashTapped>) return R::View{R::TrashTapped{value.id}};
            else if constexpr (std::is_same_v<T, A::CamerasToggled>) return R::View{R::CamerasToggled{value.id}};
            else if constexpr (std::is_same_v<T, A::GroupToggled>) return R::View{R::GroupToggled{value.id}};
            else if constexpr (std::is_same_v<T, A::TypedNameChanged>) return R::View{R::TypedNameChanged{value.text}};
            else if constexpr (std::is_same_v<T, A::RenameSubmitted>) return R::View{R::RenameSubmitted{}};
            else if constexpr (std::is_same_v<T, A::RenameCancelled>) return R::View{R::RenameCancelled{}};
            else if constexpr (std::is_same_v<T, A::GiveUpTapped>) return R::View{R::GiveUpTapped{value.id}};
            else if constexpr (std::is_same_v<T, A::CloudCopiesTapped>) return R::View{R::CloudCopiesTapped{}};
            else if constexpr (std::is_same_v<T, A::MoveTapped>)
                return ProjectsReducer::Action{ProjectsReducer::View{ProjectsReducer::MoveTapped{value.recording, value.project}}};
            else if constexpr (std::is_same_v<T, A::SearchChanged>) return R::View{R::SearchChanged{value.text}};
            else if constexpr (std::is_same_v<T, A::SearchToggled>) return R::View{R::SearchToggled{}};
            else if constexpr (std::is_same_v<T, A::GroupingChanged>) return R::View{R::GroupingChanged{value.grouping}};
            else if constexpr (std::is_same_v<T, A::ScopePopoverToggled>) return R::View{R::ScopePopoverToggled{value.open}};
            else if constexpr (std::is_same_v<T, A::AddTapped>) return R::View{R::AddTapped{}};
            else {
                // The last branch takes whatever is left over, so a new kind of list action
                // without a branch of its own stops the build here instead of being treated as
                // dropped files.
                static_assert(std::is_same_v<T, A::FilesDropped>);
                std::vector<std::filesystem::path> files;
                files.reserve(value.urls.size());
                // One path for each URL, in the order they were dropped.
                for (const QUrl& url : value.urls) files.emplace_back(url.toLocalFile().toStdString());
                return R::View{R::FilesDropped{std::move(files)}};
            }
        },
        sent.value);
}

void LibraryView::send(const LibraryListAction& sent)
{
    store_.send(action(sent));
}

void LibraryView::sendProjects(const ProjectsViewAction& sent)
{
    // These actions already belong to the projects child, so they are only wrapped and need no
    // translation by `action`.
    store_.send(ProjectsReducer::Action{sent.value});
}

} // namespace LibraryFeature
