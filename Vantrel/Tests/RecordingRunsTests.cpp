/*
 * Drives the recording form on an X display and judges the takes it makes. Most tests launch the
 * window inside the test process, so its views can be found and clicked; one runs the built
 * program as a separate process and uses keys alone. A source is chosen by tile and card or left
 * as the form has it, a take is recorded and stopped by key, and then the take's own record and
 * what probe finds in screen.mov are compared with what was chosen. Two tests follow the pages
 * shown when screen access is denied instead. The tests inside the process call freshUser first,
 * and keepLog before launchShown, because later waits search the kept log.
 */
#include "TakeRunSupport.h"
#include <TestTools.h>

#include <CaptureKit/RegionPicker.h>
#include <DesignKit/DotText.h>
#include <DesignKit/WrappedText.h>
#include <RecordingFeature/UI/Sources/KindTileView.h>
#include <RecordingFeature/UI/Sources/SourceCardView.h>

#include <TestSupport.h>

#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QStandardPaths>

#include <fstream>

using namespace TakeRun;
using RecordingFeature::KindTileView;
using RecordingFeature::SourceCardView;
using RecordingFeature::SourceKind;

namespace {

// Null while no shown tile has this kind, which callers take as "not yet". They ask again on each
// poll instead of holding the pointer, so a tile replaced after a click does no harm.
KindTileView* tile(SourceKind kind)
{
    return findShown<KindTileView>([&](KindTileView* tile) { return tile->tile().kind == kind; });
}

// A failed ASSERT leaves only this function: the test itself goes on and meets the missing choice
// at its next wait.
void chooseKind(SourceKind kind)
{
    ASSERT_TRUE(TestSupport::waitUntil([&] { return tile(kind) != nullptr; }, 20000)) << log();
    click(tile(kind));
    ASSERT_TRUE(TestSupport::waitUntil([&] { return tile(kind) && tile(kind)->tile().isChosen; }, 10000));
}

template <class Accept>
SourceCardView* card(Accept accept)
{
    // A disabled card counts as none. The accept function sees the card's model, so a test picks
    // by title or target and does not depend on the order of the cards.
    return findShown<SourceCardView>([&](SourceCardView* card) { return card->isEnabled() && accept(card->card()); });
}

// Starts the take from the start bar, records for a moment and stops it with the stop key; answers the one
// take the library then holds.
fs::path recordAMoment(QWidget* window, const fs::path& library, const std::string& run)
{
    // ASSERT cannot be used in a function that answers a value. Where going on is pointless, a
    // failure is recorded and an empty path answered, and the callers assert that the path is not
    // empty.
    Standings standings;
    QWidget* start = nullptr;
    EXPECT_TRUE(TestSupport::waitUntil([&] {
        start = shownNamed("startRecording");
        return start && start->isEnabled();
    }, 20000)) << log();
    if (!start) return {};
    grabScreen(run, "1-choices");
    click(start);
    if (!standings.waitFor<RecordingStanding::Recording>(20000)) {
        ADD_FAILURE() << "never recorded\n" << log();
        return {};
    }
    pause(1500);
    grabScreen(run, "2-recording");
    runAlong("xdotool", {"key", "ctrl+alt+super+r"});
    EXPECT_TRUE(standings.waitFor<RecordingStanding::Idle>(30000));
    // An idle recorder is not yet an open take: the log must also name the editor and the window
    // must be visible again before the takes are counted.
    EXPECT_TRUE(TestSupport::waitUntil([&] { return logged().join('\n').contains("main: editor"); }, 20000)) << log();
    EXPECT_TRUE(TestSupport::waitUntil([&] { return window->isVisible(); }, 10000));
    pause(800);
    grabScreen(run, "3-the-take-open");
    const auto takes = takesIn(library);
    EXPECT_EQ(takes.size(), 1u);
    // With more than one take the expectation above has failed, but the first is still answered so
    // that the caller's checks run.
    return takes.empty() ? fs::path() : takes.front();
}

// Clears the lowest bit: 331 becomes 330, and 240 stays 240.
int evenDown(int side) { return side & ~1; }

// A window's own size, as the X server tells it.
QSize windowSize(const QString& id)
{
    // The capital W passes over the "Border width:" line. A pattern without a match captures
    // nothing, which toInt turns into 0, so a failed call answers 0 × 0.
    const QString info = run("xwininfo", {"-id", id});
    const auto width = QRegularExpression("Width: (\\d+)").match(info);
    const auto height = QRegularExpression("Height: (\\d+)").match(info);
    return {width.captured(1).toInt(), height.captured(1).toInt()};
}

// Ends the clock however the test is left, a failed ASSERT included, and waits so that the process
// is gone before its QProcess is destroyed.
struct Clock {
    QProcess process;
    ~Clock()
    {
        process.kill();
        process.waitForFinished(5000);
    }
};

} // namespace

