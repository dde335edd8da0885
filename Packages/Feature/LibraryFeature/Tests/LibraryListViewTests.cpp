#include "ListViewFixtures.h"

#include <LibraryFeature/UI/List/CopyMarkView.h>
#include <LibraryFeature/UI/List/RenameFieldView.h>
#include <TestSupport.h>

#include <QAccessible>
#include <QAction>
#include <QDropEvent>
#include <QMenu>
#include <QMimeData>
#include <QPaintEvent>
#include <QRegion>
#include <QShortcut>
#include <QTextDocument>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

using namespace LibraryFeature;
using namespace LibraryFeatureTests;
using Action = LibraryListAction;

namespace {

const auto listViewNow = LibraryViewModelMapper::previewReferenceDate();

// 1 has two cameras under it and is in Design; 2 has two cameras but none listed; 3 has a long name; 4 a name
// that looks like markup. Three files come in.
Shelf sampleShelf()
{
    auto team = madeAt(1, listViewNow, "Team call");
    team.cameras = 3;
    auto demo = madeAt(2, listViewNow, "Demo");
    demo.cameras = 2;
    auto shelf = shelfOf({entry(team, {madeAt(11, listViewNow, "Camera 2"), madeAt(12, listViewNow, "Camera 3")}), entry(demo),
                          entry(madeAt(3, plus(listViewNow, -86400 * 3),
                                       "A recording with a name so long that it cannot fit on two lines of the "
                                       "list however wide the panel is made")),
                          entry(madeAt(4, plus(listViewNow, -86400 * 30), "R&D <b>x</b>"))},
                         ProjectCatalog{{{id(100), "Design"}, {id(101), "Archive"}}, {{id(1), id(100)}}});
    shelf.entries[0].main.mark = CopyMark::kept();
    shelf.entries[1].main.mark = CopyMark::stuck("the folder is full");
    shelf.incoming = {IncomingFile{id(200), "waiting.mov", 1, IncomingFile::Stage::waiting(), {}, true},
                      IncomingFile{id(201), "half.mov", 1, IncomingFile::Stage::bringingIn(0.5), {}, true},
                      IncomingFile{id(202), "angles.mov", 3, IncomingFile::Stage::liningUp(), {}, false}};
    return shelf;
}

LibraryViewModel sampleList(LibraryGrouping grouping = LibraryGrouping::byDate,
                            std::unordered_set<FoundationKit::Uuid> expanded = {id(1)},
                            LibraryScope scope = LibraryScope::all())
{
    return mapList(sampleShelf(), scope, grouping, listViewNow, {}, std::move(expanded));
}

// A point in the row's text column right of the name, where nothing else is.
QPoint blankOf(const RecordingRowParts& parts)
{
    return QPoint(int(parts.row.left() + 2), int(parts.row.top() + 2));
}

std::vector<QString> menuTexts(QMenu* menu)
{
    std::vector<QString> texts;
    for (auto* action : menu->actions()) texts.push_back(action->isSeparator() ? QString("—") : action->text());
    return texts;
}

QAction* menuItem(QMenu* menu, const QString& text)
{
    for (auto* action : menu->actions()) {
        if (action->text() == text) return action;
    }
    return nullptr;
}

} // namespace

TEST(LibraryListView, ClicksDoubleClicksAndTheBadgeEachSendOneAction)
{
    ListHarness harness(sampleList());
    auto team = harness.view.rowParts(id(1));
    auto demo = harness.view.rowParts(id(2));
    ASSERT_FALSE(team.row.isEmpty());

    harness.click(blankOf(team));
    EXPECT_EQ(harness.take(), (std::vector<Action>{{Action::RecordingTapped{id(1)}}}));

    // The name's double click: the first click opens, the double click renames; nothing more.
    harness.doubleClick(centreOf(team.name));
    EXPECT_EQ(harness.take(),
              (std::vector<Action>{{Action::RecordingTapped{id(1)}}, {Action::RenameStarted{id(1)}}}));

    ASSERT_TRUE(team.badgeIsButton);
    harness.click(centreOf(team.badge));
    EXPECT_EQ(harness.take(), (std::vector<Action>{{Action::CamerasToggled{id(1)}}})) << "the badge opens nothing";

    // Two cameras but none listed under it: plain text, a click on it is a click on the row.
    ASSERT_FALSE(demo.badge.isEmpty());
    EXPECT_FALSE(demo.badgeIsButton);
    harness.click(centreOf(demo.badge));
    EXPECT_EQ(harness.take(), (std::vector<Action>{{Action::RecordingTapped{id(2)}}}));

    // A row under an entry has no badge and acts on its own id.
    const auto camera = harness.view.rowParts(id(11));
    EXPECT_TRUE(camera.badge.isEmpty());
    EXPECT_EQ(camera.row.left(), team.row.left() + 14) << "indented";
    harness.click(blankOf(camera));
    EXPECT_EQ(harness.take(), (std::vector<Action>{{Action::RecordingTapped{id(11)}}}));

    // Headers and the give-up button.
    harness.click(harness.view.headerRect("date.today").center());
    EXPECT_EQ(harness.take(), (std::vector<Action>{{Action::GroupToggled{"date.today"}}}));
    harness.click(harness.view.giveUpRect(id(201)).center());
    EXPECT_EQ(harness.take(), (std::vector<Action>{{Action::GiveUpTapped{id(201)}}}));
    harness.click(harness.view.incomingRect(id(201)).center());
    EXPECT_TRUE(harness.take().empty()) << "the rest of an incoming row takes no click";
}

