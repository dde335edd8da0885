/*
 * Builds the projects popover, the project editor and the move menu as real Qt widgets, feeds them
 * view models and state, and checks what they show and which ProjectsViewAction values they send.
 * The widgets don't change the selection or the name themselves: a click or key only sends an
 * action, and the display follows the next setState. Sent collects those actions, and take returns
 * what has gathered since the last call, so each check covers only the steps just before it.
 * Editor tests also need an active window, because Qt gives keyboard focus only there.
 */
#include "PanelViewFixtures.h"

#include <LibraryFeature/UI/Projects/RecordingProjectMenu.h>

#include <DesignKit/EmptyState.h>
#include <DesignKit/InkButton.h>
#include <DesignKit/LineButton.h>
#include <DesignKit/WrappedText.h>

#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

using namespace LibraryFeature;
using namespace LibraryFeatureTests;
using Operation = ProjectEditorViewModel::Operation;

namespace {

// The popover's content on screen, as the header hangs it.
struct Popover {
    // Declared before window so that it is destroyed after it: the view sends into this collector
    // and must not outlive it.
    Sent<ProjectsViewAction> sent;
    QWidget window;
    // Owned by window as its child widget, so it is never deleted here.
    ProjectsView* view;

    explicit Popover(const ProjectsViewModel& list, ProjectsViewState state = {})
    {
        view = new ProjectsView(sent.sink(), &window);
        view->setList(list);
        view->setState(state);
        window.resize(ProjectsView::contentWidth, 600);
        // The window has no layout, so the view is sized by hand, and only after list and state
        // are set, since both decide how tall it wants to be.
        view->resize(view->sizeHint());
        window.show();
    }
    void relayout()
    {
        // Needed before measuring children: the size hint is taken again now that the view is
        // shown, and pending layout events are run so that the widths are final.
        view->resize(view->sizeHint());
        QCoreApplication::processEvents();
    }
};

// Delivers the context menu event straight to the widget, so the result can be checked as soon as
// the call returns, without depending on the platform's right-button handling.
void rightClick(QWidget* widget)
{
    QContextMenuEvent event(QContextMenuEvent::Mouse, widget->rect().center(), widget->mapToGlobal(widget->rect().center()));
    QApplication::sendEvent(widget, &event);
}

void pressKey(QWidget* widget, int key)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
    QKeyEvent overrideEvent(QEvent::ShortcutOverride, key, Qt::NoModifier);
    // Qt offers a key as a ShortcutOverride before it delivers the press, so the same order is
    // kept here. The events go to the given widget whether or not it has the focus.
    QApplication::sendEvent(widget, &overrideEvent);
    QApplication::sendEvent(widget, &press);
    QApplication::sendEvent(widget, &release);
}

} // namespace

