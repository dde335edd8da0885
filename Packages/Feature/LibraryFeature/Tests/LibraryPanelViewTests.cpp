/*
 * Tests the panel's views one at a time: the search field, the header with its scope pill and
 * popover, and the recordings list. No store is involved; actions go into Sent collectors, and the
 * tests push list, header and projects state in by hand. HeaderHarness feeds popover toggles back
 * into the state, while ListHarnessView just collects, so there a test must set the state that an
 * action asks for. Drags are imitated with events sent straight to the widgets, and work that a
 * view puts off needs the event loop to run before it can be checked.
 */
#include "PanelViewFixtures.h"

#include <LibraryFeature/UI/LibraryView.h>
#include <LibraryFeature/UI/List/CopyMarkView.h>
#include <LibraryFeature/UI/Projects/RecordingProjectMenu.h>

#include <DesignKit/AppColor.h>
#include <DesignKit/DotProgressView.h>
#include <DesignKit/Hairline.h>
#include <DesignKit/RoundSymbol.h>

#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QPainter>
#include <QTest>

#include <TestSupport.h>

#include <gtest/gtest.h>

using namespace LibraryFeature;
using namespace LibraryFeatureTests;
using Action = LibraryListAction;

namespace {


// The two flags are written over whatever the mapper chose, so a test decides by itself whether
// search and grouping are offered.
LibraryViewModel someList(bool showsSearch = true, bool showsGrouping = true)
{
    auto list = mapList(projectsShelf(2));
    list.showsSearch = showsSearch;
    list.showsGroupingToggle = showsGrouping;
    return list;
}

// The search field bound as the list binds it: each write is sent and comes back as the state's text.
struct BoundSearch {
    // The callback captures this and uses both members, so the object must stay where it was
    // built. Setting the text from inside the callback must not call it again; the list of writes
    // in the test below would show that.
    Sent<QString> writes;
    SearchFieldView view{[this](const QString& text) {
        writes.actions.push_back(text);
        view.setText(text);
    }};
};

} // namespace

TEST(SearchField, TheClearButtonShowsForAnyTextAndWritesTheEmptyTextOnce)
{
    BoundSearch search;
    search.view.show();
    EXPECT_TRUE(search.view.clearButton()->isHidden());
    EXPECT_EQ(search.view.field()->placeholderText(), "Search recordings");
    EXPECT_EQ(search.view.accessibleName(), "Search recordings");
    QTest::keyClick(search.view.field(), Qt::Key_A);
    EXPECT_FALSE(search.view.clearButton()->isHidden());
    EXPECT_EQ(search.view.clearButton()->toolTip(), "Clear Search");
    QTest::mouseClick(search.view.clearButton(), Qt::LeftButton);
    // Two writes: the letter and one empty text. The empty text that setText puts back in adds no
    // third.
    EXPECT_EQ(search.writes.take(), (std::vector<QString>{"a", ""}));
    EXPECT_TRUE(search.view.clearButton()->isHidden());
    EXPECT_EQ(search.view.field()->text(), "");

    // Spaces are text too.
    QTest::keyClick(search.view.field(), Qt::Key_Space);
    EXPECT_FALSE(search.view.clearButton()->isHidden());
    QTest::keyClick(search.view.field(), Qt::Key_Return);
    EXPECT_EQ(search.writes.take(), (std::vector<QString>{" "}));
}

namespace {

// The sinks stand before the window, and so outlive the header, which the window owns. The state
// stands last but is ready before the constructor's body makes the header that calls back into it.
struct HeaderHarness {
    Sent<Action> sent;
    Sent<ProjectsViewAction> projectsSent;
    QWidget window;
    LibraryHeaderView* header;
    LibraryHeaderState state;

    explicit HeaderHarness(const LibraryViewModel& list)
    {
        header = new LibraryHeaderView(
            [this](const Action& action) {
                sent.actions.push_back(action);
                // The panel takes the popover's toggles into its state.
                if (const auto* toggled = std::get_if<Action::ScopePopoverToggled>(&action.value)) {
                    state.isScopePopoverOpen = toggled->open;
                    // The popover opens and closes through the state: the click sends a toggle,
                    // the toggle changes the state, and the state shows or hides the popover.
                    header->setState(state);
                }
            },
            projectsSent.sink(), &window);
        header->setList(list);
        header->resize(320, 26);
        window.resize(320, 400);
        window.show();
        window.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    }
};

} // namespace