TEST(LibraryListView, NoGiveUpButtonWhenTheFileCannotBeGivenUp)
{
    ListHarness harness(sampleList());
    const QRect row = harness.view.incomingRect(id(202));
    ASSERT_FALSE(row.isEmpty());
    harness.click(QPoint(row.right() - 8 - 11, row.center().y()));
    EXPECT_TRUE(harness.take().empty());
}

TEST(LibraryListView, ADragSendsOneDraggedActionThenCarriesTheName)
{
    ListHarness harness(sampleList());
    const auto demo = harness.view.rowParts(id(2));
    harness.drag(blankOf(demo), blankOf(demo) + QPoint(60, 40));
    EXPECT_EQ(harness.take(), (std::vector<Action>{{Action::RecordingDragged{id(2)}}})) << "no click after a drag";
    EXPECT_EQ(harness.dragged, std::vector<QString>{"Demo"});

    // A move shorter than the drag distance is a click.
    harness.drag(blankOf(demo), blankOf(demo) + QPoint(1, 0));
    EXPECT_EQ(harness.take(), (std::vector<Action>{{Action::RecordingTapped{id(2)}}}));
    EXPECT_EQ(harness.dragged.size(), 1u);
}

TEST(LibraryListView, TheListKeepsWorkingWhenNewListsArriveDuringADrag)
{
    ListHarness harness(sampleList());
    harness.view.setDragStarter([&](QMimeData* data) {
        harness.dragged.push_back(data->text());
        delete data;
        // The drag's own loop lets new lists in: one without the dragged row, then another.
        harness.view.setList(mapList(shelfOf({entry(madeAt(9, listViewNow, "Other"))})));
        harness.view.setList(sampleList(LibraryGrouping::byProject));
    });
    const auto demo = harness.view.rowParts(id(2));
    harness.drag(blankOf(demo), blankOf(demo) + QPoint(0, 80));
    EXPECT_EQ(harness.take(), (std::vector<Action>{{Action::RecordingDragged{id(2)}}}));
    harness.click(blankOf(harness.view.rowParts(id(3))));
    EXPECT_EQ(harness.take(), (std::vector<Action>{{Action::RecordingTapped{id(3)}}}));
}

TEST(LibraryListView, MenusOfferTheRowActionsAndTheProjectSlotOnlyOnMainRows)
{
    ListHarness harness(sampleList());
    harness.view.setProjectMenuSlot([](QMenu& menu, const EntryViewModel& entry, const std::vector<ProjectRowViewModel>& projects) {
        auto* submenu = menu.addMenu("Move to Project");
        for (const auto& project : projects) submenu->addAction(menuItemText(project.title));
        submenu->setObjectName(QString::fromStdString(entry.id().toString()));
    });
    harness.view.show();

    const auto team = harness.view.rowParts(id(1));
    QContextMenuEvent context(QContextMenuEvent::Mouse, blankOf(team), harness.viewport()->mapToGlobal(blankOf(team)));
    QApplication::sendEvent(harness.viewport(), &context);
    ASSERT_TRUE(harness.view.openMenu());
    EXPECT_EQ(menuTexts(harness.view.openMenu()),
              (std::vector<QString>{"Rename", "Move to Project", "Show in Files", "—", "Move to Trash"}));
    menuItem(harness.view.openMenu(), "Show in Files")->trigger();
    EXPECT_EQ(harness.take(), (std::vector<Action>{{Action::RevealTapped{id(1)}}}));
    harness.view.openMenu()->close();
    QApplication::processEvents();

    // Under a row: the same menu without the submenu, acting on the row's own id.
    const auto camera = harness.view.rowParts(id(12));
    QContextMenuEvent underContext(QContextMenuEvent::Mouse, blankOf(camera),
                                   harness.viewport()->mapToGlobal(blankOf(camera)));
    QApplication::sendEvent(harness.viewport(), &underContext);
    ASSERT_TRUE(harness.view.openMenu());
    EXPECT_EQ(menuTexts(harness.view.openMenu()),
              (std::vector<QString>{"Rename", "Show in Files", "—", "Move to Trash"}));
    menuItem(harness.view.openMenu(), "Rename")->trigger();
    menuItem(harness.view.openMenu(), "Move to Trash")->trigger();
    EXPECT_EQ(harness.take(), (std::vector<Action>{{Action::RenameStarted{id(12)}}, {Action::TrashTapped{id(12)}}}));
    harness.view.openMenu()->close();
}

