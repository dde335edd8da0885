/*
 * Shows a whole LibraryView in a window and checks what it displays for a given state and what it
 * sends back. PanelRecorder takes the reducer's place in the store: a Set action replaces the
 * state, anything else is kept in a list and changes nothing. Panel wires the two together, so a
 * test calls set, looks at the child views, and calls take for the actions sent since the last
 * take. The last part renders states to PNG files, where the main check is that saving works.
 */
#include "PanelViewFixtures.h"

#include <LibraryFeature/UI/LibraryView.h>
#include <LibraryFeature/UI/List/CopyMarkView.h>
#include <LibraryFeature/UI/TrashNotice/TrashNoticeViewModelMapper.h>

#include <DesignKit/AppColor.h>
#include <DesignKit/DotProgressView.h>
#include <DesignKit/Hairline.h>

#include <TestSupport.h>

#include <QDir>
#include <QLineEdit>
#include <QPainter>
#include <QTest>

#include <gtest/gtest.h>

using namespace LibraryFeature;
using namespace LibraryFeatureTests;

namespace {

using State = LibraryReducer::State;

// Stands in for the panel's reducer: keeps what the views send and takes any state the test sets.
struct PanelRecorder {
    using State = LibraryReducer::State;
    struct Set {
        State state;
        bool operator==(const Set&) const = default;
    };
    using Action = std::variant<LibraryReducer::Action, Set>;
    using Effect = StoreKit::Effect<Action>;
    // Behind a shared pointer, so that the const reduce can append and a copy of the recorder
    // writes to the same list that Panel empties.
    std::shared_ptr<std::vector<LibraryReducer::Action>> sent = std::make_shared<std::vector<LibraryReducer::Action>>();

    // A recorded action leaves the state as it was, so the state does not follow what the views
    // send until the test sets a matching one.
    Effect reduce(State& state, const Action& action) const
    {
        if (const auto* set = std::get_if<Set>(&action)) state = set->state;
        else sent->push_back(std::get<LibraryReducer::Action>(action));
        return {};
    }
};

// Members are destroyed from the last to the first, so the window goes with its child view before
// the store that the view is scoped to. The raw view pointer is owned by the window.
struct Panel {
    PanelRecorder recorder;
    StoreKit::Store<PanelRecorder> store;
    QWidget window;
    LibraryView* view;

    explicit Panel(State initial = {}, QSize size = {320, 640}) : store(std::move(initial), recorder)
    {
        view = new LibraryView(store.view().scope<State, LibraryReducer::Action>(
                                   [](const State& state) -> const State& { return state; },
                                   [](LibraryReducer::Action action) { return PanelRecorder::Action{std::move(action)}; }),
                               &window);
        view->resize(size);
        window.resize(size);
        window.show();
        QCoreApplication::processEvents();
    }
    // Changes a copy of the present state, so fields the test does not touch keep their values.
    // Events are run before returning, so layout done through the event loop is finished when the
    // caller looks.
    void set(const std::function<void(State&)>& change)
    {
        State state = store.state();
        change(state);
        store.send(PanelRecorder::Set{std::move(state)});
        QCoreApplication::processEvents();
    }
    // Leaves an empty list behind, so the next call gives just the newer actions.
    std::vector<LibraryReducer::Action> take() { return std::exchange(*recorder.sent, {}); }
};

LibraryViewModel panelSampleList()
{
    auto list = mapList(projectsShelf(2));
    list.showsSearch = true;
    list.showsGroupingToggle = true;
    return list;
}

CloudCopiesFootViewModel someFoot()
{
    return CloudCopiesFootViewModelMapper{}.map(CopiesFoot{std::nullopt, std::nullopt, 3, 0, 0});
}

} // namespace