TEST(X11_WindowTake, XclocksWindowChosenByItsCardGivesATakeOfItsEvenSize)
{
    ASSERT_EQ(QGuiApplication::platformName(), "xcb");
    VANTREL_NEEDS_TOOLS("xdotool", "xwininfo", "xclock");
    const std::string pictures = "window-take";

    // Odd sides, so the take's evenness is seen.
    Clock clock;
    clock.process.start("xclock", {"-geometry", "331x241+40+60", "-update", "1"});
    ASSERT_TRUE(clock.process.waitForStarted(10000));
    QString clockWindow;
    ASSERT_TRUE(TestSupport::waitUntil([&] {
        clockWindow = run("xdotool", {"search", "--onlyvisible", "--class", "xclock"}).section('\n', 0, 0);
        return !clockWindow.isEmpty();
    }, 20000));
    // The expected size comes from the X server and not from the geometry asked for, since a
    // window manager may settle on another. If the clock did get 331 × 241, the take must be 330 ×
    // 240.
    const QSize clockSize = windowSize(clockWindow);
    ASSERT_GE(clockSize.width(), 160);

    const auto library = freshUser();
    keepLog();
    auto running = launchShown();
    click(running->window->findChild<QWidget*>("recordButton"));
    chooseKind(SourceKind::window);
    // The same test finds the card before the click and again after it, when it must be the chosen
    // one.
    const auto isClock = [](const RecordingFeature::SourceCardViewModel& card) {
        return QString::fromStdString(card.title).contains("xclock", Qt::CaseInsensitive);
    };
    ASSERT_TRUE(TestSupport::waitUntil([&] { return card(isClock) != nullptr; }, 20000)) << log();
    click(card(isClock));
    ASSERT_TRUE(TestSupport::waitUntil([&] { return card(isClock) && card(isClock)->card().isChosen; }, 10000));

    const auto folder = recordAMoment(running->window, library, pictures);
    ASSERT_FALSE(folder.empty());
    EXPECT_EQ(readTake(folder)["source"].toObject()["kind"].toString(), "window");
    const auto screen = probe(folder / "screen.mov", pictures, "screen.json");
    EXPECT_EQ(videoSize(screen), QSize(evenDown(clockSize.width()), evenDown(clockSize.height())))
        << "xclock is " << clockSize.width() << " × " << clockSize.height();
    stopKeepingLog();
}