TEST(LibraryListView, TheActionsButtonKeepsItsSlotAndWorksOnlyUnderThePointer)
{
    ListHarness harness(sampleList());
    harness.view.show();
    const auto before = harness.view.rowParts(id(3));
    EXPECT_EQ(before.actions.size(), QSizeF(20, 20));
    EXPECT_TRUE(before.mark.isEmpty());

    // Not hovered: the slot is a plain part of the row.
    harness.send(QEvent::MouseButtonPress, centreOf(before.actions), Qt::LeftButton, Qt::LeftButton);
    harness.send(QEvent::MouseButtonRelease, centreOf(before.actions), Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(harness.take(), (std::vector<Action>{{Action::RecordingTapped{id(3)}}}));
    EXPECT_FALSE(harness.view.openMenu());

    // Hovered: it opens the menu and sends nothing; the name keeps its width.
    harness.move(centreOf(before.name));
    EXPECT_EQ(harness.view.hoveredRow(), id(3));
    const auto hovered = harness.view.rowParts(id(3));
    EXPECT_EQ(hovered.name, before.name);
    harness.click(centreOf(hovered.actions));
    EXPECT_TRUE(harness.take().empty());
    ASSERT_TRUE(harness.view.openMenu());
    EXPECT_EQ(menuTexts(harness.view.openMenu()).front(), "Rename");
    harness.view.openMenu()->close();
}

TEST(LibraryListView, HoverFollowsThePointerAndLeaves)
{
    ListHarness harness(sampleList());
    harness.move(blankOf(harness.view.rowParts(id(2))));
    EXPECT_EQ(harness.view.hoveredRow(), id(2));
    harness.move(blankOf(harness.view.rowParts(id(3))));
    EXPECT_EQ(harness.view.hoveredRow(), id(3));
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(harness.viewport(), &leave);
    EXPECT_EQ(harness.view.hoveredRow(), std::nullopt);
}

TEST(LibraryListView, LongNamesAreCutAfterTwoLines)
{
    ListHarness harness(sampleList(), {300, 600});
    const auto longRow = harness.view.rowParts(id(3));
    const auto shortRow = harness.view.rowParts(id(2));
    LibraryListMetrics metrics;
    EXPECT_DOUBLE_EQ(longRow.name.height(), 2 * metrics.nameLineHeight());
    EXPECT_DOUBLE_EQ(shortRow.name.height(), metrics.nameLineHeight());
    EXPECT_GT(longRow.row.height(), shortRow.row.height());
    EXPECT_EQ(shortRow.row.height(), 48) << "the least height";
    // However much narrower the list, still two lines.
    harness.view.resize(220, 600);
    EXPECT_DOUBLE_EQ(harness.view.rowParts(id(3)).name.height(), 2 * metrics.nameLineHeight());
}

TEST(LibraryListView, NamesShowAsTypedInRowsTooltipsAndMenuItems)
{
    ListHarness harness(sampleList(), {320, 1000});
    bool found = false;
    for (const auto& [name, rect] : harness.view.rowsInView()) found = found || name == "R&D <b>x</b>";
    EXPECT_TRUE(found);

    const auto row = (*harness.view.list().entries)[3].main();
    QTextDocument tooltip;
    tooltip.setHtml(plainToolTip(row.help()));
    EXPECT_EQ(tooltip.toPlainText(), row.help());
    EXPECT_TRUE(row.help().startsWith("R&D <b>x</b>. "));

    QAction item(menuItemText("R&D <b>x</b>"));
    EXPECT_EQ(item.iconText(), "R&D <b>x</b>") << "the text a menu shows";
}

TEST(LibraryListView, TheRenameFieldSubmitsCancelsAndSendsEdits)
{
    // Before the window: the field still focused as the window goes loses its focus and submits then.
    int escapes = 0;
    std::vector<Action> sent;
    QWidget window;
    auto* shortcut = new QShortcut(QKeySequence(Qt::Key_Escape), &window);
    QObject::connect(shortcut, &QShortcut::activated, [&] { ++escapes; });
    auto* other = new QLineEdit(&window);
    other->setGeometry(0, 610, 100, 20);
    auto* view = new LibraryRecordingsView([&](const Action& action) { sent.push_back(action); }, &window);
    view->setGeometry(0, 0, 320, 600);
    view->setList(sampleList());
    window.resize(320, 640);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    view->setRowStates({std::nullopt, std::nullopt, id(2), "Demo"});
    auto* field = view->renameField();
    ASSERT_TRUE(field && field->isVisible());
    EXPECT_TRUE(field->hasFocus()) << "focused when shown";
    EXPECT_EQ(field->text(), "Demo");
    EXPECT_TRUE(view->rowParts(id(2)).name.contains(QRectF(field->geometry()).center()));

    QTest::keyClicks(field, "X");
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent.back(), (Action{Action::TypedNameChanged{"X"}})) << "the whole text, selected at first";
    sent.clear();

    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_EQ(sent, (std::vector<Action>{{Action::RenameSubmitted{}}}));
    // Return and then losing focus: a second submit, which the panel ignores.
    other->setFocus(Qt::MouseFocusReason);
    EXPECT_EQ(sent, (std::vector<Action>{{Action::RenameSubmitted{}}, {Action::RenameSubmitted{}}}));
    sent.clear();

    // The panel ends the edit: the field goes without another submit.
    view->setRowStates({});
    EXPECT_FALSE(field->isVisible());
    EXPECT_TRUE(sent.empty());

    // Escape cancels and the window's Escape does not fire.
    view->setRowStates({std::nullopt, std::nullopt, id(3), "Third"});
    ASSERT_TRUE(field->hasFocus());
    QTest::keyClick(field, Qt::Key_Escape);
    EXPECT_EQ(sent, (std::vector<Action>{{Action::RenameCancelled{}}}));
    EXPECT_EQ(escapes, 0);

    // The panel ends it: the focus the field had goes back to the list, not to the window's next widget.
    view->setRowStates({});
    EXPECT_FALSE(field->isVisible());
    EXPECT_TRUE(view->hasFocus()) << (QApplication::focusWidget() ? std::string(QApplication::focusWidget()->metaObject()->className())
                                                                   : std::string("nothing focused"));
    EXPECT_EQ(sent, (std::vector<Action>{{Action::RenameCancelled{}}})) << "no submit as the focus leaves";
}

