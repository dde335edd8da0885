#pragma once

#include <LibraryFeature/UI/List/LibraryListAction.h>
#include <LibraryFeature/UI/List/LibraryViewModel.h>
#include <LibraryFeature/UI/Projects/ProjectsView.h>

#include <CoordinatorsKit/Popover.h>

#include <QWidget>

#include <functional>
#include <optional>

class QAbstractButton;
class QPainter;

namespace DesignKit {
class RoundSymbol;
}

namespace LibraryFeature {

// The row at the top of the list: the scope pill (symbol, scope, count, chevron) that opens the projects
// popover, then at the trailing edge the search button (when the list offers search) and the add button.
// The popover hangs below the pill while the panel's state says it is open, sized by what it shows at the
// moment; a click outside it closes it and says so, and is not passed on, so a click on the pill while it is
// open closes it once.
class LibraryHeaderView : public QWidget {
public:
    using Send = std::function<void(const LibraryListAction&)>;

    LibraryHeaderView(Send send, ProjectsView::Send projectsSend, QWidget* parent = nullptr);
    ~LibraryHeaderView() override;

    void setList(const LibraryViewModel& list);
    void setState(const LibraryHeaderState& state);
    void setProjectsState(const ProjectsViewState& state);

    QAbstractButton* scopeButton() const;
    // Null while the list offers no search.
    DesignKit::RoundSymbol* searchButton() const { return search_; }
    DesignKit::RoundSymbol* addButton() const { return add_; }
    // Built when first asked for or opened: most panels never open it.
    CoordinatorsKit::Popover* popover();
    ProjectsView* projectsView();

    static constexpr int popoverWidth = 248;

    // The scope pill of a size, painted straight onto a painter: its button shows what this paints.
    static void paintScopePill(QPainter& painter, QSizeF size, const QString& symbol, const QString& title,
                               const QString& count);

protected:
    void showEvent(QShowEvent* event) override;

private:
    class ScopePill;
    void followPopover();

    Send send_;
    LibraryViewModel list_;
    LibraryHeaderState state_;
    ScopePill* pill_;
    DesignKit::RoundSymbol* search_ = nullptr;
    DesignKit::RoundSymbol* add_;
    ProjectsView::Send projectsSend_;
    std::optional<ProjectsViewState> projectsState_;
    CoordinatorsKit::Popover* popover_ = nullptr;
    ProjectsView* projects_ = nullptr;
};

} // namespace LibraryFeature