TEST(X11_RegionTake, AnAreaDrawnOnThePickerGivesATakeOfItsEvenSize)
{
    ASSERT_EQ(QGuiApplication::platformName(), "xcb");
    VANTREL_NEEDS_TOOLS("xdotool", "xwininfo");
    const std::string pictures = "region-take";

    const auto library = freshUser();
    keepLog();
    auto running = launchShown();
    click(running->window->findChild<QWidget*>("recordButton"));
    chooseKind(SourceKind::region);
    const auto isArea = [](const RecordingFeature::SourceCardViewModel& card) {
        // The card is known by the kind of its target, not its text: the target is still DrawArea
        // after the drawing, while the detail then begins with the size drawn.
        return std::holds_alternative<RecordingFeature::SourceCardTarget::DrawArea>(card.target.value);
    };
    ASSERT_TRUE(TestSupport::waitUntil([&] { return card(isArea) != nullptr; }, 20000)) << log();
    click(card(isArea));
    // The view exists while the picker is open, so the same call tells here that it has opened
    // and, after Return, that it has closed.
    ASSERT_TRUE(TestSupport::waitUntil([] { return CaptureKit::RegionPicker::shared().view() != nullptr; }, 10000));
    pause(500);

    // A drag of 401 × 301 from (300, 200): odd sides, cut to even ones.
    movePointer({300, 200});
    runAlong("xdotool", {"mousedown", "1"});
    // A stop on the way, so that the pointer moves in steps while the button is held. The last
    // point gives 701 − 300 = 401 and 501 − 200 = 301, and the even 400 × 300 is looked for twice:
    // in the card's detail and in the video.
    movePointer({500, 350});
    movePointer({701, 501});
    runAlong("xdotool", {"mouseup", "1"});
    ASSERT_TRUE(TestSupport::waitUntil([] {
        auto* view = CaptureKit::RegionPicker::shared().view();
        // The buttons are the sign that the release was taken and the area can be confirmed;
        // Return is not pressed before that.
        return view && view->buttons().has_value();
    }, 10000));
    grabScreen(pictures, "0-the-area-drawn");
    press("Return");
    ASSERT_TRUE(TestSupport::waitUntil([] { return CaptureKit::RegionPicker::shared().view() == nullptr; }, 10000));
    // The picker hid our window while the area was drawn; it comes back in a moment.
    ASSERT_TRUE(backOnScreen(running->window));
    ASSERT_TRUE(TestSupport::waitUntil([&] { return card(isArea) && card(isArea)->card().isChosen; }, 10000)) << log();
    // Searching backwards from position 0 can match only at the very start, so the detail may go
    // on after the size.
    EXPECT_EQ(card(isArea)->card().detail.rfind("400 × 300", 0), 0u) << card(isArea)->card().detail;

    const auto folder = recordAMoment(running->window, library, pictures);
    ASSERT_FALSE(folder.empty());
    EXPECT_EQ(readTake(folder)["source"].toObject()["kind"].toString(), "region");
    EXPECT_EQ(videoSize(probe(folder / "screen.mov", pictures, "screen.json")), QSize(400, 300));
    stopKeepingLog();
}

TEST(X11_ScreenDenied, CtrlNShowsTheWelcomePageAndRecordCameraOnlyBringsTheFormWithTheCamera)
{
    ASSERT_EQ(QGuiApplication::platformName(), "xcb");
    VANTREL_NEEDS_TOOLS("xdotool", "xwininfo");
    const std::string pictures = "screen-denied";

    freshUser();
    // The window runs in this process, so the variable is set here before the launch, and unset at
    // the end to keep it from later tests.
    setenv("VANTREL_PRETEND_DENIED", "1", 1);
    keepLog();
    auto running = launchShown();
    press("ctrl+n");
    ASSERT_TRUE(TestSupport::waitUntil([] { return shownNamed("screenAccess") != nullptr; }, 20000)) << log();
    EXPECT_NE(findShown<DesignKit::DotText>([](auto* title) { return title->text() == "Welcome to Vantrel"; }), nullptr);
    // The welcome page stands in place of the form, so no tile for the display may be showing.
    EXPECT_EQ(tile(SourceKind::display), nullptr);
    pause(500);
    grabScreen(pictures, "1-welcome");

    click(buttonTitled("Record camera only"));
    // The camera's tile must come up already chosen: the test never clicks it.
    ASSERT_TRUE(TestSupport::waitUntil([] { return tile(SourceKind::camera) && tile(SourceKind::camera)->tile().isChosen; },
                                       10000)) << log();
    EXPECT_EQ(shownNamed("screenAccess"), nullptr);
    EXPECT_NE(shownNamed("startRecording"), nullptr);
    pause(500);
    grabScreen(pictures, "2-the-form-with-the-camera");
    unsetenv("VANTREL_PRETEND_DENIED");
    stopKeepingLog();
}