TEST(LibraryPanel, BeforeTheFirstListOnlyTheIndicatorAndTheNoticeShow)
{
    Panel panel;
    ASSERT_NE(panel.view->progress(), nullptr);
    EXPECT_EQ(panel.view->listView(), nullptr);
    const QPoint corner = panel.view->progress()->mapTo(panel.view, QPoint(0, 0));
    EXPECT_EQ(corner, QPoint(8, 14));
    EXPECT_FALSE(panel.view->footHairline()->isVisible());
    EXPECT_FALSE(panel.view->foot()->isVisible());
    EXPECT_TRUE(panel.view->trashNotice()->isVisible());
    EXPECT_EQ(panel.view->trashNotice()->height(), 0);
    // Coming on screen is told to the panel and to its notice.
    const auto sent = panel.take();
    // Searched for and not compared as a whole list, so order and other actions sent on showing do
    // not matter.
    EXPECT_NE(std::find(sent.begin(), sent.end(), LibraryReducer::Action{LibraryReducer::View{LibraryReducer::OnAppear{}}}),
              sent.end());
    EXPECT_NE(std::find(sent.begin(), sent.end(),
                        LibraryReducer::Action{TrashNoticeReducer::Action{TrashNoticeReducer::View{TrashNoticeReducer::OnAppear{}}}}),
              sent.end());

    // A notice shows before any list.
    panel.set([](State& state) { state.trashNotice.notice = TrashNoticeViewModel{id(1), "“Demo” was moved to the Trash.", "Undo"}; });
    EXPECT_GT(panel.view->trashNotice()->height(), 0);
    EXPECT_NE(panel.view->progress(), nullptr);
}

TEST(LibraryPanel, TheFootComesAndGoesWithItsHairlineBelowTheNotice)
{
    Panel panel;
    panel.set([](State& state) { state.list = panelSampleList(); });
    EXPECT_EQ(panel.view->progress(), nullptr);
    ASSERT_NE(panel.view->listView(), nullptr);
    EXPECT_FALSE(panel.view->foot()->isVisible());
    EXPECT_FALSE(panel.view->footHairline()->isVisible());

    auto* listView = panel.view->listView();
    // The list must be set before this: writing through an empty optional is undefined.
    panel.set([](State& state) { state.list->foot = someFoot(); });
    EXPECT_EQ(panel.view->listView(), listView); // kept across lists
    EXPECT_TRUE(panel.view->foot()->isVisible());
    EXPECT_TRUE(panel.view->footHairline()->isVisible());
    // QRect::bottom is y plus height minus 1, so for a notice of height 0 at y 500 it is 499, and
    // a hairline at 500 passes.
    EXPECT_GE(panel.view->footHairline()->y(), panel.view->trashNotice()->geometry().bottom());
    EXPECT_GT(panel.view->foot()->y(), panel.view->footHairline()->y());

    panel.set([](State& state) { state.list->foot.reset(); });
    EXPECT_FALSE(panel.view->foot()->isVisible());
    EXPECT_FALSE(panel.view->footHairline()->isVisible());
}

TEST(LibraryPanel, WhatTheViewsSendReachesThePanelAndItsChildren)
{
    Panel panel;
    panel.set([](State& state) {
        state.list = panelSampleList();
        state.isSearchOpen = true;
    });
    // Drops what showing the panel has sent, OnAppear among it, so the list compared below starts
    // with the key press.
    panel.take();
    auto* list = panel.view->listView();
    ASSERT_NE(list->searchField(), nullptr);
    QTest::keyClick(list->searchField()->field(), Qt::Key_D);
    list->header()->scopeButton()->click();
    list->header()->projectsView()->allRow()->scopeButton()->click();
    using R = LibraryReducer;
    // Actions of the projects child arrive in its own action type, while the panel's are wrapped
    // in View. The toggle asks for true, as the recorder has left the popover closed in the state.
    EXPECT_EQ(panel.take(), (std::vector<R::Action>{
                                R::View{R::SearchChanged{"d"}},
                                R::View{R::ScopePopoverToggled{true}},
                                ProjectsReducer::Action{ProjectsReducer::View{ProjectsReducer::ScopeTapped{LibraryScope::all()}}}}));
    // The state comes back into the views.
    panel.set([](State& state) {
        state.search = "Demo";
        state.projects.isSaving = true;
    });
    EXPECT_EQ(list->searchField()->field()->text(), "Demo");
    EXPECT_FALSE(list->header()->projectsView()->allRow()->isEnabled());
}

TEST(LibraryPanel, ListActionsBecomeThePanelsActions)
{
    using A = LibraryListAction;
    using R = LibraryReducer;
    // Left is what the list sends, right what the reducer must get. The move goes to the projects
    // child, and the dropped URL becomes a plain path whose space and accented letter are not
    // percent-encoded.
    const std::vector<std::pair<A, R::Action>> cases{
        {{A::RecordingTapped{id(1)}}, R::View{R::RecordingTapped{id(1)}}},
        {{A::GroupToggled{"date.today"}}, R::View{R::GroupToggled{"date.today"}}},
        {{A::GroupingChanged{LibraryGrouping::byProject}}, R::View{R::GroupingChanged{LibraryGrouping::byProject}}},
        {{A::MoveTapped{id(1), id(100)}},
         ProjectsReducer::Action{ProjectsReducer::View{ProjectsReducer::MoveTapped{id(1), id(100)}}}},
        {{A::FilesDropped{{QUrl::fromLocalFile("/home/someone/Vidéos/a b.mov")}}},
         R::View{R::FilesDropped{{std::filesystem::path("/home/someone/Vidéos/a b.mov")}}}},
        {{A::CloudCopiesTapped{}}, R::View{R::CloudCopiesTapped{}}},
    };
    for (const auto& [sent, expected] : cases) EXPECT_EQ(LibraryView::action(sent), expected) << sent.value.index();
}

