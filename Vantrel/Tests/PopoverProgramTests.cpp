/*
 * Opens the real window in the test's own process, works it with xdotool's pointer and keys, and
 * measures where popovers and menus land on the X11 screen. Since the widgets live in this
 * process, the helpers find them among Qt's top-level widgets and compare their global rectangles
 * with those of their anchors. The first test walks one session through the projects popover, a
 * row's menu and the settings, each step building on the state the last one left. The second opens
 * a transition's options and checks their layout after every switch of kind. Pictures are saved
 * along the way for a person to look at.
 */
#include "TakeRunSupport.h"
#include <TestTools.h>

#include <CoordinatorsKit/Popover.h>
#include <DesignKit/Chip.h>
#include <EditorFeature/UI/Pieces/KindChipButton.h>
#include <EditorFeature/UI/Transitions/TransitionMarksView.h>
#include <FoundationKit/Date.h>
#include <LibraryFeature/UI/LibraryView.h>
#include <LibraryFeature/UI/List/LibraryRecordingsView.h>
#include <RodeDid/Take.h>
#include <RodeDid/TakeLibrary.h>
#include <RodeDid/TakeProjectsFile.h>

#include <QMenu>

using namespace TakeRun;

namespace {

const std::string popoverPictures = "popovers";

// Two takes a minute apart, so the list shows Second above First.
std::vector<FoundationKit::Uuid> makeTakes(const fs::path& library)
{
    // One clip serves both takes through hard links, so it is encoded once. A hard link can't
    // cross file systems, so the temp folder and the library have to be on the same one.
    const fs::path video = TestSupport::makeTempFolder("video") / "screen.mov";
    QProcess ffmpeg;
    ffmpeg.start("ffmpeg", {"-v", "error", "-f", "lavfi", "-i", "testsrc=size=320x180:rate=30", "-t", "1", "-c:v",
                            "libx264", "-pix_fmt", "yuv420p", QString::fromStdString(video.string())});
    ffmpeg.waitForFinished(60000);
    std::vector<FoundationKit::Uuid> ids;
    const auto now = FoundationKit::Date::now();
    int age = 1;
    for (const char* name : {"Second", "First"}) {
        RodeDid::Take take;
        take.name = name;
        // Second is dated 60 s ago and First 120 s ago. The ids come back in the same order, so
        // takes[0] is Second.
        take.created = FoundationKit::Date{now.secondsSince1970 - 60.0 * age++};
        take.duration = 1;
        take.folder = library / (std::string(name) + " take");
        fs::create_directories(take.folder);
        fs::create_hard_link(video, take.videoURL());
        RodeDid::TakeLibrary::save(take);
        ids.push_back(take.id);
    }
    return ids;
}

// Matches on the anchor, so a popover open somewhere else isn't mistaken for this one. It gives
// null as soon as the popover is hidden, which lets the tests wait on it for closing as well as
// for opening.
CoordinatorsKit::Popover* shownPopoverOf(QWidget* anchor)
{
    for (auto* top : QApplication::topLevelWidgets()) {
        auto* popover = dynamic_cast<CoordinatorsKit::Popover*>(top);
        if (popover && popover->isVisible() && &popover->anchor() == anchor) return popover;
    }
    return nullptr;
}

// Without a name the first visible menu found is taken, which is only clear while a single menu is
// open; once a submenu is up beside its parent, ask by name.
QMenu* shownMenu(const QString& name = {})
{
    for (auto* top : QApplication::topLevelWidgets()) {
        auto* menu = qobject_cast<QMenu*>(top);
        if (menu && menu->isVisible() && (name.isEmpty() || menu->objectName() == name)) return menu;
    }
    return nullptr;
}

// A child widget's own geometry is relative to its parent, so the corner is mapped to the screen
// before it is compared with a popup's frame.
QRect globalRect(const QWidget* widget)
{
    return QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size());
}