// Two presses are followed. The first, on Allow, may only change the step's text and the button;
// the second must start the settings program. The file that program writes is the witness for
// both: absent after the first, "no panel" after the second.
TEST(X11_ScreenDenied, AllowThenOpenSettingsStartsTheDesktopsSettingsWithoutAPanel)
{
    ASSERT_EQ(QGuiApplication::platformName(), "xcb");
    VANTREL_NEEDS_TOOLS("xdotool", "xwininfo");
    const std::string pictures = "screen-denied-settings";

    freshUser();
    // A stand-in for the desktop's settings, found first on the path; it writes down what it was asked to open.
    const auto tools = TestSupport::makeTempFolder("settings-program");
    const auto said = tools / "said";
    {
        // The block closes the stream, so the script is written out in full before anything runs
        // it.
        std::ofstream script(tools / "gnome-control-center");
        // Without arguments it writes "no panel"; called with "privacy" it would write "panel
        // privacy", so a failure shows which panel was asked for.
        script << "#!/bin/sh\nif [ $# -eq 0 ]; then echo 'no panel' > '" << said.string() << "'; else echo \"panel $*\" > '"
               << said.string() << "'; fi\n";
    }
    fs::permissions(tools / "gnome-control-center", fs::perms::owner_all);
    // getenv answers null for an unset variable, which must not be added to a string, so empty
    // text takes its place.
    const std::string path = tools.string() + ":" + (std::getenv("PATH") ? std::getenv("PATH") : "");
    setenv("PATH", path.c_str(), 1);
    setenv("VANTREL_PRETEND_DENIED", "1", 1);
    keepLog();
    auto running = launchShown();
    press("ctrl+n");
    ASSERT_TRUE(TestSupport::waitUntil([] { return shownNamed("screenAccess") != nullptr; }, 20000)) << log();
    const auto stepReads = [](const QString& text) {
        // Compares the step's whole text, so new wording on the page has to be carried over here.
        return findShown<DesignKit::WrappedText>([&](DesignKit::WrappedText* step) { return step->text() == text; }) != nullptr;
    };
    EXPECT_TRUE(stepReads("Press Allow. The system shows a message: choose Open Settings in it."));

    click(buttonTitled("Allow screen recording"));
    ASSERT_TRUE(TestSupport::waitUntil([&] { return stepReads("Press Open Settings. It opens on Privacy, in Settings."); }, 10000))
        << log();
    ASSERT_NE(buttonTitled("Open Settings"), nullptr);
    EXPECT_FALSE(fs::exists(said));
    pause(500);
    grabScreen(pictures, "1-asked-once");

    click(buttonTitled("Open Settings"));
    // The shell creates the file when it sets up the redirection, before echo writes to it, so the
    // file's existence alone could lead to reading an empty line.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return fs::exists(said) && fs::file_size(said) > 0; }, 10000)) << log();
    std::ifstream told(said);
    std::string line;
    std::getline(told, line);
    EXPECT_EQ(line, "no panel");
    unsetenv("VANTREL_PRETEND_DENIED");
    stopKeepingLog();
}

