/*
 * Drives a real editor window on X11 through xdotool, so clicks and a resize come by way of the
 * window system and not from calls on the widgets. The helpers start the tool, keep the event loop
 * turning while it works, and turn a widget's point into a point of the window. The test activates
 * the window first, then clicks, waits for the effect, and reads the harness's actions and fakes.
 * Its counts build on one another, so the order of the steps matters.
 */
#include "EditorViewHarness.h"

#include <EditorFeature/UI/Editor/EditorView.h>
#include <EditorFeature/UI/Panel/PanelRailView.h>
#include <EditorFeature/UI/Panel/PanelView.h>
#include <EditorFeature/UI/Stage/StageView.h>

#include <QAbstractButton>
#include <QDeadlineTimer>
#include <QProcess>
#include <QTest>

#include <gtest/gtest.h>

using namespace EditorFeature;
using namespace editor_view_harness;
using Paths = EditorFeature::EditorActionPaths;

namespace editor_view_x11_tests {

// Blocks without turning the event loop, so it suits questions whose answer does not need our
// window. The trimmed output can be compared directly with an id.
QString run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(20000);
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

// Runs a program while our event loop keeps turning, so our window sees what it does.
void runAlong(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    ASSERT_TRUE(process.waitForStarted(10000));
    ASSERT_TRUE(TestSupport::waitUntil([&] { return process.state() == QProcess::NotRunning; }, 20000));
}

void pause(int milliseconds)
{
    // The wait's own limit lies a second beyond the deadline, so the deadline is what ends it: 150
    // ms is waited for with a limit of 1150.
    QDeadlineTimer deadline(milliseconds);
    TestSupport::waitUntil([&] { return deadline.hasExpired(); }, milliseconds + 1000);
}

bool activate(const QString& window)
{
    // Asks again on every try, since a window manager may not grant the first request, and
    // believes only the active window's id.
    return TestSupport::waitUntil([&] {
        runAlong("xdotool", {"windowactivate", "--sync", window});
        return run("xdotool", {"getactivewindow"}) == window;
    }, 20000);
}

// A click by the pointer, as a person makes it, at a point of a widget of the window.
void clickAt(const QString& window, QWidget& top, QWidget* widget, QPoint at)
{
    // xdotool's --window option takes positions relative to the window, so the widget's point is
    // mapped to the top widget.
    const QPoint point = widget->mapTo(&top, at);
    runAlong("xdotool", {"mousemove", "--window", window, "--sync", QString::number(point.x()), QString::number(point.y()),
                         "click", "1"});
    // The click can still be on its way through the X server when xdotool has ended.
    pause(150);
}

void clickOn(const QString& window, QWidget& top, QWidget* widget)
{
    clickAt(window, top, widget, widget->rect().center());
}

long countOf(const std::vector<EditorReducer::Action>& actions, const EditorReducer::Action& action)
{
    return std::count(actions.begin(), actions.end(), action);
}

} // namespace editor_view_x11_tests

using namespace editor_view_x11_tests;

TEST(X11_EditorView, ClicksOnTheRailResetAndStageReachTheirUseCasesExceptWhilePuttingIn)
{
    EditorHarness harness(editorState(PanelTab::cursor, true));
    EditorView view(harness.view(), &harness.slot, &harness.cameraSlot, &harness.exportSlot);
    view.setWindowTitle(QString("editor-view-%1").arg(QCoreApplication::applicationPid()));
    view.resize(1280, 820);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    const QString window = QString::number(view.winId());
    ASSERT_TRUE(activate(window));
    ASSERT_TRUE(TestSupport::waitUntil([&] { return view.height() == 820; }));
    // Drops the actions of showing the window, so the counts below begin at nothing.
    harness.take();

    auto rail = [&](int index) { return view.panel()->rail()->buttons().at(index); };
    // The editor starts on the cursor tab. Going to zoom and back gives one tap for either tab and
    // leaves the reset button acting on the cursor, as the expected change says.
    clickOn(window, view, rail(1));
    ASSERT_TRUE(TestSupport::waitUntil([&] { return view.panel()->sectionTab() == PanelTab::zoom; }));
    clickOn(window, view, rail(0));
    ASSERT_TRUE(TestSupport::waitUntil([&] { return view.panel()->sectionTab() == PanelTab::cursor; }));
    auto taken = harness.take();
    EXPECT_EQ(countOf(taken, Paths::tabTapped(PanelTab::zoom)), 1);
    EXPECT_EQ(countOf(taken, Paths::tabTapped(PanelTab::cursor)), 1);

    ASSERT_TRUE(view.panel()->resetButton()->isVisible());
    clickOn(window, view, view.panel()->resetButton());
    ASSERT_TRUE(TestSupport::waitUntil([&] { return harness.fakes.changes.size() == 1; }));
    EXPECT_EQ(harness.fakes.changes[0].first,
              RecordingChange(RecordingChange::Cursor{{CursorChange::Reset{}}}));

    clickOn(window, view, view.stage());
    ASSERT_TRUE(TestSupport::waitUntil([&] { return harness.fakes.toggles == 1; }));

    // A new height, by the window manager: measured once.
    harness.take();
    runAlong("xdotool", {"windowsize", "--sync", window, "1280", "700"});
    ASSERT_TRUE(TestSupport::waitUntil([&] { return view.height() == 700; }));
    // The height has already arrived; the pause gives a second, unwanted measurement time to show
    // up before the count.
    pause(300);
    taken = harness.take();
    EXPECT_EQ(std::count_if(taken.begin(), taken.end(), isHeightMeasured), 1);
    EXPECT_EQ(countOf(taken, Paths::heightMeasured(700)), 1);

    harness.store->send(puttingIn(true));
    harness.take();
    clickOn(window, view, rail(1));
    clickOn(window, view, view.panel()->resetButton());
    clickOn(window, view, view.stage());
    // Nothing is expected to happen, so there is no condition to wait for, only time to let pass.
    pause(300);
    EXPECT_TRUE(harness.take().empty());
    EXPECT_EQ(harness.fakes.changes.size(), 1u);
    EXPECT_EQ(harness.fakes.toggles, 1);

    harness.store->send(puttingIn(false));
    clickOn(window, view, rail(1));
    clickOn(window, view, view.stage());
    // One toggle from before the block and one from now. The rail was clicked before the stage, so
    // the tab is read after this wait without one of its own.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return harness.fakes.toggles == 2; }));
    EXPECT_EQ(view.panel()->sectionTab(), PanelTab::zoom);
}