TEST(LibraryHeader, TheScopeButtonOpensAndClosesThePopoverAndAnOutsideClickClosesItOnce)
{
    HeaderHarness harness(someList());
    auto* pill = harness.header->scopeButton();
    EXPECT_EQ(pill->toolTip(), "Switch project scope");
    QTest::mouseClick(pill, Qt::LeftButton);
    EXPECT_EQ(harness.sent.take(), (std::vector<Action>{{Action::ScopePopoverToggled{true}}}));
    auto* popover = harness.header->popover();
    ASSERT_TRUE(popover->isVisible());
    EXPECT_EQ(popover->width(), LibraryHeaderView::popoverWidth);
    // Both are screen coordinates, as the popover is a window of its own: its top is at or below
    // the pill's lower edge.
    EXPECT_GE(popover->y(), pill->mapToGlobal(QPoint(0, pill->height())).y());

    // The button while open: the state closes it.
    harness.state.isScopePopoverOpen = true;
    pill->click();
    // The toggle carries the wanted value, the opposite of the present state: open gives false.
    EXPECT_EQ(harness.sent.take(), (std::vector<Action>{{Action::ScopePopoverToggled{false}}}));
    EXPECT_FALSE(popover->isVisible());

    // A click outside the open popover (on the pill itself, too) closes it once and goes no further.
    pill->click();
    ASSERT_TRUE(popover->isVisible());
    harness.sent.take();
    // The point lies outside the popover but is sent to it, which is where Qt delivers a click
    // while a popup is open.
    QTest::mouseClick(popover, Qt::LeftButton, {}, QPoint(-5, -5));
    // Lets queued work run, so that a second toggle would be caught by the check below.
    QTest::qWait(0);
    EXPECT_FALSE(popover->isVisible());
    EXPECT_EQ(harness.sent.take(), (std::vector<Action>{{Action::ScopePopoverToggled{false}}}));
}

TEST(LibraryHeader, ThePopoverShowsTheProjectsAndSendsToTheProjectsScreen)
{
    HeaderHarness harness(someList());
    harness.header->setProjectsState(ProjectsViewState{LibraryScope::unassigned()});
    harness.state.isScopePopoverOpen = true;
    // Opened through the state and not by a click, so no toggle is in the list when it is checked
    // at the end.
    harness.header->setState(harness.state);
    auto* projects = harness.header->projectsView();
    ASSERT_TRUE(projects->isVisible());
    EXPECT_EQ(projects->projectRows().size(), 2u);
    EXPECT_TRUE(projects->unassignedRow()->isSelected());
    projects->projectRows()[0]->scopeButton()->click();
    EXPECT_EQ(harness.projectsSent.take(),
              (std::vector<ProjectsViewAction>{{ProjectsViewAction::ScopeTapped{LibraryScope::project(id(100))}}}));
    EXPECT_TRUE(harness.sent.take().empty());
}

TEST(LibraryHeader, ThePopoverGrowsForTheEditorAndShrinksWhenItGoes)
{
    HeaderHarness harness(someList());
    harness.state.isScopePopoverOpen = true;
    harness.header->setState(harness.state);
    auto* popover = harness.header->popover();
    ASSERT_TRUE(popover->isVisible());
    const int plain = popover->height();
    ProjectsViewState editing{LibraryScope::all()};
    editing.editor = editorFor(ProjectEditorViewModel::Operation::create());
    harness.header->setProjectsState(editing);
    auto* editor = harness.header->projectsView()->editorView();
    ASSERT_NE(editor, nullptr);
    // The popover may take its new height after the call has returned, so the test polls. The new
    // height must exceed the plain one by more than 60, and the editor must lie wholly inside.
    EXPECT_TRUE(TestSupport::waitUntil([&] { return popover->height() > plain + 60; }, 5000)) << popover->height();
    EXPECT_TRUE(popover->rect().contains(QRect(editor->mapTo(popover, QPoint(0, 0)), editor->size())));
    harness.header->setProjectsState(ProjectsViewState{LibraryScope::all()});
    EXPECT_TRUE(TestSupport::waitUntil([&] { return popover->height() == plain; }, 5000)) << popover->height();
}