TEST(X11_ProgramRecords, ByCtrlNCtrlRAndTheStopKeyAlone)
{
    ASSERT_EQ(QGuiApplication::platformName(), "xcb");
    VANTREL_NEEDS_TOOLS("xdotool", "xwininfo");
    const auto library = freshUser();

    QProcess vantrel;
    auto environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_LOGGING_RULES", "app.vantrel.Vantrel.*=true");
    environment.remove("QT_QPA_PLATFORM");
    vantrel.setProcessEnvironment(environment);
    vantrel.start(VANTREL_PROGRAM, {});
    ASSERT_TRUE(vantrel.waitForStarted(20000));
    const QString pid = QString::number(vantrel.processId());
    QString said;
    // Gathers all that was read so far, for the search and for the failure messages. It is only as
    // fresh as the last call.
    const auto hasSaid = [&](const QString& line) {
        said += QString::fromUtf8(vantrel.readAllStandardError());
        return said.contains(line);
    };
    // No output would split into one empty id, so empty parts are dropped; the launch poll's
    // value(0) then gives an empty string for an empty list.
    const auto shownWindows = [&] {
        return run("xdotool", {"search", "--onlyvisible", "--pid", pid, "--name", "^Vantrel$"}).split('\n', Qt::SkipEmptyParts);
    };
    // The main window is the one shown at launch; the recording's overlays (the outline round the display) may
    // carry the program's name too, and one that bypasses the window manager is never activated.
    QString window;
    const auto mainShown = [&] { return !window.isEmpty() && shownWindows().contains(window); };
    // Also ends a program whose main window is hidden. The activation is skipped then, because
    // --sync would wait for a window that is not there, and the key goes to whatever has the
    // focus. Should no attempt work, the program is killed.
    const auto stopProgram = [&] {
        for (int attempt = 0; attempt < 10 && vantrel.state() != QProcess::NotRunning; ++attempt) {
            if (mainShown()) run("xdotool", {"windowactivate", "--sync", window});
            run("xdotool", {"key", "--clearmodifiers", "ctrl+q"});
            vantrel.waitForFinished(3000);
        }
        if (vantrel.state() != QProcess::NotRunning) {
            vantrel.kill();
            vantrel.waitForFinished(5000);
        }
    };

    ASSERT_TRUE(TestSupport::waitUntil([&] { return !(window = shownWindows().value(0)).isEmpty(); }, 60000))
        << said.toStdString();
    QRect frame;
    EXPECT_TRUE(lastSeenInside(window, frame)) << "at the start the frame is " << rectText(frame);
    run("xdotool", {"windowactivate", "--sync", window});
    run("xdotool", {"key", "--clearmodifiers", "ctrl+n"});
    ASSERT_TRUE(TestSupport::waitUntil([&] { return hasSaid("main: new recording"); }, 20000)) << said.toStdString();

    // The one display is chosen for the user: Ctrl+R starts as soon as the form has found it.
    const bool hidden = TestSupport::waitUntil([&] {
        // Looked at first in each round, so that no further Ctrl+R goes out once the window is
        // away. Otherwise each press gets a second to take effect before the next.
        if (!mainShown()) return true;
        run("xdotool", {"windowactivate", "--sync", window});
        run("xdotool", {"key", "--clearmodifiers", "ctrl+r"});
        return TestSupport::waitUntil([&] { return !mainShown(); }, 1000);
    }, 30000);
    // Stopped before the assertion, which would return and leave the program running.
    if (!hidden) stopProgram();
    ASSERT_TRUE(hidden) << said.toStdString();

    // The take's folder is made as the recording begins, after the countdown.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !takesIn(library).empty(); }, 20000)) << said.toStdString();
    pause(2000);
    run("xdotool", {"key", "ctrl+alt+super+r"});
    const bool opened = TestSupport::waitUntil([&] { return hasSaid("main: editor") && mainShown(); }, 30000);
    // Shown again for the new take, still within the screen.
    if (opened) EXPECT_TRUE(lastSeenInside(window, frame)) << "after the recording the frame is " << rectText(frame);
    // Stopped whether or not the editor opened; the exit code below can be read only once the
    // process has ended.
    stopProgram();
    ASSERT_TRUE(opened) << said.toStdString();
    EXPECT_EQ(vantrel.exitCode(), 0);

    const auto takes = takesIn(library);
    ASSERT_EQ(takes.size(), 1u);
    const auto take = readTake(takes.front());
    EXPECT_EQ(take["source"].toObject()["kind"].toString(), "display");
    // The log names the take by the first eight characters of its id, in either letter case.
    EXPECT_TRUE(said.contains("opens " + take["id"].toString().left(8), Qt::CaseInsensitive)) << said.toStdString();
    const auto screen = probe(takes.front() / "screen.mov", "program-take", "screen.json");
    const QSize size = videoSize(screen);
    // The video is counted in pixels and Qt's screen size in device-independent ones, so the two
    // agree at a pixel ratio of 1.
    EXPECT_EQ(size, QGuiApplication::primaryScreen()->size());
    // Two seconds were allowed for recording; asking for more than one leaves room for the start
    // and the stop.
    EXPECT_GT(durationOf(screen), 1.0);
}