// Shown with something in it, wholly on the screen that holds its anchor, and touching the anchor on the
// given side (within a few pixels), overlapping it along that side.
void expectBeside(const QWidget* popup, const QRect& anchor, CoordinatorsKit::ArrowEdge side, const char* what)
{
    // A failed ASSERT leaves only this helper and the calling test goes on, so a caller that uses
    // the popup itself afterwards checks it first.
    ASSERT_NE(popup, nullptr) << what;
    const QRect shown = popup->frameGeometry();
    SCOPED_TRACE(testing::Message() << what << ": popup " << shown.x() << "," << shown.y() << " " << shown.width()
                                    << "x" << shown.height() << ", anchor " << anchor.x() << "," << anchor.y() << " "
                                    << anchor.width() << "x" << anchor.height());
    EXPECT_TRUE(popup->isVisible());
    // Something in it, and all of it: as large as its content asks.
    EXPECT_GE(shown.width(), 20);
    EXPECT_GE(shown.height(), 10);
    EXPECT_GE(popup->width(), popup->sizeHint().width());
    // Where the content wraps, the height it needs depends on the width it was given, so sizeHint
    // alone would be the wrong measure.
    EXPECT_GE(popup->height(), popup->hasHeightForWidth() ? popup->heightForWidth(popup->width())
                                                          : popup->sizeHint().height());
    auto* screen = QGuiApplication::screenAt(anchor.center());
    // screenAt gives null when the anchor's centre lies on no screen, and the next line would then
    // read through a null pointer.
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(screen->geometry().contains(shown));
    using Edge = CoordinatorsKit::ArrowEdge;
    switch (side) {
    case Edge::bottom:
        // QRect::bottom() is the last row inside the rectangle, hence the + 1. An anchor at y 10
        // and 20 high has bottom() 29, so the popup should start at 30, and 27 to 33 passes.
        EXPECT_NEAR(shown.top(), anchor.bottom() + 1, 3);
        EXPECT_TRUE(shown.left() <= anchor.right() && shown.right() >= anchor.left());
        break;
    case Edge::top:
        EXPECT_NEAR(shown.bottom(), anchor.top() - 1, 3);
        EXPECT_TRUE(shown.left() <= anchor.right() && shown.right() >= anchor.left());
        break;
    case Edge::leading:
    case Edge::trailing:
        // A submenu opens on whichever side has room.
        EXPECT_TRUE(std::abs(shown.left() - anchor.right()) <= 8 || std::abs(shown.right() - anchor.left()) <= 8);
        // Beside the anchor isn't enough: the two must also share some height, or a popup far
        // above or below would pass.
        EXPECT_TRUE(shown.top() <= anchor.bottom() && shown.bottom() >= anchor.top());
        break;
    }
}

} // namespace

