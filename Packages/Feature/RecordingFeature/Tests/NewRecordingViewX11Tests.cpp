/*
 * Runs the screen as a real window on an X11 display, with xdotool moving the focus and pressing
 * keys, so activation and shortcuts pass through the window manager. The helpers differ in whether
 * our event loop turns meanwhile: run blocks and returns output, while runAlong and pauseFor let
 * the window react. The tests first make sure which window is active, then act, wait, and read the
 * harness's actions or the fakes' records.
 */
#include "ScreenHarness.h"

#include <TestSupport.h>

#include <RecordingFeature/UI/NewRecording/NewRecordingView.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QProcess>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>

using namespace RecordingFeature;
using namespace RecordingTests;
using Screen = NewRecordingReducer;
using Sources = SourcesReducer;

namespace {

// Runs a program to its end and gives what it wrote, trimmed.
QString run(const QString& program, const QStringList& arguments)
{
    // Blocks for up to 20 seconds without turning our event loop, so it suits questions that our
    // window need not react to. A program that cannot start gives an empty string.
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
    // A failed ASSERT leaves only this function, which is why it returns void. The calling test is
    // marked as failed but goes on.
    ASSERT_TRUE(process.waitForStarted(10000));
    ASSERT_TRUE(TestSupport::waitUntil([&] { return process.state() == QProcess::NotRunning; }, 20000));
}

// Unlike a plain sleep this keeps events flowing. The limit lies a second beyond the deadline, so
// the deadline is what ends the wait.
void pauseFor(int milliseconds)
{
    QDeadlineTimer deadline(milliseconds);
    TestSupport::waitUntil([&] { return deadline.hasExpired(); }, milliseconds + 1000);
}

// Other tests on the display may take the focus now and then: asks again until it holds.
bool activate(const QString& window)
{
    return TestSupport::waitUntil([&] {
        // The activation runs alongside our event loop, since our own window may be the one that
        // has to respond. The question after it compares window ids as decimal text.
        runAlong("xdotool", {"windowactivate", "--sync", window});
        return run("xdotool", {"getactivewindow"}) == window;
    }, 20000);
}

long count(const std::vector<Screen::Action>& actions, const Screen::Action& action)
{
    return std::count(actions.begin(), actions.end(), action);
}

} // namespace

TEST(X11_NewRecordingView, AnActivationAfterAnotherWindowAndEscapeEachSendOneAction)
{
    auto state = stateFor(SourceKind::display, sampleListing(), SourceID::display(1), std::nullopt);
    // With all three flags set, appearing starts no loading whose actions would mix with those
    // counted below.
    state.isObserving = state.sources.isObserving = state.choices.isObserving = true;
    ScreenHarness harness(state);
    NewRecordingView view(harness.view());
    view.setWindowTitle(QString("new-recording-%1").arg(QCoreApplication::applicationPid()));
    view.resize(900, 700);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    const QString ours = QString::number(view.winId());
    ASSERT_TRUE(activate(ours));
    ASSERT_TRUE(TestSupport::waitUntil([] { return QGuiApplication::applicationState() == Qt::ApplicationActive; }));

    QProcess clock;
    // The process id keeps the title apart from clocks of other test runs on the same display. The
    // search below anchors it at both ends, so a longer title does not match.
    const QString clockTitle = QString("x11-clock-%1").arg(QCoreApplication::applicationPid());
    // xclock asks for no keyboard focus by default, and the window manager then never makes it active.
    clock.start("xclock", {"-title", clockTitle, "-xrm", "xclock.input: true"});
    ASSERT_TRUE(clock.waitForStarted(10000));
    QString clockWindow;
    ASSERT_TRUE(TestSupport::waitUntil([&] {
        // xdotool prints one id per line, and the first is taken: "123\n456" gives "123". The
        // search repeats because the window appears some time after the process has started.
        clockWindow = run("xdotool", {"search", "--onlyvisible", "--name", "^" + clockTitle + "$"}).section('\n', 0, 0);
        return !clockWindow.isEmpty();
    }, 20000));
    ASSERT_TRUE(activate(clockWindow));
    // Our application must have noticed the loss first, or coming back would be no change and
    // would send nothing.
    ASSERT_TRUE(TestSupport::waitUntil([] { return QGuiApplication::applicationState() != Qt::ApplicationActive; }));
    harness.take();

    ASSERT_TRUE(activate(ours));
    ASSERT_TRUE(TestSupport::waitUntil([] { return QGuiApplication::applicationState() == Qt::ApplicationActive; }));
    // Leaves time for a surplus action to arrive. Counting at once could miss a second one.
    pauseFor(300);
    EXPECT_EQ(count(harness.take(), Screen::Action(std::in_place_type<Sources::Action>,
                                                   Sources::Action(Sources::View{Sources::AppBecameActive{}}))),
              1);

    runAlong("xdotool", {"key", "Escape"});
    pauseFor(300);
    EXPECT_EQ(count(harness.take(), Screen::View{Screen::BackTapped{}}), 1);
    EXPECT_EQ(harness.fakes.outputs, std::vector{RecordingSceneOutput::back});

    // Ends the clock and waits for it, so the QProcess is not destroyed while its program still
    // runs.
    clock.kill();
    clock.waitForFinished(10000);
}