// "Both" saved, then Ctrl+N and Ctrl+R at once: the start waits for the kept choices, so the take has both
// sounds. The start bar is looked at as the form appears, before Ctrl+R.
TEST(Sound_QuickStart, CtrlNThenCtrlRAtOnceRecordsTheSavedSounds)
{
    ASSERT_EQ(QGuiApplication::platformName(), "xcb");
    VANTREL_NEEDS_TOOLS("xdotool", "xwininfo");
    const std::string pictures = "quick-start";
    const auto library = freshUser();
    keepLog();
    auto running = launchShown();
    Standings standings;

    press("ctrl+n");
    // The start comes on once the kept choices are in: a chip chosen earlier would be set back by them.
    ASSERT_TRUE(TestSupport::waitUntil([] {
        auto* start = shownNamed("startRecording");
        return start && start->isEnabled();
    }, 20000)) << log();
    choose("Both");
    // Leaves the form without recording, so that "Both" on the next visit can come only from the
    // kept choices.
    press("Escape");
    ASSERT_TRUE(TestSupport::waitUntil([] { return shownNamed("startRecording") == nullptr; }, 10000)) << log();

    press("ctrl+n");
    ASSERT_TRUE(TestSupport::waitUntil([] { return shownNamed("startRecording") != nullptr; }, 20000)) << log();
    auto* start = shownNamed("startRecording");
    // Chip and button are read together, before the picture is taken, so that they describe the
    // same moment. Choices in, or the start still off, are both right; only a start that is on
    // without the saved choice fails.
    const bool choicesThere = chip("Both") && chip("Both")->isChosen();
    const bool startOn = start->isEnabled();
    grabScreen(pictures, "1-the-form-as-it-appears");
    EXPECT_TRUE(choicesThere || !startOn) << "the start was on before the kept choices arrived";
    // A press the greyed button did not take is pressed again, as a person would.
    const auto begun = [&] {
        // Any of the three counts, since Starting may have given way to the countdown by the time
        // a poll looks. It also ends the pressing, so that no Ctrl+R goes into a take already
        // begun.
        return standings.at<RecordingStanding::Starting>() || standings.at<RecordingStanding::CountingDown>() ||
               standings.at<RecordingStanding::Recording>();
    };
    for (int tries = 0; tries < 20 && !begun(); ++tries) {
        press("ctrl+r");
        TestSupport::waitUntil(begun, 1000);
    }
    ASSERT_TRUE(standings.waitFor<RecordingStanding::Recording>(20000)) << log();
    pause(1500);
    runAlong("xdotool", {"key", "ctrl+alt+super+r"});
    ASSERT_TRUE(standings.waitFor<RecordingStanding::Idle>(30000));
    ASSERT_TRUE(TestSupport::waitUntil([&] { return logged().join('\n').contains("main: editor"); }, 20000)) << log();

    const auto takes = takesIn(library);
    ASSERT_EQ(takes.size(), 1u);
    const auto take = readTake(takes.front());
    EXPECT_TRUE(take["sound"].toObject()["system"].toBool());
    EXPECT_TRUE(take["sound"].toObject()["microphone"].toBool());
    // Two streams, because the system's sound and the microphone's are kept apart in the file and
    // not mixed into one.
    EXPECT_EQ(streamsOf(probe(takes.front() / "screen.mov", pictures, "screen.json"), "audio").size(), 2u);
    stopKeepingLog();
}
