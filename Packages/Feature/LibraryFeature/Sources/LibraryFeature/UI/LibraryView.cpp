#include "LibraryFeature/UI/LibraryView.h"

#include "LibraryFeature/UI/List/CopyMarkView.h"
#include "LibraryFeature/UI/List/LibraryListView.h"

#include <DesignKit/AppSpacing.h>
#include <DesignKit/DotProgressView.h>
#include <DesignKit/Hairline.h>

#include <QVBoxLayout>

namespace LibraryFeature {

using namespace DesignKit;

LibraryView::LibraryView(ViewStore store, QWidget* parent) : QWidget(parent), store_(std::move(store))
{
    setObjectName("libraryView");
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
    stack_->addWidget(progressHolder_, 1);

    notice_ = new TrashNoticeView([this](const TrashNoticeViewAction& action) { sendNotice(action); });
    stack_->addWidget(notice_);
    footLine_ = new Hairline(false);
    footLine_->setObjectName("libraryFootHairline");
    footLine_->hide();
    stack_->addWidget(footLine_);
    foot_ = new CloudCopiesFootView([this](const LibraryListAction& action) { send(action); });
    foot_->setObjectName("libraryFoot");
    foot_->hide();
    stack_->addWidget(foot_);
}

void LibraryView::setList(const std::optional<LibraryViewModel>& list)
{
    if (list && !list_) {
        list_ = new LibraryListView([this](const LibraryListAction& action) { send(action); },
                                    [this](const ProjectsViewAction& action) { sendProjects(action); });
        list_->setHeaderState(header_);
        list_->setRowStates(rows_);
        list_->setProjectsState(projects_);
        stack_->replaceWidget(progressHolder_, list_);
        stack_->setStretchFactor(list_, 1);
        delete progressHolder_;
        progressHolder_ = nullptr;
        progress_ = nullptr;
    }
    if (list_ && list) list_->setList(*list);
    const bool hasFoot = list && list->foot;
    if (hasFoot) foot_->setFoot(*list->foot);
    footLine_->setVisible(hasFoot);
    foot_->setVisible(hasFoot);
}

void LibraryView::setHeaderState(const LibraryHeaderState& state)
{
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

void LibraryView::setTrashNotice(const std::optional<TrashNoticeViewModel>& notice)
{
    notice_->setNotice(notice);
}

void LibraryView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    store_.send(LibraryReducer::View{LibraryReducer::OnAppear{}});
}

void LibraryView::send(const LibraryListAction&)
{
    // The panel's reducer takes these once it has the list's actions.
}

void LibraryView::sendProjects(const ProjectsViewAction&) {}

void LibraryView::sendNotice(const TrashNoticeViewAction&) {}

} // namespace LibraryFeature