// Pictures of the panel for a person to judge.
namespace {

// The overlay may reach past the panel, so the picture covers both rectangles: a panel of 320 by
// 640 with a popover 260 wide and 300 high at (200, 40) gives 460 by 640, and twice that in
// pixels.
void savePanel(Panel& panel, const QString& name, QWidget* over = nullptr)
{
    QCoreApplication::processEvents();
    QDir().mkpath(LIBRARY_LIST_PICTURES);
    QRect area = panel.view->rect();
    QPoint overAt;
    if (over && over->isVisible()) {
        overAt = over->mapToGlobal(QPoint(0, 0)) - panel.view->mapToGlobal(QPoint(0, 0));
        area = area.united(QRect(overAt, over->size()));
    }
    QImage image(area.size() * 2, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(2);
    image.fill(QColor(40, 40, 40));
    {
        // The inner block ends the painter before the image is saved.
        QPainter painter(&image);
        // Moves the area's corner to the image's origin; an overlay that starts at x -10 would
        // otherwise lose its left 10 points.
        painter.translate(-area.topLeft());
        // render is asked for children without the window background, so the ground is painted
        // first.
        painter.fillRect(panel.view->rect(), DesignKit::AppColor::canvas());
        panel.view->render(&painter, QPoint(0, 0), QRegion(), QWidget::DrawChildren);
        if (over && over->isVisible()) {
            painter.fillRect(QRect(overAt, over->size()), DesignKit::AppColor::canvas());
            over->render(&painter, overAt, QRegion(), QWidget::DrawChildren);
        }
    }
    const QString path = QString(LIBRARY_LIST_PICTURES) + "/panel-" + name + ".png";
    EXPECT_TRUE(image.save(path)) << path.toStdString();
}

} // namespace

TEST(LibraryPanelPictures, LoadingEmptyNoMatchProjectsNoticeAndFoot)
{
    {
        Panel panel;
        savePanel(panel, "loading");
    }
    {
        Panel panel;
        // An empty shelf without a search is the empty library; the same with a search text,
        // further down, is the no-match picture.
        panel.set([](State& state) { state.list = mapList(shelfOf({})); });
        savePanel(panel, "empty-library");
    }
    {
        Panel panel;
        auto list = mapList(shelfOf({}, {}, "zebra"));
        list.showsSearch = true;
        panel.set([&](State& state) {
            state.list = list;
            state.search = "zebra";
        });
        savePanel(panel, "no-match");
    }
    {
        Panel panel;
        auto list = mapList(projectsShelf(3, {"Design reviews", "Onboarding", "R&D"}), LibraryScope::project(id(100)),
                            LibraryGrouping::byProject);
        list.showsSearch = true;
        list.showsGroupingToggle = true;
        panel.set([&](State& state) {
            state.list = list;
            state.grouping = LibraryGrouping::byProject;
            state.projects.selection = LibraryScope::project(id(100));
            state.projects.editor = editorFor(ProjectEditorViewModel::Operation::create());
            state.projects.name = "Onboarding";
            state.projects.error = "A project with that name already exists.";
            state.isScopePopoverOpen = true;
        });
        auto* popover = panel.view->listView()->header()->popover();
        // savePanel leaves a hidden overlay out without complaint, so its being open is checked
        // here.
        EXPECT_TRUE(popover->isVisible());
        savePanel(panel, "by-project-editor-error", popover);
    }
    {
        Panel panel;
        panel.set([](State& state) {
            state.list = panelSampleList();
            state.trashNotice.notice = TrashNoticeViewModelMapper{}.map(TrashedRecording{id(9), "Team call with the design group"});
        });
        savePanel(panel, "trash-notice");
    }
    {
        Panel panel;
        panel.set([](State& state) {
            state.list = panelSampleList();
            state.list->foot = CloudCopiesFootViewModelMapper{}.map(CopiesFoot{1'200'000'000, std::nullopt, 2, 1, 0});
        });
        savePanel(panel, "copies-foot");
    }
}