TEST(LibraryListView, GroupDropsAreTakenOnlyByProjectWithACarriedRecording)
{
    struct Case {
        const char* name;
        LibraryGrouping grouping;
        std::optional<FoundationKit::Uuid> carried;
        QString header;
        std::vector<Action> expected;
    };
    const QString design = "project.00000000-0000-0000-0000-000000000064";
    const std::vector<Case> cases{
        {"by date", LibraryGrouping::byDate, id(2), "date.today", {}},
        {"nothing carried", LibraryGrouping::byProject, std::nullopt, design, {}},
        {"onto a project, also its own", LibraryGrouping::byProject, id(1), design,
         {{Action::MoveTapped{id(1), id(100)}}}},
        {"onto unassigned", LibraryGrouping::byProject, id(1), "project.unassigned",
         {{Action::MoveTapped{id(1), std::nullopt}}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ListHarness harness(sampleList(c.grouping));
        harness.view.setRowStates({std::nullopt, c.carried, std::nullopt, {}});
        const QRect header = harness.view.headerRect(c.header);
        ASSERT_FALSE(header.isEmpty());
        QMimeData data;
        data.setText("whatever was dragged");
        QDragEnterEvent enter(header.center(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(harness.viewport(), &enter);
        EXPECT_TRUE(enter.isAccepted()) << "a text drag over a header is taken up in either grouping";
        QDropEvent drop(QPointF(header.center()), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(harness.viewport(), &drop);
        EXPECT_EQ(drop.isAccepted(), !c.expected.empty());
        EXPECT_EQ(harness.take(), c.expected);
    }
}

TEST(LibraryListView, TheScrollPositionStaysWithTheScopeAndResetsWhenItChanges)
{
    // Enough rows to scroll.
    std::vector<ShelfEntry> entries;
    for (int i = 1; i <= 60; ++i) entries.push_back(entry(madeAt(std::uint8_t(i), listViewNow)));
    ProjectCatalog catalog{{{id(100), "Design"}}, {}};
    for (int i = 1; i <= 60; i += 2) catalog.assignments.emplace(id(std::uint8_t(i)), id(100));
    const auto shelf = shelfOf(entries, catalog);

    ListHarness harness(mapList(shelf), {300, 400});
    auto* bar = harness.view.verticalScrollBar();
    ASSERT_GT(bar->maximum(), 600);
    bar->setValue(500);
    // A new list of the same scope: a group folded elsewhere, a row renamed.
    auto renamed = shelf;
    renamed.entries[0].main.recording.name = "Renamed";
    harness.view.setList(mapList(renamed));
    EXPECT_EQ(bar->value(), 500);
    harness.view.setList(mapList(renamed, LibraryScope::project(id(100))));
    EXPECT_EQ(bar->value(), 0);
    bar->setValue(200);
    harness.view.setList(mapList(shelf, LibraryScope::project(id(100))));
    EXPECT_EQ(bar->value(), 200);
}

TEST(LibraryListView, FoldedGroupsShowOnlyTheirHeaderAndCollapsedEntriesOnlyTheirMainRow)
{
    const auto list = mapList(sampleShelf(), LibraryScope::all(), LibraryGrouping::byDate, listViewNow, {"date.today"}, {id(1)});
    ListHarness harness(list);
    EXPECT_FALSE(harness.view.headerRect("date.today").isEmpty());
    EXPECT_TRUE(harness.view.rowRect(id(1)).isEmpty());
    EXPECT_FALSE(harness.view.rowRect(id(3)).isEmpty());

    harness.view.setList(sampleList(LibraryGrouping::byDate, {}));
    EXPECT_FALSE(harness.view.rowRect(id(1)).isEmpty());
    EXPECT_TRUE(harness.view.rowRect(id(11)).isEmpty()) << "collapsed entry";
    harness.view.setList(sampleList(LibraryGrouping::byDate, {id(2)}));
    EXPECT_EQ(harness.view.rowRect(id(2)).height(), harness.view.rowParts(id(2)).row.height())
        << "expanded without rows under it: its main row alone";

    // Incoming rows stand above everything.
    EXPECT_LT(harness.view.incomingRect(id(202)).bottom(), harness.view.headerRect("date.today").top());
}

TEST(LibraryListView, TheFootTakesAClickAnywhereOnItsStrip)
{
    std::vector<Action> sent;
    CloudCopiesFootView foot([&](const Action& action) { sent.push_back(action); });
    foot.resize(300, foot.sizeHint().height());
    foot.setFoot(CloudCopiesFootViewModelMapper{}.map(CopiesFoot{std::nullopt, std::nullopt, 3, 0, 0}));
    EXPECT_EQ(foot.height(), 26);
    QTest::mouseClick(&foot, Qt::LeftButton, Qt::NoModifier, QPoint(280, 13));
    EXPECT_EQ(sent, (std::vector<Action>{{Action::CloudCopiesTapped{}}}));
}

TEST(LibraryListView, RowsInViewAreReadableByNameWithTheirActionsButton)
{
    ListHarness harness(sampleList(), {320, 400});
    auto* list = QAccessible::queryAccessibleInterface(&harness.view);
    ASSERT_TRUE(list);
    EXPECT_EQ(list->role(), QAccessible::List);
    const auto inView = harness.view.rowsInView();
    ASSERT_EQ(list->childCount(), int(inView.size()));
    ASSERT_GT(inView.size(), 1u);
    for (int i = 0; i < list->childCount(); ++i) {
        auto* row = list->child(i);
        EXPECT_EQ(row->role(), QAccessible::ListItem);
        EXPECT_EQ(row->text(QAccessible::Name), inView[i].first);
        EXPECT_EQ(list->indexOfChild(row), i);
        ASSERT_EQ(row->childCount(), 1);
        EXPECT_EQ(row->child(0)->role(), QAccessible::Button);
        EXPECT_EQ(row->child(0)->text(QAccessible::Name), "Recording actions");
        EXPECT_EQ(row->child(0)->parent(), row);
    }
    // Scrolled to the end: the rows now in view, and the first ones no longer.
    harness.view.verticalScrollBar()->setValue(harness.view.verticalScrollBar()->maximum());
    const auto later = harness.view.rowsInView();
    ASSERT_EQ(list->childCount(), int(later.size()));
    EXPECT_EQ(list->child(int(later.size()) - 1)->text(QAccessible::Name), later.back().first);
}

namespace {

// 200 entries, every third with a name that takes two lines, a few with rows under them.
Shelf longShelf()
{
    std::vector<ShelfEntry> entries;
    for (int i = 1; i <= 200; i += 4) {
        const auto name = [&](int n) {
            return n % 3 == 0 ? "A recording with a name long enough for two lines, number " + std::to_string(n)
                              : std::string();
        };
        entries.push_back(entry(madeAt(std::uint8_t(i), plus(listViewNow, -60.0 * i), name(i)),
                                {madeAt(std::uint8_t(i + 1), listViewNow, name(i + 1))}));
        entries.push_back(entry(madeAt(std::uint8_t(i + 2), plus(listViewNow, -60.0 * i - 1), name(i + 2))));
        entries.push_back(entry(madeAt(std::uint8_t(i + 3), plus(listViewNow, -60.0 * i - 2), name(i + 3))));
    }
    return shelfOf(entries);
}

LibraryViewModel longList(const Shelf& shelf = longShelf(), std::unordered_set<FoundationKit::Uuid> expanded = {})
{
    for (int i = 1; i <= 200; i += 16) expanded.insert(id(std::uint8_t(i)));
    return mapList(shelf, LibraryScope::all(), LibraryGrouping::byDate, listViewNow, {}, expanded);
}

// The list as laid out with every name measured at once.
LibraryListLayout measuredLayout(const LibraryRecordingsView& view, const std::optional<FoundationKit::Uuid>& marked = {})
{
    LibraryListMetrics metrics;
    return LibraryListLayout::make(view.list(), view.viewport()->width(), metrics, marked);
}

std::vector<QRectF> rectsOf(const LibraryListLayout& layout, double until = 1e12)
{
    std::vector<QRectF> rects;
    for (const auto& item : layout.items) {
        if (item.rect.top() < until) rects.push_back(item.rect);
    }
    return rects;
}

void settle(const LibraryRecordingsView& view)
{
    for (int i = 0; i < 200 && !view.listLayout().isExact(); ++i) QApplication::processEvents();
}

} // namespace

TEST(LibraryListView, ALongListShowsItsRowsAsMeasuredAtOnceAndEndsUpExactlyAsLaidOutAtOnce)
{
    ListHarness harness(longList(), {300, 400});
    auto* bar = harness.view.verticalScrollBar();
    // Everything in sight, and a page below it, is where a layout measuring every name puts it.
    const auto expected = measuredLayout(harness.view);
    ASSERT_EQ(harness.view.listLayout().items.size(), expected.items.size());
    EXPECT_EQ(rectsOf(harness.view.listLayout(), 800), rectsOf(expected, 800));

    // Once the view has been painted and the loop has run, the rest too, and the scroll range with it.
    harness.viewport()->repaint();
    settle(harness.view);
    const auto settled = measuredLayout(harness.view); // the scroll bar may have taken its width since
    EXPECT_EQ(rectsOf(harness.view.listLayout()), rectsOf(settled));
    EXPECT_EQ(harness.view.listLayout().height, settled.height);
    EXPECT_EQ(bar->maximum(), int(std::ceil(settled.height)) - harness.viewport()->height());

    // Another width and a marked row: laid out again from what is known, still exactly.
    harness.view.resize(260, 400);
    harness.view.setRowStates({id(9), std::nullopt, std::nullopt, {}});
    settle(harness.view);
    EXPECT_EQ(rectsOf(harness.view.listLayout()), rectsOf(measuredLayout(harness.view, id(9))));
}

TEST(LibraryListView, ALongListScrolledToItsEndBeforeItsNamesAreMeasuredStaysAtTheEnd)
{
    ListHarness harness(longList(), {300, 400});
    auto* bar = harness.view.verticalScrollBar();
    bar->setValue(bar->maximum());
    const auto expected = measuredLayout(harness.view);
    EXPECT_EQ(rectsOf(harness.view.listLayout()), rectsOf(expected));
    EXPECT_EQ(bar->value(), bar->maximum());
    EXPECT_EQ(bar->maximum(), int(std::ceil(expected.height)) - harness.viewport()->height());
    EXPECT_EQ(harness.view.rowIdsInView().back(), (*harness.view.list().groups).back().entries.back().id());

    // Halfway down, then a new list of the same scope: the same position, and what is in sight is exact.
    bar->setValue(bar->maximum() / 2);
    const int middle = bar->value();
    harness.view.setList(longList());
    EXPECT_EQ(bar->value(), middle);
    EXPECT_EQ(rectsOf(harness.view.listLayout(), middle + 400), rectsOf(measuredLayout(harness.view), middle + 400));
}

namespace {

// The regions of the viewport painted while the loop runs.
struct PaintedRegions : QObject {
    QRegion painted;
    int paints = 0;
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            painted += static_cast<QPaintEvent*>(event)->region();
            ++paints;
        }
        return false;
    }
};

Shelf renamed(Shelf shelf, const FoundationKit::Uuid& recording, const std::string& name)
{
    for (auto& made : shelf.entries) {
        if (made.main.recording.id == recording) made.main.recording.name = name;
    }
    return shelf;
}

} // namespace

TEST(LibraryListView, ANewListRepaintsOnlyWhatLooksDifferentInSight)
{
    ListHarness harness(longList(), {300, 400});
    harness.viewport()->repaint();
    settle(harness.view);
    // In sight: main rows with a one-line name, and closed entries with a row under them.
    std::vector<FoundationKit::Uuid> renamable, openable;
    for (const auto& shown : harness.view.rowIdsInView()) {
        const int n = shown.bytes[15];
        if (n % 4 != 2 && n % 3 != 0) renamable.push_back(shown);
        if (n % 4 == 1 && n % 16 != 1) openable.push_back(shown);
    }
    ASSERT_GE(renamable.size(), 2u);
    ASSERT_GE(openable.size(), 1u);
    const auto second = renamable[1];
    const auto below = (*harness.view.list().entries).back().id();
    ASSERT_TRUE(harness.view.rowRect(below).bottom() > 400);

    PaintedRegions regions;
    harness.viewport()->installEventFilter(&regions);
    const auto paintsAfter = [&](const LibraryViewModel& list) {
        for (int i = 0; i < 5; ++i) QApplication::processEvents();
        regions.painted = {};
        regions.paints = 0;
        harness.view.setList(list);
        for (int i = 0; i < 5; ++i) QApplication::processEvents();
        return regions.painted;
    };

    // The same rows mapped anew: nothing to paint.
    // The same rows mapped anew: nothing to paint (once the pointer's hover has settled).
    paintsAfter(longList());
    EXPECT_TRUE(paintsAfter(longList()).isEmpty());
    // A row in sight renamed to a name of the same lines: that row alone.
    const Shelf one = renamed(longShelf(), second, "Renamed");
    const QRegion painted = paintsAfter(longList(one));
    EXPECT_TRUE(painted.contains(harness.view.rowRect(second)));
    EXPECT_LE(painted.boundingRect().height(), harness.view.rowRect(second).height() + 2);
    // A row below the view renamed: nothing in sight changes.
    EXPECT_TRUE(paintsAfter(longList(renamed(one, below, "Renamed"))).isEmpty());
    // An entry in sight opened: the rows below it move, so all of the view.
    const QRegion all = paintsAfter(longList(longShelf(), {openable[0]}));
    EXPECT_TRUE(all.contains(harness.viewport()->rect()));
}

// A rename or a carry begun or ended paints its rows again, and only them (the focus going to the rename field
// and back too); typing in the field paints nothing of the list outside the field.
TEST(LibraryListView, ARenameOrACarryRepaintsOnlyTheRowsItConcerns)
{
    ListHarness harness(longList(), {300, 400});
    harness.viewport()->repaint();
    settle(harness.view);
    const auto shown = harness.view.rowIdsInView();
    ASSERT_GE(shown.size(), 4u);
    const auto first = shown[1], second = shown[3];
    PaintedRegions regions;
    harness.viewport()->installEventFilter(&regions);
    const auto paintsAfter = [&](const LibraryRowStates& states) {
        for (int i = 0; i < 5; ++i) QApplication::processEvents();
        regions.painted = {};
        harness.view.setRowStates(states);
        for (int i = 0; i < 5; ++i) QApplication::processEvents();
        return regions.painted;
    };
    const auto onlyRows = [&](const QRegion& painted, std::vector<FoundationKit::Uuid> ids) {
        QRegion rows;
        for (const auto& row : ids) {
            const QRect rect = harness.view.rowRect(row);
            EXPECT_TRUE(painted.contains(rect.adjusted(0, 0, -1, -1))) << "a row whose look changed is painted";
            rows += rect.adjusted(-1, -1, 1, 1);
        }
        EXPECT_TRUE((painted - rows).isEmpty()) << "nothing else is painted";
    };
    const std::nullopt_t none = std::nullopt;
    onlyRows(paintsAfter({none, none, first, "Typed"}), {first});
    EXPECT_TRUE((paintsAfter({none, none, first, "Typed more"}) - harness.view.renameField()->geometry()).isEmpty());
    onlyRows(paintsAfter({none, none, second, "Other"}), {first, second});
    onlyRows(paintsAfter({}), {second});
    onlyRows(paintsAfter({none, first, none, ""}), {first});
    onlyRows(paintsAfter({none, second, none, ""}), {first, second});
    onlyRows(paintsAfter({}), {second});
    // Marking may move the rows: all of the view.
    EXPECT_TRUE(paintsAfter({first, none, none, ""}).contains(harness.viewport()->rect()));
}

TEST(LibraryListView, ANewListSharingEntriesWithTheLastIsLaidOutAsIfMeasuredAtOnce)
{
    // Mapped as the panel maps each shelf: the entries a shelf did not change are the last list's objects.
    const LibraryViewModelMapper mapper;
    LibraryViewModelMapper::Memory memory;
    std::unordered_set<FoundationKit::Uuid> expanded;
    for (int i = 1; i <= 200; i += 16) expanded.insert(id(std::uint8_t(i)));
    const auto mapped = [&](const Shelf& shelf) {
        return mapper.map(std::make_shared<const Shelf>(shelf), LibraryScope::all(), LibraryGrouping::byDate, listViewNow, {},
                          expanded, memory);
    };
    Shelf shelf = longShelf();
    ListHarness harness(mapped(shelf), {300, 400});
    harness.viewport()->repaint();
    settle(harness.view);
    const auto before = harness.view.list();

    // In sight, a name of one line grows to two and one of two shrinks to one; far below, one grows.
    const std::string longName = "A recording renamed to a name long enough for two lines";
    shelf = renamed(renamed(renamed(shelf, id(5), longName), id(3), "Short"), id(199), longName);
    harness.view.setList(mapped(shelf));
    const auto sameEntry = [&](int n) {
        const auto of = [n](const LibraryViewModel& list) {
            return *std::find_if(list.entries->begin(), list.entries->end(),
                                 [n](const EntryViewModel& entry) { return entry.id() == id(std::uint8_t(n)); });
        };
        return of(harness.view.list()).content.isSameObject(of(before).content);
    };
    ASSERT_TRUE(sameEntry(1) && sameEntry(4) && sameEntry(197));
    ASSERT_FALSE(sameEntry(3) || sameEntry(5) || sameEntry(199));
    ASSERT_LT(harness.view.rowRect(id(5)).top(), 400);
    EXPECT_EQ(rectsOf(harness.view.listLayout(), 800), rectsOf(measuredLayout(harness.view), 800));
    harness.viewport()->repaint();
    settle(harness.view);
    EXPECT_EQ(rectsOf(harness.view.listLayout()), rectsOf(measuredLayout(harness.view)));
    EXPECT_EQ(harness.view.listLayout().height, measuredLayout(harness.view).height);

    // The marked row's weight, through a new list that keeps its entry and through a new mark on the same list.
    const auto weights = [](const LibraryListLayout& layout) {
        std::vector<bool> marked;
        for (const auto& item : layout.items) marked.push_back(item.nameMarked);
        return marked;
    };
    harness.view.setRowStates({id(4), std::nullopt, std::nullopt, ""});
    shelf = renamed(shelf, id(7), "Renamed while marked");
    harness.view.setList(mapped(shelf));
    ASSERT_TRUE(sameEntry(4));
    EXPECT_EQ(weights(harness.view.listLayout()), weights(measuredLayout(harness.view, id(4))));
    harness.view.setRowStates({id(1), std::nullopt, std::nullopt, ""});
    EXPECT_EQ(weights(harness.view.listLayout()), weights(measuredLayout(harness.view, id(1))));
    harness.view.setList(mapped(renamed(shelf, id(7), "Renamed once more")));
    EXPECT_EQ(weights(harness.view.listLayout()), weights(measuredLayout(harness.view, id(1))));
}

TEST(LibraryListView, ASecondViewOfNamesAnotherViewMeasuredEndsUpExactlyAsLaidOutAtOnce)
{
    ListHarness first(longList(), {300, 400});
    first.viewport()->repaint();
    settle(first.view);
    ASSERT_TRUE(first.view.listLayout().isExact());

    // Every name is known already; the second view still lays out only what comes in sight before its paint.
    ListHarness second(longList(), {300, 400});
    EXPECT_EQ(rectsOf(second.view.listLayout(), 800), rectsOf(measuredLayout(second.view), 800));
    second.viewport()->repaint();
    settle(second.view);
    EXPECT_TRUE(second.view.listLayout().isExact());
    EXPECT_EQ(rectsOf(second.view.listLayout()), rectsOf(measuredLayout(second.view)));
    EXPECT_EQ(second.view.verticalScrollBar()->maximum(), first.view.verticalScrollBar()->maximum());
}

TEST(LibraryListView, TheScrollBarLooksAsAPlainOneAtEveryPlaceAndAgainFromWhatItKept)
{
    ListHarness first(longList(), {300, 400});
    ListHarness second(longList(), {300, 400});
    for (auto* harness : {&first, &second}) {
        harness->viewport()->repaint();
        settle(harness->view);
    }
    auto* bar = first.view.verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0);
    ASSERT_GT(bar->height(), 300);
    QWidget holder;
    QScrollBar plain(Qt::Vertical, &holder);
    plain.setPalette(bar->palette());
    plain.setGeometry(bar->geometry());
    plain.setRange(bar->minimum(), bar->maximum());
    plain.setPageStep(bar->pageStep());
    for (const int value : {0, bar->maximum() / 3, bar->maximum()}) {
        SCOPED_TRACE(value);
        bar->setValue(value);
        plain.setValue(value);
        second.view.verticalScrollBar()->setValue(value);
        const QImage expected = plain.grab().toImage();
        EXPECT_LE(TestSupport::largestChannelDifference(bar->grab().toImage(), expected), 2);
        // Painted again from the kept picture, in this view and in another one.
        EXPECT_LE(TestSupport::largestChannelDifference(bar->grab().toImage(), expected), 2);
        EXPECT_LE(TestSupport::largestChannelDifference(second.view.verticalScrollBar()->grab().toImage(), expected), 2);
    }
}