// The kept choices answer late: until they do, the start bar's button is off and Ctrl+R starts nothing; then
// Ctrl+R records with the sound they hold.
TEST(X11_NewRecordingView, CtrlRStartsOnlyOnceTheKeptChoicesHaveArrived)
{
    // A fresh state, unlike in the test above: nothing is marked as observing, so appearing loads
    // the source and the choices from the fakes. These must therefore be filled in before the view
    // is shown.
    ScreenHarness harness(Screen::State{});
    harness.fakes.listing = sampleListing();
    harness.fakes.keptSource = {SourceKind::display, SourceID::display(1)};
    harness.fakes.captureChoices = {30, 0, SoundChoice::both, std::nullopt, true};
    harness.fakes.holdCaptureChoices = true;
    NewRecordingView view(harness.view());
    view.setWindowTitle(QString("late-choices-%1").arg(QCoreApplication::applicationPid()));
    view.resize(900, 700);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    ASSERT_TRUE(activate(QString::number(view.winId())));
    auto* start = view.findChild<QWidget*>("startRecording");
    ASSERT_NE(start, nullptr);
    // Held by reference, so the waits below read the store's current state and not a copy from
    // this moment.
    const auto& state = harness.store->state();
    // Waits for the source first. Without one, a disabled button would say nothing about the
    // missing choices.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return state.sources.chosen.has_value(); }, 10000));
    ASSERT_EQ(harness.fakes.captureChoicesGate.waiting(), 1u);
    EXPECT_FALSE(start->isEnabled());
    saveSnapshot(view, "late-choices-1-before-they-arrive");
    runAlong("xdotool", {"key", "--clearmodifiers", "ctrl+r"});
    // Nothing can be awaited when nothing should happen, so a wrong start gets 300 ms to show
    // itself.
    pauseFor(300);
    EXPECT_TRUE(harness.fakes.starts.empty());

    // Releases the one request found waiting above, and the held choices arrive.
    harness.fakes.captureChoicesGate.open(0);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return start->isEnabled(); }, 10000));
    saveSnapshot(view, "late-choices-2-arrived");
    runAlong("xdotool", {"key", "--clearmodifiers", "ctrl+r"});
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !harness.fakes.starts.empty(); }, 10000));
    // The initial options are 60 fps, a countdown of 3 and no sound, so 30, 0 and both can only
    // come from the kept choices.
    EXPECT_EQ(harness.fakes.starts,
              (std::vector<CaptureRequest>{{SourceID::display(1), 30, 0, SoundChoice::both, std::nullopt}}));
}