TEST(LibraryHeader, TheSearchButtonComesWithSearchAndIsActiveWhileOpenOrHoldingText)
{
    HeaderHarness harness(someList(false));
    EXPECT_EQ(harness.header->searchButton(), nullptr);
    auto* add = harness.header->addButton();
    EXPECT_EQ(add->accessibleName(), "Import Media");
    // QRect::right is left plus width minus 1, so in a header 320 wide the button's right edge is
    // 319, flush with the header's.
    EXPECT_EQ(add->geometry().right(), harness.header->width() - 1);

    harness.header->setList(someList(true));
    auto* search = harness.header->searchButton();
    ASSERT_NE(search, nullptr);
    EXPECT_EQ(search->toolTip(), "Search recordings");
    EXPECT_LT(search->geometry().right(), add->geometry().left());
    struct Case {
        bool open;
        QString text;
        bool active;
    };
    // The four rows cover both inputs: active is open or a text that is not empty, so a closed
    // search holding x stays marked.
    for (const auto& c : std::vector<Case>{{false, "", false}, {true, "", true}, {false, "x", true}, {true, "x", true}}) {
        harness.header->setState({c.open, c.text, false});
        EXPECT_EQ(search->isActive(), c.active) << c.open << c.text.toStdString();
    }
    search->click();
    add->click();
    EXPECT_EQ(harness.sent.take(), (std::vector<Action>{{Action::SearchToggled{}}, {Action::AddTapped{}}}));
}

TEST(LibraryHeader, ALongScopeTitleIsCutAndTheCountKeepsThePillSteady)
{
    auto list = someList();
    // The phrase has 39 characters with its last space, so the title is 117 long, and the pill
    // must still fit the header's 320.
    list.scopeTitle = QString("A project with a very long name indeed ").repeated(3);
    HeaderHarness harness(list);
    EXPECT_LE(harness.header->scopeButton()->width(), 320);
    EXPECT_EQ(harness.header->scopeButton()->height(), 26);
    list.scopeTitle = "Design";
    list.countText = "11";
    harness.header->setList(list);
    // Counts with the same number of digits ask for the same width, so the pill does not jump when
    // 11 becomes 88.
    const int eleven = harness.header->scopeButton()->sizeHint().width();
    list.countText = "88";
    harness.header->setList(list);
    EXPECT_EQ(harness.header->scopeButton()->sizeHint().width(), eleven);
    // Another count or title is measured anew: the pill is as wide as one made with them.
    for (const auto& [title, count] : {std::pair{"Design", "1234"}, std::pair{"Design and more", "1234"}}) {
        list.scopeTitle = title;
        list.countText = count;
        harness.header->setList(list);
        // A header made fresh with the same list is the measure: a width remembered from the
        // former title or count would differ from it.
        HeaderHarness fresh(list);
        EXPECT_EQ(harness.header->scopeButton()->sizeHint(), fresh.header->scopeButton()->sizeHint()) << title;
        EXPECT_EQ(harness.header->scopeButton()->minimumSizeHint(), fresh.header->scopeButton()->minimumSizeHint());
    }
}