TEST(X11_Popovers, EveryPopoverOfTheWindowOpensWholeBesideItsAnchorAndFollowsItsContent)
{
    // xdotool talks to the X server, so its clicks and keys reach the window only when Qt runs on
    // xcb.
    ASSERT_EQ(QGuiApplication::platformName(), "xcb");
    VANTREL_NEEDS_TOOLS("xdotool");
    using Edge = CoordinatorsKit::ArrowEdge;

    const auto library = freshUser();
    const auto takes = makeTakes(library);
    auto running = launchShown();
    QWidget* window = running->window;
    auto* recordings = dynamic_cast<LibraryFeature::LibraryRecordingsView*>(window->findChild<QWidget*>("libraryRecordings"));
    // The view is looked up again on each try, since it may not be there yet when the window first
    // shows. Both rows have to be in view, because later steps point at one of them.
    ASSERT_TRUE(TestSupport::waitUntil([&] {
        recordings = dynamic_cast<LibraryFeature::LibraryRecordingsView*>(window->findChild<QWidget*>("libraryRecordings"));
        return recordings && recordings->isVisible() && recordings->rowIdsInView().size() == 2;
    }, 20000));
    pause(500);

    // The pill's popover: the rows, the heading and "New Project", hanging below the pill.
    auto* pill = shownNamed("scopeButton");
    ASSERT_NE(pill, nullptr);
    click(pill);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return shownPopoverOf(pill) != nullptr; }, 10000));
    // The wait ends the moment the popover is visible; the pause gives its layout time to settle
    // before it is measured.
    pause(400);
    auto* popover = shownPopoverOf(pill);
    expectBeside(popover, globalRect(pill), Edge::bottom, "projects from the pill");
    EXPECT_EQ(popover->width(), 248);
    // Kept as the yardstick for the editor coming and going: the popover must grow by more than 60
    // pixels and then return to exactly this height.
    const int plainHeight = popover->height();
    EXPECT_GE(plainHeight, 2 * 24 + 22) << "the two rows and the heading";
    grabScreen(popoverPictures, "1-projects-from-the-pill");

    // Its editor comes in at the foot and the popover grows to hold it; cancelled, it shrinks back.
    click(shownNamed("newProject"));
    // The result is kept and asserted only after the picture is taken, so a failure still leaves a
    // picture of what was on the screen.
    const bool editing = TestSupport::waitUntil([&] { return shownNamed("projectName") != nullptr; }, 10000);
    grabScreen(popoverPictures, "2-the-editor-in-the-popover");
    ASSERT_TRUE(editing);
    pause(300);
    auto* editor = shownNamed("projectEditor");
    ASSERT_NE(editor, nullptr);
    EXPECT_GT(popover->height(), plainHeight + 60);
    EXPECT_TRUE(popover->frameGeometry().contains(globalRect(editor)));
    // The name field must hold the focus, or typed letters and the Escape below would go to some
    // other widget.
    EXPECT_EQ(QApplication::focusWidget(), shownNamed("projectName"));
    expectBeside(popover, globalRect(pill), Edge::bottom, "projects with the editor");
    // This first Escape closes the editor alone; the popover has to stay, or there would be
    // nothing to measure afterwards.
    press("Escape");
    ASSERT_TRUE(TestSupport::waitUntil([&] { return shownNamed("projectEditor") == nullptr; }, 10000));
    pause(300);
    EXPECT_EQ(popover->height(), plainHeight);
    // With the editor gone, the second Escape closes the popover itself.
    press("Escape");
    ASSERT_TRUE(TestSupport::waitUntil([&] { return shownPopoverOf(pill) == nullptr; }, 10000));

    // A row's menu and its "Move to Project" submenu beside it.
    const QRect row = recordings->rowRect(takes[0]);
    ASSERT_FALSE(row.isEmpty());
    // rowRect is in the viewport's coordinates, so it is mapped from the viewport and not from the
    // view around it. The pointer moves first because xdotool clicks wherever the pointer stands.
    movePointer(recordings->viewport()->mapToGlobal(row.center()));
    runAlong("xdotool", {"click", "3"});
    ASSERT_TRUE(TestSupport::waitUntil([&] { return shownMenu() != nullptr; }, 10000));
    QMenu* menu = shownMenu();
    QAction* move = nullptr;
    for (auto* action : menu->actions())
        if (action->text() == "Move to Project") move = action;
    ASSERT_NE(move, nullptr);
    // actionGeometry is relative to the menu, so its corner is mapped to the screen and its size
    // kept.
    const QRect moveItem(menu->mapToGlobal(menu->actionGeometry(move).topLeft()), menu->actionGeometry(move).size());
    // Hovering over the item is enough to open its submenu; no click is sent.
    movePointer(moveItem.center());
    ASSERT_TRUE(TestSupport::waitUntil([&] { return shownMenu("moveToProjectMenu") != nullptr; }, 10000));
    pause(300);
    QMenu* submenu = shownMenu("moveToProjectMenu");
    expectBeside(submenu, menu->frameGeometry(), Edge::trailing, "the row menu's submenu");
    // expectBeside measured against the whole menu, which is taller than one item, so this also
    // ties the submenu to the height of the item it belongs to.
    EXPECT_TRUE(submenu->frameGeometry().top() <= moveItem.bottom() && submenu->frameGeometry().bottom() >= moveItem.top());
    grabScreen(popoverPictures, "3-row-menu-and-submenu");

    // "New Project…" from it: the popover opens on the pill with the name field holding the keys, and Create
    // moves the row's recording into the new project, which the list then shows.
    QAction* newProject = submenu->actions().value(0);
    // value(0) gives null for an empty list, so an empty submenu fails here and isn't read out of
    // range.
    ASSERT_NE(newProject, nullptr);
    EXPECT_EQ(newProject->text(), "New Project\u2026");
    movePointer(QPoint(submenu->mapToGlobal(submenu->actionGeometry(newProject).center())));
    runAlong("xdotool", {"click", "1"});
    // Both are awaited: the popover alone could be up before its editor is, and the typing below
    // needs the field.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return shownPopoverOf(pill) && shownNamed("projectName"); }, 10000));
    pause(400);
    // Looked up afresh, because the popover from the first part was closed and this may be a
    // different object.
    popover = shownPopoverOf(pill);
    expectBeside(popover, globalRect(pill), Edge::bottom, "projects from a row's menu");
    EXPECT_TRUE(popover->frameGeometry().contains(globalRect(shownNamed("projectEditor"))));
    EXPECT_EQ(QApplication::focusWidget(), shownNamed("projectName"));
    // The keys go to whatever holds the focus, which the check above has shown to be the name
    // field. The delay spaces them 40 ms apart.
    runAlong("xdotool", {"type", "--delay", "40", "Launch"});
    pause(200);
    grabScreen(popoverPictures, "4-new-project-from-a-row");
    press("Return");
    // Reads the projects from disk, so it passes only once the change has been saved: exactly one
    // project, named Launch, with Second's id assigned to that project's id. It is polled, as the
    // save may come after the popover closes.
    const auto assigned = [&] {
        const auto contents = RodeDid::TakeProjectsFile(library).read();
        if (contents.projects.size() != 1 || contents.projects[0].name != "Launch") return false;
        const auto found = contents.assignments.find(takes[0]);
        return found != contents.assignments.end() && found->second == contents.projects[0].id;
    };
    EXPECT_TRUE(TestSupport::waitUntil(assigned, 10000));
    EXPECT_TRUE(TestSupport::waitUntil([&] { return shownPopoverOf(pill) == nullptr; }, 10000));
    // The whole list is compared, so it also fails if First, which belongs to no project, is still
    // in view.
    EXPECT_TRUE(TestSupport::waitUntil([&] {
        const auto ids = recordings->rowIdsInView();
        return ids == std::vector<FoundationKit::Uuid>{takes[0]};
    }, 10000)) << "the list shows the new project with the recording in it";
    pause(300);
    grabScreen(popoverPictures, "5-moved-into-the-new-project");

    // The settings gear's popover hangs below the gear.
    auto* gear = shownNamed("settingsButton");
    ASSERT_NE(gear, nullptr);
    click(gear);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return shownPopoverOf(gear) != nullptr; }, 10000));
    pause(600);
    expectBeside(shownPopoverOf(gear), globalRect(gear), Edge::bottom, "settings");
    grabScreen(popoverPictures, "6-settings");
    // Closed again, to show that Escape works on this popover too and to leave nothing open at the
    // end.
    press("Escape");
    EXPECT_TRUE(TestSupport::waitUntil([&] { return shownPopoverOf(gear) == nullptr; }, 10000));
}