TEST(ProjectsPopover, FiveProjectsStandAtFullHeightAndSixScrollIn128Points)
{
    {
        Popover popover(projectsList(5));
        EXPECT_EQ(popover.view->projectRows().size(), 5u);
        EXPECT_EQ(popover.view->scroller(), nullptr);
        // Counts stand in one column: the fixed rows leave the menu's room free.
        popover.relayout();
        const auto* first = popover.view->projectRows().front();
        EXPECT_EQ(first->width(), ProjectsView::contentWidth);
        // The button stops 24 pixels short of the row's right edge, which is the room kept for the
        // menu. The next check ties the fixed row to the same total width.
        EXPECT_EQ(first->scopeButton()->width() + 2 + 22, first->width());
        EXPECT_EQ(popover.view->allRow()->width(), first->width());
    }
    Popover popover(projectsList(6));
    ASSERT_NE(popover.view->scroller(), nullptr);
    EXPECT_EQ(popover.view->projectRows().size(), 6u);
    // Rows are 24 high, as the long name test checks, so six need at least 144 and can't fit in
    // 128; hence the scroller.
    EXPECT_EQ(popover.view->scroller()->height(), 128);
    EXPECT_EQ(popover.view->scroller()->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
}

TEST(ProjectsPopover, NoProjectsLeaveTheHeaderWithNothingBelow)
{
    Popover popover(projectsList(0));
    // An empty list has no placeholder: no rows, no scroller and no panel, only the header.
    EXPECT_TRUE(popover.view->projectRows().empty());
    EXPECT_EQ(popover.view->scroller(), nullptr);
    EXPECT_EQ(popover.view->editorView(), nullptr);
    EXPECT_EQ(popover.view->failurePanel(), nullptr);
    EXPECT_TRUE(popover.view->header()->isVisible());
}

TEST(ProjectsPopover, OnlyProjectRowsHaveMenusAndRenameStartsFromTheShownTitle)
{
    // The ampersand matters because Qt reads a single one in button and menu text as a mnemonic
    // mark. The rename action must carry the title as stored, not an escaped form.
    Popover popover(projectsList(2, {"Client & Co", "Zebra"}));
    EXPECT_EQ(popover.view->allRow()->actionsButton(), nullptr);
    EXPECT_EQ(popover.view->unassignedRow()->actionsButton(), nullptr);
    rightClick(popover.view->allRow());
    EXPECT_EQ(popover.view->allRow()->openMenu(), nullptr);
    rightClick(popover.view->unassignedRow());
    EXPECT_EQ(popover.view->unassignedRow()->openMenu(), nullptr);

    auto* row = popover.view->projectRows().front();
    ASSERT_NE(row->actionsButton(), nullptr);
    EXPECT_EQ(row->actionsButton()->accessibleName(), "Project Actions");
    row->actionsButton()->click();
    // The menu can be inspected right after the click, so opening it must not block until it is
    // closed.
    ASSERT_NE(row->openMenu(), nullptr);
    EXPECT_EQ(itemTexts(row->openMenu()), (std::vector<QString>{"Rename Project\u2026", "Remove Project\u2026"}));
    itemOf(row->openMenu(), "Rename Project\u2026")->trigger();
    // Triggering an item from code doesn't close its menu, so it is closed by hand before the
    // right click opens the next one.
    row->openMenu()->close();
    rightClick(row);
    ASSERT_NE(row->openMenu(), nullptr);
    itemOf(row->openMenu(), "Remove Project\u2026")->trigger();
    EXPECT_EQ(popover.sent.take(), (std::vector<ProjectsViewAction>{
                                       {ProjectsViewAction::RenameTapped{id(100), "Client & Co"}},
                                       {ProjectsViewAction::RemoveTapped{id(100)}}}));
}

TEST(ProjectsPopover, EveryRowSendsItsScopeAlsoWhenAlreadySelected)
{
    // Ids in projectsList start at 100, so 101 is the second project, at index 1.
    Popover popover(projectsList(2), ProjectsViewState{LibraryScope::project(id(101))});
    EXPECT_FALSE(popover.view->allRow()->isSelected());
    EXPECT_TRUE(popover.view->projectRows()[1]->isSelected());
    EXPECT_TRUE(popover.view->projectRows()[1]->scopeButton()->isChecked());
    popover.view->projectRows()[1]->scopeButton()->click();
    popover.view->allRow()->scopeButton()->click();
    popover.view->unassignedRow()->scopeButton()->click();
    popover.view->newButton()->click();
    // Clicking the selected row still reports its scope, which the reducer needs in order to close
    // an open editor. The popover's own New button names no recording, hence the nullopt.
    EXPECT_EQ(popover.sent.take(), (std::vector<ProjectsViewAction>{
                                       {ProjectsViewAction::ScopeTapped{LibraryScope::project(id(101))}},
                                       {ProjectsViewAction::ScopeTapped{LibraryScope::all()}},
                                       {ProjectsViewAction::ScopeTapped{LibraryScope::unassigned()}},
                                       {ProjectsViewAction::NewTapped{std::nullopt}}}));
    // The check mark follows the selection, and stays put when clicked.
    EXPECT_TRUE(popover.view->projectRows()[1]->scopeButton()->isChecked());
    popover.view->setState(ProjectsViewState{LibraryScope::all()});
    EXPECT_TRUE(popover.view->allRow()->isSelected());
    EXPECT_FALSE(popover.view->projectRows()[1]->isSelected());
}

TEST(ProjectsPopover, NothingRespondsWhileSaving)
{
    ProjectsViewState saving;
    saving.isSaving = true;
    Popover popover(projectsList(2), saving);
    // Real mouse events are used, so the checks cover what a user's click would do.
    QTest::mouseClick(popover.view->allRow()->scopeButton(), Qt::LeftButton);
    QTest::mouseClick(popover.view->projectRows()[0]->scopeButton(), Qt::LeftButton);
    QTest::mouseClick(popover.view->projectRows()[0]->actionsButton(), Qt::LeftButton);
    QTest::mouseClick(popover.view->newButton(), Qt::LeftButton);
    EXPECT_TRUE(popover.sent.take().empty());
    EXPECT_EQ(popover.view->projectRows()[0]->openMenu(), nullptr);
    popover.view->setState({});
    // The same click now sends one action, which proves that the silence above came from isSaving
    // and not from clicks that missed.
    QTest::mouseClick(popover.view->newButton(), Qt::LeftButton);
    EXPECT_EQ(popover.sent.take().size(), 1u);
}

TEST(ProjectsPopover, TheFootShowsTheEditorOverTheErrorOverTheUnavailableMessage)
{
    auto list = projectsList(1);
    // This message belongs to the list, while the error below belongs to the state; the foot has
    // to choose between the two sources.
    list.unavailableMessage = "Projects could not be loaded.";
    Popover popover(list);
    ASSERT_NE(popover.view->failurePanel(), nullptr);
    EXPECT_EQ(popover.view->failurePanel()->message()->text(), "Projects could not be loaded.");

    ProjectsViewState state;
    state.error = "This project is no longer available.";
    popover.view->setState(state);
    ASSERT_NE(popover.view->failurePanel(), nullptr);
    // The list still has its own message, so the panel shows that a failed change takes
    // precedence.
    EXPECT_EQ(popover.view->failurePanel()->message()->text(), "This project is no longer available.");
    EXPECT_EQ(popover.view->editorView(), nullptr);

    state.editor = editorFor(Operation::create());
    popover.view->setState(state);
    // The error is still set in the state but must not appear twice, so the panel goes away as
    // soon as an editor opens.
    EXPECT_EQ(popover.view->failurePanel(), nullptr);
    ASSERT_NE(popover.view->editorView(), nullptr);
    // The editor shows the error itself.
    EXPECT_FALSE(popover.view->editorView()->errorLine()->isHidden());
    EXPECT_EQ(popover.view->editorView()->errorText()->text(), "This project is no longer available.");

    // Neither disables anything.
    state.editor.reset();
    popover.view->setState(state);
    // A failed load or a refused change is only information: scopes can still be chosen and
    // projects added. Only saving blocks input.
    EXPECT_TRUE(popover.view->allRow()->isEnabled());
    EXPECT_TRUE(popover.view->newButton()->isEnabled());
}

TEST(ProjectsPopover, ALongNameStaysOnOneLineWithTheCountBesideIt)
{
    // Two hundred of the widest letters can't fit the content width, so a title that wrapped would
    // make the row taller than 24.
    Popover popover(projectsList(1, {std::string(200, 'W')}));
    popover.relayout();
    const auto* row = popover.view->projectRows().front();
    EXPECT_EQ(row->height(), 24);
}

namespace {

// Shows one editor without the popover around it, so focus, keys and height can be tested by
// themselves. The arguments mirror setState: name, error and saving flag.
struct EditorHarness {
    Sent<ProjectsViewAction> sent;
    QWidget window;
    ProjectEditorView* view;

    explicit EditorHarness(const Operation& operation, const QString& name = {}, std::optional<QString> error = {},
                           bool saving = false)
    {
        view = new ProjectEditorView(editorFor(operation), sent.sink(), &window);
        view->setState(name, error, saving);
        // The height depends on the width, because texts wrap, and on the error, so it is worked
        // out after setState.
        view->resize(ProjectsView::contentWidth, view->heightForWidth(ProjectsView::contentWidth));
        window.resize(300, 300);
        window.show();
        window.activateWindow();
        // hasFocus is true only in the active window. EXPECT is used because a gtest ASSERT
        // returns from the function and can't be used in a constructor.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    }
};

} // namespace

TEST(ProjectEditor, ANewProjectEditorTakesTheFocusAndSendsEachEditWhole)
{
    EditorHarness editor(Operation::create());
    ASSERT_NE(editor.view->nameField(), nullptr);
    EXPECT_TRUE(editor.view->nameField()->hasFocus());
    EXPECT_EQ(editor.view->nameField()->text(), "");
    EXPECT_EQ(editor.view->nameField()->placeholderText(), "Project name");
    EXPECT_EQ(editor.view->explanation(), nullptr);
    // isHidden reads the widget's own flag, so the result doesn't depend on whether its parents
    // are on screen.
    EXPECT_TRUE(editor.view->errorLine()->isHidden());
    QTest::keyClick(editor.view->nameField(), Qt::Key_D);
    QTest::keyClick(editor.view->nameField(), Qt::Key_Return);
    // The D key without Shift types a lower-case "d". NameChanged carries the field's whole text,
    // not just the added character, so the receiver can store it as it is.
    EXPECT_EQ(editor.sent.take(), (std::vector<ProjectsViewAction>{{ProjectsViewAction::NameChanged{"d"}},
                                                                    {ProjectsViewAction::SubmitTapped{}}}));
    // The field shows the screen's name, whatever was typed.
    editor.view->setState("Design", std::nullopt, false);
    EXPECT_EQ(editor.view->nameField()->text(), "Design");
    editor.view->submitButton()->click();
    editor.view->cancelButton()->click();
    EXPECT_EQ(editor.sent.take(), (std::vector<ProjectsViewAction>{{ProjectsViewAction::SubmitTapped{}},
                                                                    {ProjectsViewAction::CancelTapped{}}}));
}

TEST(ProjectEditor, ARenameEditorStartsWithTheProjectsName)
{
    // The operation holds only the id; the name comes in through setState, as the reducer prefills
    // it.
    EditorHarness editor(Operation::rename(id(100)), "Design");
    EXPECT_EQ(editor.view->nameField()->text(), "Design");
}

TEST(ProjectEditor, ARemoveEditorHasNoFieldAndReturnDoesNothingButEscapeCancels)
{
    EditorHarness editor(Operation::remove(id(100)));
    EXPECT_EQ(editor.view->nameField(), nullptr);
    ASSERT_NE(editor.view->explanation(), nullptr);
    EXPECT_EQ(editor.view->explanation()->text(), "Its recordings will move to Unassigned.");
    // With no field to hold the focus, the editor itself must take it, or Escape would never reach
    // it.
    EXPECT_TRUE(editor.view->hasFocus());
    pressKey(editor.view, Qt::Key_Return);
    pressKey(editor.view, Qt::Key_Enter);
    // A removal has to be confirmed with its button, so a stray Return or Enter can't trigger it.
    EXPECT_TRUE(editor.sent.take().empty());
    pressKey(editor.view, Qt::Key_Escape);
    EXPECT_EQ(editor.sent.take(), (std::vector<ProjectsViewAction>{{ProjectsViewAction::CancelTapped{}}}));
}

TEST(ProjectEditor, EscapeFromTheFieldCancelsBeforeAnyShortcutTakesIt)
{
    EditorHarness editor(Operation::create());
    QKeyEvent overrideEvent(QEvent::ShortcutOverride, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(editor.view->nameField(), &overrideEvent);
    // Accepting the override tells Qt to deliver Escape as a normal key press instead of letting a
    // shortcut elsewhere in the window use it.
    EXPECT_TRUE(overrideEvent.isAccepted());
    QTest::keyClick(editor.view->nameField(), Qt::Key_Escape);
    // Exactly one cancel: accepting the override only claims the key, and the key press that
    // follows does the sending.
    EXPECT_EQ(editor.sent.take(), (std::vector<ProjectsViewAction>{{ProjectsViewAction::CancelTapped{}}}));
}

TEST(ProjectEditor, WhileSavingTypingButtonsAndEscapeDoNothing)
{
    EditorHarness editor(Operation::create(), "Des", std::nullopt, true);
    QTest::keyClick(editor.view->nameField(), Qt::Key_X);
    QTest::keyClick(editor.view->nameField(), Qt::Key_Return);
    QTest::keyClick(editor.view->nameField(), Qt::Key_Escape);
    QTest::mouseClick(editor.view->submitButton(), Qt::LeftButton);
    QTest::mouseClick(editor.view->cancelButton(), Qt::LeftButton);
    EXPECT_TRUE(editor.sent.take().empty());
    // The field must not keep the typed "x" either, or it would show a name that differs from the
    // one being saved.
    EXPECT_EQ(editor.view->nameField()->text(), "Des");
}

TEST(ProjectEditor, TheErrorLineWrapsAndMakesTheEditorTaller)
{
    EditorHarness editor(Operation::create());
    // All three heights are measured at the same width, so any growth comes from the error text
    // alone.
    const int plain = editor.view->heightForWidth(ProjectsView::contentWidth);
    editor.view->setState("", "Enter a project name.", false);
    const int oneLine = editor.view->heightForWidth(ProjectsView::contentWidth);
    // Four copies of the sentence are too long for one line, so the text has to wrap and the
    // height must grow again.
    editor.view->setState("", QString("A project with that name already exists. ").repeated(4), false);
    const int long_ = editor.view->heightForWidth(ProjectsView::contentWidth);
    EXPECT_GT(oneLine, plain);
    EXPECT_GT(long_, oneLine);
}

TEST(ProjectEditor, AnotherOperationGetsANewEditorWhoseFieldTakesTheFocus)
{
    Sent<ProjectsViewAction> sent;
    QWidget window;
    auto* view = new ProjectsView(sent.sink(), &window);
    view->setList(projectsList(2));
    window.resize(300, 600);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    ProjectsViewState state;
    state.editor = editorFor(Operation::create());
    view->setState(state);
    view->resize(view->sizeHint());
    auto* first = view->editorView();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->nameField()->hasFocus());
    // The same operation keeps its editor.
    state.name = "Des";
    view->setState(state);
    // Comparing the pointer proves that the widget was kept. A new editor for each state change
    // would disturb the cursor and the focus while the user types.
    EXPECT_EQ(view->editorView(), first);
    EXPECT_EQ(first->nameField()->text(), "Des");

    state.editor = editorFor(Operation::rename(id(101)));
    state.name = "Project 2";
    view->setState(state);
    ASSERT_NE(view->editorView(), nullptr);
    // Only the address of the first editor is compared; don't use that pointer past this point, as
    // the view has replaced it.
    EXPECT_NE(view->editorView(), first);
    EXPECT_EQ(view->editorView()->nameField()->text(), "Project 2");
    EXPECT_TRUE(view->editorView()->nameField()->hasFocus());
}

namespace {

// Builds an entry for recording 7 that lies in the given project, or in none when the value is
// empty. The menu derives its items from that project.
EntryViewModel entryIn(std::optional<FoundationKit::Uuid> project)
{
    EntryViewModel::Content content;
    content.main.id = id(7);
    content.main.name = "Demo";
    content.projectID = project;
    return EntryViewModel{Shared<EntryViewModel::Content>(std::move(content)), false};
}

} // namespace

TEST(MoveToProjectMenu, OffersItsFourShapes)
{
    Sent<ProjectsViewAction> sent;
    // The ids are 100 to 102, so 101 below is "Beta & Co" and 120 matches no row.
    const auto three = projectsList(3, {"Alpha", "Beta & Co", "Gamma"}).projects;
    struct Case {
        const char* name;
        std::optional<FoundationKit::Uuid> project;
        std::vector<ProjectRowViewModel> rows;
        std::vector<QString> items;
        std::vector<bool> enabled;
        int checked; // the item with the checkmark, or -1
    };
    // Take the second case: the items are New Project, a dash, Alpha, then "Beta && Co" at index
    // 3, which is disabled and checked because the recording is already there. Unassigned is
    // offered whenever the entry has a project, even one that isn't listed. The doubled ampersand
    // makes Qt show a single one instead of a mnemonic.
    const std::vector<Case> cases{
        {"in no project", std::nullopt, three,
         {"New Project\u2026", "—", "Alpha", "Beta && Co", "Gamma"}, {true, true, true, true, true}, -1},
        {"in the second", id(101), three,
         {"New Project\u2026", "—", "Alpha", "Beta && Co", "Gamma", "—", "Unassigned"},
         {true, true, true, false, true, true, true}, 3},
        {"in one no longer listed", id(120), three,
         {"New Project\u2026", "—", "Alpha", "Beta && Co", "Gamma", "—", "Unassigned"},
         {true, true, true, true, true, true, true}, -1},
        {"with no projects", std::nullopt, {}, {"New Project\u2026", "—"}, {true, true}, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingProjectMenu menu(entryIn(c.project), c.rows, false, sent.sink());
        EXPECT_EQ(menu.title(), "Move to Project");
        EXPECT_EQ(itemTexts(&menu), c.items);
        const auto actions = menu.actions();
        for (int i = 0; i < actions.size(); ++i) {
            EXPECT_EQ(actions[i]->isEnabled(), c.enabled[i]) << i;
            // The check mark is an icon on the action, so every item except the checked one must
            // have none. With checked at -1 no index matches, and no item may have an icon.
            EXPECT_EQ(!actions[i]->icon().isNull(), i == c.checked) << i;
        }
    }
}

TEST(MoveToProjectMenu, ItemsSendTheRecordingWithTheirProject)
{
    Sent<ProjectsViewAction> sent;
    RecordingProjectMenu menu(entryIn(id(101)), projectsList(3).projects, false, sent.sink());
    itemOf(&menu, "New Project\u2026")->trigger();
    itemOf(&menu, "Project 1")->trigger();
    itemOf(&menu, "Unassigned")->trigger();
    // Default titles count from 1 while ids count from 100, so "Project 1" is id 100. Each action
    // names recording 7, and for Unassigned the project is left empty.
    EXPECT_EQ(sent.take(), (std::vector<ProjectsViewAction>{{ProjectsViewAction::NewTapped{id(7)}},
                                                            {ProjectsViewAction::MoveTapped{id(7), id(100)}},
                                                            {ProjectsViewAction::MoveTapped{id(7), std::nullopt}}}));
}

TEST(MoveToProjectMenu, TheWholeSubmenuIsDisabledWhileSaving)
{
    Sent<ProjectsViewAction> sent;
    QMenu rowMenu;
    // The menu is parented to rowMenu because addMenu doesn't take ownership of it.
    auto* menu = new RecordingProjectMenu(entryIn(std::nullopt), projectsList(2).projects, true, sent.sink(), &rowMenu);
    rowMenu.addMenu(menu);
    // Two switches are checked: the menu action greys the entry in the parent menu, and the menu's
    // own flag covers its items. setSaving has to turn both back on.
    EXPECT_FALSE(menu->menuAction()->isEnabled());
    EXPECT_FALSE(menu->isEnabled());
    menu->setSaving(false);
    EXPECT_TRUE(menu->menuAction()->isEnabled());
    EXPECT_TRUE(menu->isEnabled());
}