// The pill is shown from a picture kept for its look; over the panel's ground it looks as painted straight there,
// at two pixel ratios, for each look a pill takes in turn and for a second pill of a look already kept.
TEST(LibraryHeader, TheScopePillLooksAsPaintedStraightForEachLookItTakes)
{
    auto list = someList();
    HeaderHarness harness(list);
    auto* pill = harness.header->scopeButton();
    // An opaque image with the panel's ground, so half-transparent edges blend with the same
    // colour in both pictures. At ratio 2 a height of 26 becomes 52 pixels, while painting still
    // goes by logical units.
    const auto onGround = [](QSize size, double ratio) {
        QImage image(size * ratio, QImage::Format_RGB32);
        image.setDevicePixelRatio(ratio);
        image.fill(DesignKit::AppColor::canvas());
        return image;
    };
    const auto shown = [&](QWidget* widget, double ratio) {
        QImage image = onGround(widget->size(), ratio);
        // With no render flags neither background nor children are drawn, just what the pill
        // paints itself.
        widget->render(&image, QPoint(), QRegion(), QWidget::RenderFlags());
        return image;
    };
    const auto straight = [&](QWidget* widget, const LibraryViewModel& look, double ratio) {
        QImage image = onGround(widget->size(), ratio);
        QPainter painter(&image);
        LibraryHeaderView::paintScopePill(painter, QSizeF(widget->size()), look.scopeSymbol, look.scopeTitle,
                                          look.countText);
        return image;
    };
    // The count's digits keep the width: "11" and "88" are told apart by the picture alone.
    const std::vector<std::tuple<QString, QString, QString>> looks{
        {"tray", "All Recordings", "11"},
        {"tray", "All Recordings", "88"},
        {"folder", "Design", "88"},
        {"folder", QString("A project with a very long name indeed ").repeated(3), "1234"},
    };
    // One pill takes the looks in turn, so a picture kept under too few properties would show up:
    // from the first look to the second just the count changes.
    for (const auto& [symbol, title, count] : looks) {
        list.scopeSymbol = symbol;
        list.scopeTitle = title;
        list.countText = count;
        harness.header->setList(list);
        harness.header->resize(320, 26);
        QCoreApplication::processEvents();
        HeaderHarness second(list);
        auto* other = second.header->scopeButton();
        ASSERT_EQ(other->size(), pill->size());
        for (const double ratio : {1.0, 2.0}) {
            const QImage expected = straight(pill, list, ratio);
            // A difference of two steps out of 255 per channel is let through, which leaves room
            // for rounding when a kept picture is blended onto the ground.
            EXPECT_LE(TestSupport::largestChannelDifference(shown(pill, ratio), expected), 2)
                << title.toStdString() << count.toStdString() << " at " << ratio;
            EXPECT_LE(TestSupport::largestChannelDifference(shown(other, ratio), expected), 2)
                << title.toStdString() << count.toStdString() << " at " << ratio;
        }
    }
}

namespace {

// Here the view is a window itself and nothing answers its actions. The sinks come first because
// the view is built from them.
struct ListHarnessView {
    Sent<Action> sent;
    Sent<ProjectsViewAction> projectsSent;
    LibraryListView view{sent.sink(), projectsSent.sink()};

    explicit ListHarnessView(const LibraryViewModel& list, LibraryHeaderState state = {})
    {
        view.setList(list);
        view.setHeaderState(state);
        view.resize(320, 600);
        view.show();
    }
};

// Carries the files both as URLs and as text, and the drop is expected to yield the URLs. The
// caller owns the result; drag events just point to it.
QMimeData* filesData()
{
    auto* data = new QMimeData;
    data->setUrls({QUrl::fromLocalFile("/home/someone/Videos/a.mov"), QUrl::fromLocalFile("/home/someone/b.png")});
    data->setText("file:///home/someone/Videos/a.mov\nfile:///home/someone/b.png");
    return data;
}

// Sends a drag's events to the widget under a point of the list view, as a drag does.
bool dragOver(LibraryListView& view, QMimeData* data, QPoint at, bool drop)
{
    // childAt gives the innermost visible child, or null where there is none, and then the view
    // itself takes the event.
    QWidget* target = view.childAt(at);
    if (!target) target = &view;
    const QPoint local = target->mapFrom(&view, at);
    QDragEnterEvent enter(local, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    // A drag refused on entering gets no move and no drop; false tells the caller so.
    if (!enter.isAccepted()) return false;
    QDragMoveEvent move(local, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &move);
    if (drop) {
        QDropEvent dropped(QPointF(local), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &dropped);
    }
    return true;
}

} // namespace

TEST(LibraryList, TheSearchFieldShowsOnlyWithSearchAndAnOpenSearchOrAText)
{
    struct Case {
        bool showsSearch;
        bool open;
        QString text;
        bool shows;
    };
    // The field needs an offered search and, besides, an open search or a text: with search not
    // offered, even open with x shows nothing.
    const std::vector<Case> cases{{false, true, "x", false}, {false, true, "", false}, {true, false, "", false},
                                  {true, true, "", true},    {true, false, "x", true}};
    for (const auto& c : cases) {
        ListHarnessView harness(someList(c.showsSearch), {c.open, c.text, false});
        EXPECT_EQ(harness.view.searchField() != nullptr, c.shows) << c.showsSearch << c.open << c.text.toStdString();
        if (c.shows) {
            EXPECT_TRUE(harness.view.searchField()->isVisible());
            EXPECT_EQ(harness.view.searchField()->field()->text(), c.text);
        }
    }
    ListHarnessView harness(someList(), {true, "", false});
    QTest::keyClicks(harness.view.searchField()->field(), "ab");
    // Each key sends the whole text so far, not the added letter.
    EXPECT_EQ(harness.sent.take(), (std::vector<Action>{{Action::SearchChanged{"a"}}, {Action::SearchChanged{"ab"}}}));
}

TEST(LibraryList, OpeningTheSearchGivesItTheKeysAndEachNewTextShowsTheListFromItsTop)
{
    std::vector<ShelfEntry> entries;
    const auto reference = LibraryViewModelMapper::previewReferenceDate();
    // Sixty entries overflow the 600 points of height, which the assertion below requires: a
    // scroll bar cuts a value to its maximum, and 500 must be a real place.
    for (int i = 1; i <= 60; ++i) entries.push_back(entry(madeAt(std::uint8_t(i), reference)));
    ListHarnessView harness(mapList(shelfOf(entries)));
    harness.view.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&harness.view));
    auto* bar = harness.view.recordings()->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 600);
    bar->setValue(500);

    harness.view.setHeaderState({true, "", false});
    ASSERT_NE(harness.view.searchField(), nullptr);
    EXPECT_TRUE(harness.view.searchField()->field()->hasFocus());
    EXPECT_EQ(bar->value(), 500) << "opening alone keeps the place";
    // The first letters typed are the search.
    QTest::keyClicks(QApplication::focusWidget(), "T");
    // The key went to whatever had the focus, so its arrival as a search proves that the field had
    // it.
    EXPECT_EQ(harness.sent.take(), (std::vector<Action>{{Action::SearchChanged{"T"}}}));

    harness.view.setHeaderState({true, "T", false});
    // The text went from empty to T, and that sends the list to its top; opening alone did not, as
    // checked above.
    EXPECT_EQ(bar->value(), 0);
    bar->setValue(300);
    harness.view.setHeaderState({false, "T", false}); // closed with its text kept: the place stays
    EXPECT_EQ(bar->value(), 300);
    harness.view.setHeaderState({false, "", false}); // cleared: the whole list from its top
    EXPECT_EQ(bar->value(), 0);
}