namespace {

// A 4 s take cut once, 1.5 ... 2 s, with a dissolve on the join.
void makeCutTake(const fs::path& library)
{
    RodeDid::Take take;
    take.name = "Joined";
    take.duration = 4;
    take.fps = 30;
    // The size and the pixel size are the same, 320 by 180, matching the clip that ffmpeg writes
    // below.
    take.source.width = take.source.pixelWidth = 320;
    take.source.height = take.source.pixelHeight = 180;
    take.folder = library / "Joined take";
    fs::create_directories(take.folder);
    QProcess ffmpeg;
    ffmpeg.start("ffmpeg", {"-v", "error", "-f", "lavfi", "-i", "testsrc=size=320x180:rate=30", "-t", "4", "-c:v",
                            "libx264", "-pix_fmt", "yuv420p", QString::fromStdString(take.videoURL().string())});
    ffmpeg.waitForFinished(60000);
    RodeDid::Cut cut;
    // Taking 1.5 to 2 s out of 4 s leaves pieces of 1.5 s and 2 s, 3.5 s in all, with a single
    // join for the test to click on.
    cut.start = 1.5;
    cut.end = 2;
    // The cut needs a transition, since the test waits for the marks view to show a block and then
    // clicks that block.
    cut.transition = RodeDid::Transition{};
    take.cuts = std::vector<RodeDid::Cut>{cut};
    RodeDid::TakeLibrary::save(take);
}

// Every shown control of the transition's options, by name: the kind chips, and the rows under them.
std::vector<QWidget*> optionControls(QWidget* options)
{
    std::vector<QWidget*> controls;
    for (auto* child : options->findChildren<QWidget*>()) {
        // Hidden controls are passed over, so the Direction row counts only for the kinds that
        // show it.
        if (!child->isVisible()) continue;
        // Most controls are known by name. The chips of the Direction row have none, so they are
        // known by sitting two levels below the widget named transitionDirection.
        const QString name = child->objectName();
        if (name.startsWith("transitionKind.") || name == "transitionLengthSlider" || name == "transitionCurves" ||
            name == "transitionCrossfade" || name == "transitionRemove" || name == "transitionApplyToAll" ||
            name == "transitionPreview" || (name.isEmpty() && child->parentWidget() &&
                                            child->parentWidget()->parentWidget() == shownNamed("transitionDirection")))
            controls.push_back(child);
    }
    return controls;
}

} // namespace

// The transition's options open on its block; switched through every kind while open (a Direction row comes and
// goes), the popover lays itself out again at once: no chips over each other, every control inside it and where
// it is drawn, and a click at a control's place after a switch lands on that control.
TEST(X11_Popovers, TheTransitionOptionsLayThemselvesOutAgainAtEachKind)
{
    ASSERT_EQ(QGuiApplication::platformName(), "xcb");
    VANTREL_NEEDS_TOOLS("xdotool");
    const auto library = freshUser();
    makeCutTake(library);
    auto running = launchShown();
    QWidget* window = running->window;
    // The stage has to be shown first: the marks belong to the editor, which opens some time after
    // the window does.
    ASSERT_TRUE(TestSupport::waitUntil([] { return shownNamed("stage") != nullptr; }, 30000));
    EditorFeature::TransitionMarksView* marks = nullptr;
    ASSERT_TRUE(TestSupport::waitUntil([&] {
        // The view declares no meta-object of its own: found by its C++ type.
        for (auto* widget : window->findChildren<QWidget*>())
            if (auto* each = dynamic_cast<EditorFeature::TransitionMarksView*>(widget);
                each && each->isVisible() && !each->shown().blocks.empty())
                marks = each;
        return marks != nullptr;
    }, 20000));
    pause(500);
    // The block's rectangle is in the view's own coordinates and in fractions of a pixel, so its
    // centre is rounded and then mapped to the screen.
    const QRectF block = marks->blockRect(marks->shown().blocks.front());
    movePointer(marks->mapToGlobal(block.center().toPoint()));
    runAlong("xdotool", {"click", "1"});
    ASSERT_TRUE(TestSupport::waitUntil([] { return shownNamed("transitionOptions") != nullptr; }, 10000));
    pause(500);
    QWidget* options = shownNamed("transitionOptions");
    // The top-level window that holds the options, which is the popover itself; its geometry is
    // the frame the controls must stay inside.
    QWidget* popup = options->window();
    grabScreen(popoverPictures, "transition-0-opened");

    QStringList kinds;
    // The kinds are collected from the chips on show, so a newly added kind is tried without
    // changing the test.
    for (auto* chip : options->findChildren<QWidget*>())
        if (chip->objectName().startsWith("transitionKind.")) kinds << chip->objectName();
    ASSERT_GE(kinds.size(), 5);
    // Forth through every kind and back to the first.
    kinds << kinds.front();
    // The count goes into the picture's name, so the first kind's second visit doesn't write over
    // its first. With five kinds there are six steps.
    int step = 0;
    for (const QString& kind : kinds) {
        SCOPED_TRACE(kind.toStdString());
        // Found again by name at each step, so no pointer is carried over a layout that may have
        // been rebuilt.
        auto* chip = dynamic_cast<EditorFeature::KindChipButton*>(options->findChild<QWidget*>(kind));
        ASSERT_NE(chip, nullptr);
        click(chip);
        // Waiting for the chip to be chosen proves that the click landed on it and not on a
        // neighbour.
        ASSERT_TRUE(TestSupport::waitUntil([&] { return chip->isChosen(); }, 10000));
        // Once the click is answered; no more than the next frames.
        pause(150);
        // "transitionKind." is 15 characters long, so "transitionKind.wipe" leaves "wipe" for the
        // picture's name.
        grabScreen(popoverPictures, "transition-" + std::to_string(++step) + "-" + kind.mid(15).toStdString());
        // Read anew after each switch, because the popover changes size as the Direction row comes
        // and goes.
        const QRect inside = popup->geometry();
        // Gathered anew as well, since the set of shown controls differs from kind to kind.
        const auto controls = optionControls(options);
        for (std::size_t i = 0; i < controls.size(); ++i) {
            const QRect a(controls[i]->mapToGlobal(QPoint(0, 0)), controls[i]->size());
            EXPECT_TRUE(inside.contains(a)) << controls[i]->objectName().toStdString() << " " << rectText(a)
                                            << " outside the popover " << rectText(inside);
            // A control can lie inside the popover and overlap nothing and still be pressed too
            // flat to read; its minimum size hint is the floor.
            EXPECT_GE(controls[i]->height(), controls[i]->minimumSizeHint().height())
                << controls[i]->objectName().toStdString() << " squashed";
            // What a click at its middle lands on.
            QWidget* under = QApplication::widgetAt(a.center());
            // widgetAt gives the innermost widget, so a hit on a child of the control counts as a
            // hit on the control.
            EXPECT_TRUE(under == controls[i] || controls[i]->isAncestorOf(under))
                << controls[i]->objectName().toStdString() << ": a click there lands on "
                << (under ? under->objectName().toStdString() : "nothing");
            // Starting at i + 1 tests each pair once and never a control against itself. Controls
            // that merely touch are fine: one covering x 0 to 9 doesn't intersect one that starts
            // at 10.
            for (std::size_t j = i + 1; j < controls.size(); ++j) {
                const QRect b(controls[j]->mapToGlobal(QPoint(0, 0)), controls[j]->size());
                EXPECT_FALSE(a.intersects(b)) << controls[i]->objectName().toStdString() << " over "
                                              << controls[j]->objectName().toStdString();
            }
        }
        // A person's next click, on the motion chips, lands on them.
        if (kind == "transitionKind.wipe") {
            // The search is held to this popover, as a chip with the same text could be shown
            // elsewhere in the window.
            auto* linear = findShown<DesignKit::Chip>([&](DesignKit::Chip* c) {
                return c->text() == "Linear" && options->isAncestorOf(c);
            });
            ASSERT_NE(linear, nullptr);
            click(linear);
            EXPECT_TRUE(TestSupport::waitUntil([&] { return linear->isChosen(); }, 10000)) << "the click missed Linear";
        }
    }
}