TEST(LibraryList, TheGroupingChoiceShowsByDateThenByProject)
{
    {
        ListHarnessView harness(someList(true, false));
        EXPECT_EQ(harness.view.groupingChoice(), nullptr);
    }
    auto list = someList();
    list.grouping = LibraryGrouping::byDate;
    ListHarnessView harness(list);
    auto* choice = harness.view.groupingChoice();
    ASSERT_NE(choice, nullptr);
    EXPECT_TRUE(choice->isVisible());
    EXPECT_EQ(choice->segment(0)->text(), "By Date");
    EXPECT_EQ(choice->segment(1)->text(), "By Project");
    EXPECT_EQ(choice->selectedIndex(), 0);
    EXPECT_EQ(choice->height(), 22);
    choice->segment(1)->click();
    EXPECT_EQ(harness.sent.take(), (std::vector<Action>{{Action::GroupingChanged{LibraryGrouping::byProject}}}));
}

TEST(LibraryList, TheSearchFieldAndTheGroupingChoiceStandUnderTheHeaderInOrderWhicheverShowsFirst)
{
    auto list = someList();
    list.grouping = LibraryGrouping::byProject;
    // The choice first, then the search opened with a text.
    ListHarnessView harness(list);
    ASSERT_NE(harness.view.groupingChoice(), nullptr);
    EXPECT_EQ(harness.view.groupingChoice()->selectedIndex(), 1);
    ASSERT_EQ(harness.view.searchField(), nullptr);
    harness.view.setHeaderState({true, "ab", false});
    ASSERT_NE(harness.view.searchField(), nullptr);
    // Positions are settled by the layout, which may still be waiting in the event loop.
    QApplication::processEvents();
    // Compares in window coordinates, because the two widgets may have different parents. Touching
    // edges pass.
    const auto below = [](QWidget* upper, QWidget* lower) {
        return upper->mapTo(upper->window(), QPoint(0, upper->height())).y()
               <= lower->mapTo(lower->window(), QPoint()).y();
    };
    EXPECT_TRUE(below(harness.view.header(), harness.view.searchField()));
    EXPECT_TRUE(below(harness.view.searchField(), harness.view.groupingChoice()));
    EXPECT_EQ(harness.view.searchField()->field()->text(), "ab");
    // The search closed and the choice hidden: both are kept and shown again as they were.
    harness.view.setHeaderState({false, "", false});
    EXPECT_EQ(harness.view.searchField(), nullptr);
    auto hidden = list;
    hidden.showsGroupingToggle = false;
    harness.view.setList(hidden);
    EXPECT_EQ(harness.view.groupingChoice(), nullptr);
    harness.view.setList(list);
    harness.view.setHeaderState({true, "", false});
    ASSERT_NE(harness.view.searchField(), nullptr);
    EXPECT_TRUE(harness.view.searchField()->isVisible());
    // The field is kept but takes the state's text, so ab from before does not come back.
    EXPECT_EQ(harness.view.searchField()->field()->text(), "");
    EXPECT_TRUE(below(harness.view.searchField(), harness.view.groupingChoice()));
}

TEST(LibraryList, FilesDraggedOverTheListAreOutlinedAndDroppedOnce)
{
    ListHarnessView harness(someList());
    // Owned here, as the same data serves three drags.
    std::unique_ptr<QMimeData> files(filesData());
    // Over the recordings and over the header alike.
    for (QPoint at : {QPoint(160, 400), QPoint(160, 20)}) {
        ASSERT_TRUE(dragOver(harness.view, files.get(), at, false)) << at.y();
        EXPECT_TRUE(harness.view.isTargeted());
        EXPECT_TRUE(harness.view.outline()->isVisible());
        // The outline lies over the list, so it must let clicks through.
        EXPECT_TRUE(harness.view.outline()->testAttribute(Qt::WA_TransparentForMouseEvents));
        QDragLeaveEvent leave;
        QApplication::sendEvent(&harness.view, &leave);
        EXPECT_FALSE(harness.view.isTargeted());
        EXPECT_FALSE(harness.view.outline()->isVisible());
    }
    ASSERT_TRUE(dragOver(harness.view, files.get(), QPoint(160, 400), true));
    EXPECT_FALSE(harness.view.isTargeted());
    EXPECT_TRUE(harness.sent.actions.empty()); // gathered later
    // The drop is sent on from the event loop. Both files arrive in one action, in the order
    // dragged.
    QTest::qWait(0);
    QCoreApplication::processEvents();
    EXPECT_EQ(harness.sent.take(), (std::vector<Action>{{Action::FilesDropped{
                                       {QUrl::fromLocalFile("/home/someone/Videos/a.mov"),
                                        QUrl::fromLocalFile("/home/someone/b.png")}}}}));
}

TEST(LibraryList, PlainTextIsNeitherOutlinedNorDropped)
{
    ListHarnessView harness(someList());
    QMimeData text;
    text.setText("Team call");
    // Refused on entering, so although a drop is asked for, no drop event is sent.
    EXPECT_FALSE(dragOver(harness.view, &text, QPoint(160, 20), true));
    EXPECT_FALSE(harness.view.isTargeted());
    QCoreApplication::processEvents();
    EXPECT_TRUE(harness.sent.take().empty());
}

TEST(LibraryList, MainRowsOfferTheMoveMenuDisabledWhileSaving)
{
    ListHarnessView harness(someList());
    auto* recordings = harness.view.recordings();
    const auto rect = recordings->rowRect(id(1));
    ASSERT_FALSE(rect.isEmpty());
    ProjectsViewState saving;
    saving.isSaving = true;
    harness.view.setProjectsState(saving);
    QContextMenuEvent event(QContextMenuEvent::Mouse, rect.center(), recordings->viewport()->mapToGlobal(rect.center()));
    QApplication::sendEvent(recordings->viewport(), &event);
    ASSERT_NE(recordings->openMenu(), nullptr);
    auto* move = harness.view.moveMenu();
    ASSERT_NE(move, nullptr);
    EXPECT_EQ(itemTexts(recordings->openMenu())[1], "Move to Project");
    EXPECT_FALSE(move->menuAction()->isEnabled());
    // The menu is still open: the change of state has to reach the menu already shown, not just
    // the next one.
    harness.view.setProjectsState({});
    EXPECT_TRUE(move->menuAction()->isEnabled());
    itemOf(move, "New Project\u2026")->trigger();
    // The new project is tied to the row the menu was opened on, recording 1.
    EXPECT_EQ(harness.projectsSent.take(), (std::vector<ProjectsViewAction>{{ProjectsViewAction::NewTapped{id(1)}}}));
    recordings->openMenu()->close();
}
