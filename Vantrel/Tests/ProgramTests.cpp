/*
 * Runs the built program as a process of its own and judges it from outside: by exit code,
 * standard error, the windows xdotool finds for its process id, and the pixels on the screen. One
 * test wants it to stop before any window; the X11 tests share a course: start it, poll until a
 * visible window of that process is named Vantrel, activate that window before each key, then look
 * for the effect. Nothing inside the program can be called, so each effect is waited for with a
 * deadline, and each X11 test ends the program itself.
 */
#include <TestSupport.h>

#include <FoundationKit/DefaultsSuite.h>

#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QProcess>
#include <QScreen>
#include <QStandardPaths>

#include <TestTools.h>

#include <gtest/gtest.h>

namespace {

// Blocks until the tool ends or 20 seconds pass, and answers only its trimmed standard output.
// Exit code and standard error are dropped, so a tool that failed or never started looks like one
// that found nothing; the polling callers read an empty answer as "not yet".
QString runProgram(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(20000);
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

} // namespace

// The icon and the sound match: X11ToolsBeforeStartTests.cpp.

TEST(Program, AScriptedRecordingWithoutALibraryOfItsOwnStopsBeforeAnyWindow)
{
    // The variable can be absent or present but empty, and both must stop the program in the same
    // way. The cast gives both entries one type, as a bare nullptr beside "" would leave the
    // list's type undeduced.
    for (const char* library : {static_cast<const char*>(nullptr), ""}) {
        QProcess vantrel;
        auto environment = QProcessEnvironment::systemEnvironment();
        environment.insert("VANTREL_RECORD", "1");
        // The copied environment may already name a library, and the null round would then run
        // with it.
        environment.remove("VANTREL_LIBRARY");
        if (library) environment.insert("VANTREL_LIBRARY", library);
        // Were it to start, this would put a window on the offscreen platform and wait there.
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        vantrel.setProcessEnvironment(environment);
        vantrel.start(VANTREL_PROGRAM, {});
        ASSERT_TRUE(vantrel.waitForFinished(60000));
        EXPECT_EQ(vantrel.exitCode(), 2);
        EXPECT_EQ(vantrel.readAllStandardError().trimmed().toStdString(),
                  "vantrel: VANTREL_RECORD needs VANTREL_LIBRARY: a scripted run never records into your library.");
        EXPECT_TRUE(vantrel.readAllStandardOutput().isEmpty());
    }
}

// Both orders, of the parts configured and of the steps in quitting, are compared as whole lists,
// so an extra, missing or swapped log line fails as well.
TEST(X11_Program, StartsShowsItsWindowAndQuitsThroughCtrlQInOrder)
{
    ASSERT_EQ(QGuiApplication::platformName(), "xcb");
    const QString xdotool = QStandardPaths::findExecutable("xdotool");
    VANTREL_NEEDS_TOOLS("xdotool");
    const auto library = TestSupport::makeTempFolder("library");
    QProcess vantrel;
    auto environment = QProcessEnvironment::systemEnvironment();
    environment.insert("VANTREL_LIBRARY", QString::fromStdString(library.string()));
    environment.insert("QT_LOGGING_RULES", "app.vantrel.Vantrel.*=true");
    // A platform chosen for the test run would pass to the child, and an offscreen one would give
    // xdotool no window to find.
    environment.remove("QT_QPA_PLATFORM");
    vantrel.setProcessEnvironment(environment);
    vantrel.setProcessChannelMode(QProcess::SeparateChannels);
    vantrel.start(VANTREL_PROGRAM, {});
    ASSERT_TRUE(vantrel.waitForStarted(20000));
    const QString pid = QString::number(vantrel.processId());

    QString window;
    ASSERT_TRUE(TestSupport::waitUntil([&] {
        // The search prints one window id to a line and the first is kept. Until the window is up
        // the answer is empty, and the poll goes on.
        window = runProgram(xdotool, {"search", "--onlyvisible", "--pid", pid, "--name", "^Vantrel$"}).section('\n', 0, 0);
        return !window.isEmpty();
    }, 60000)) << vantrel.readAllStandardError().toStdString();

    // Other tests share the display and may take the focus: activate and press until the program ends.
    bool ended = false;
    for (int attempt = 0; attempt < 20 && !ended; ++attempt) {
        runProgram(xdotool, {"windowactivate", "--sync", window});
        runProgram(xdotool, {"key", "--clearmodifiers", "ctrl+q"});
        ended = vantrel.waitForFinished(3000);
    }
    // Ended by force before the assertion below, which would return and leave the program on the
    // shared display.
    if (!ended) {
        vantrel.kill();
        vantrel.waitForFinished(5000);
    }
    ASSERT_TRUE(ended) << vantrel.readAllStandardError().toStdString();
    EXPECT_EQ(vantrel.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(vantrel.exitCode(), 0);

    // Reading empties the process's buffer. The messages further up read it only when their
    // assertion fails, and that leaves the test, so here the log is still whole.
    const QString log = QString::fromUtf8(vantrel.readAllStandardError());
    QStringList configured;
    for (const QString& line : log.split('\n')) {
        // Takes the one word after the phrase: "configured the editor part" would give "editor".
        if (line.contains("configured the ")) configured << line.section("configured the ", 1).section(' ', 0, 0);
    }
    EXPECT_EQ(configured, (QStringList{"settings", "editor", "import", "recording", "library"})) << log.toStdString();
    QStringList steps;
    for (const QString& line : log.split('\n')) {
        if (line.contains("quit:")) steps << line.section("quit:", 1).trimmed();
    }
    EXPECT_EQ(steps, (QStringList{"saving takes", "finishing the recording and the editor", "the recording has finished",
                                  "the editor has finished", "ending"}))
        << log.toStdString();
}

namespace {

// How many of the rows between y0 and y1 differ at x from six pixels to the left: nearly all where a
// vertical hairline runs down column x, few where only the ground's dots are.
int rowsWithALine(const QImage& screen, int x, int y0, int y1)
{
    int rows = 0;
    // A true comparison adds 1. Both columns and all the rows must lie inside the image, so x has
    // to be at least 6.
    for (int y = y0; y < y1; ++y) rows += screen.pixel(x, y) != screen.pixel(x - 6, y);
    return rows;
}

} // namespace

TEST(X11_Program, ShowsItsWindowAndCtrlSuperSSlidesTheListAwayAndBack)
{
    ASSERT_EQ(QGuiApplication::platformName(), "xcb");
    const QString xdotool = QStandardPaths::findExecutable("xdotool");
    VANTREL_NEEDS_TOOLS("xdotool");
    const auto library = TestSupport::makeTempFolder("library");
    const auto config = TestSupport::makeTempFolder("config");
    QProcess vantrel;
    auto environment = QProcessEnvironment::systemEnvironment();
    environment.insert("VANTREL_LIBRARY", QString::fromStdString(library.string()));
    // Whether the list is shown is kept in the configuration folder, so a fresh one keeps earlier
    // runs from deciding how the window starts and lets the test read what was stored.
    environment.insert("XDG_CONFIG_HOME", QString::fromStdString(config.string()));
    environment.remove("QT_QPA_PLATFORM");
    vantrel.setProcessEnvironment(environment);
    vantrel.start(VANTREL_PROGRAM, {});
    ASSERT_TRUE(vantrel.waitForStarted(20000));
    const QString pid = QString::number(vantrel.processId());
    QString window;
    ASSERT_TRUE(TestSupport::waitUntil([&] {
        window = runProgram(xdotool, {"search", "--onlyvisible", "--pid", pid, "--name", "^Vantrel$"}).section('\n', 0, 0);
        return !window.isEmpty();
    }, 60000));

    // Where the window's inside lies on the screen, and the column of the list panel's hairline (248 wide).
    QMap<QString, int> geometry;
    // Each line reads KEY=number, so WIDTH=1100 is stored as 1100 under WIDTH. A key that was not
    // printed reads as 0, so the width check below also catches an empty answer.
    for (const QString& line : runProgram(xdotool, {"getwindowgeometry", "--shell", window}).split('\n')) {
        geometry[line.section('=', 0, 0)] = line.section('=', 1).toInt();
    }
    ASSERT_GE(geometry["WIDTH"], 1060);
    // The window manager may count its border in: look a few pixels either side.
    const int hairline = geometry["X"] + 248;
    // Only the lower half is looked at, less 30 pixels at the bottom. A window 800 high at Y 0
    // gives rows 400 to 770, so 370 in all: shown then needs more than 333 of them, hidden fewer
    // than 74.
    const int top = geometry["Y"] + geometry["HEIGHT"] / 2;
    const int bottom = geometry["Y"] + geometry["HEIGHT"] - 30;
    const int rows = bottom - top;
    auto screen = [] { return QGuiApplication::primaryScreen()->grabWindow(0).toImage(); };
    // Takes a new picture on each poll and keeps the best of 17 columns. One matching column is
    // enough for shown, while hidden needs all of them to fall short; a count between the two
    // limits is neither, and is polled again.
    auto settled = [&](bool shown) {
        return TestSupport::waitUntil([&] {
            const QImage now = screen();
            int most = 0;
            for (int x = hairline - 8; x <= hairline + 8; ++x) most = std::max(most, rowsWithALine(now, x, top, bottom));
            return shown ? most > rows * 9 / 10 : most < rows / 5;
        }, 10000);
    };
    // Other tests share the display and may take the focus: activate before each key.
    auto press = [&] {
        runProgram(xdotool, {"windowactivate", "--sync", window});
        runProgram(xdotool, {"key", "--clearmodifiers", "ctrl+super+s"});
    };

    EXPECT_TRUE(settled(true));
    // The pictures are for looking at by eye: the test checks only that they could be saved.
    const QString folder = QCoreApplication::applicationDirPath() + "/window-pictures";
    QDir().mkpath(folder);
    EXPECT_TRUE(screen().save(folder + "/xvfb-screen.png"));

    press();
    EXPECT_TRUE(settled(false));
    EXPECT_TRUE(screen().save(folder + "/xvfb-screen-list-hidden.png"));
    FoundationKit::DefaultsSuite defaults("app.vantrel.Vantrel.tests", config / "vantrel");
    EXPECT_EQ(defaults.boolValue("showsSidebar"), false);
    press();
    EXPECT_TRUE(settled(true));
    // The program has stored the setting from its own process since this object was made, so it is
    // read again before the second look.
    defaults.reload();
    EXPECT_EQ(defaults.boolValue("showsSidebar"), true);

    // All checks after the width are EXPECTs, so a failed one still gets here and the program is
    // ended.
    vantrel.kill();
    vantrel.waitForFinished(5000);
}

TEST(X11_Program, AnEmptyLibraryShowsTheEmptyEditorAndCtrlNTheNewRecordingScreen)
{
    ASSERT_EQ(QGuiApplication::platformName(), "xcb");
    const QString xdotool = QStandardPaths::findExecutable("xdotool");
    VANTREL_NEEDS_TOOLS("xdotool");
    const auto library = TestSupport::makeTempFolder("library");
    const auto config = TestSupport::makeTempFolder("config");
    QProcess vantrel;
    auto environment = QProcessEnvironment::systemEnvironment();
    environment.insert("VANTREL_LIBRARY", QString::fromStdString(library.string()));
    environment.insert("XDG_CONFIG_HOME", QString::fromStdString(config.string()));
    environment.insert("QT_LOGGING_RULES", "app.vantrel.Vantrel.*=true");
    environment.remove("QT_QPA_PLATFORM");
    vantrel.setProcessEnvironment(environment);
    vantrel.setProcessChannelMode(QProcess::SeparateChannels);
    vantrel.start(VANTREL_PROGRAM, {});
    ASSERT_TRUE(vantrel.waitForStarted(20000));
    const QString pid = QString::number(vantrel.processId());
    QString log;
    // Reading empties the buffer, so each piece is added to the log and the whole is searched. A
    // line that arrives in two pieces is found once the second is in, and a text once logged
    // counts from then on.
    const auto logged = [&](const QString& text) {
        log += QString::fromUtf8(vantrel.readAllStandardError());
        return log.contains(text);
    };

    QString window;
    ASSERT_TRUE(TestSupport::waitUntil([&] {
        window = runProgram(xdotool, {"search", "--onlyvisible", "--pid", pid, "--name", "^Vantrel$"}).section('\n', 0, 0);
        return !window.isEmpty();
    }, 60000)) << vantrel.readAllStandardError().toStdString();
    EXPECT_TRUE(TestSupport::waitUntil([&] { return logged("main: empty"); }, 20000)) << log.toStdString();
    // This has to come before Ctrl+N, since the gathered log is never emptied.
    EXPECT_FALSE(logged("main: new recording"));

    // Other tests share the display and may take the focus: activate and press until it is heard.
    bool shown = false;
    for (int attempt = 0; attempt < 20 && !shown; ++attempt) {
        runProgram(xdotool, {"windowactivate", "--sync", window});
        runProgram(xdotool, {"key", "--clearmodifiers", "ctrl+n"});
        shown = TestSupport::waitUntil([&] { return logged("main: new recording"); }, 1500);
    }
    // Not an ASSERT, so that the quitting below is reached even when the screen never came.
    EXPECT_TRUE(shown) << log.toStdString();

    bool ended = false;
    for (int attempt = 0; attempt < 20 && !ended; ++attempt) {
        runProgram(xdotool, {"windowactivate", "--sync", window});
        runProgram(xdotool, {"key", "--clearmodifiers", "ctrl+q"});
        ended = vantrel.waitForFinished(3000);
    }
    if (!ended) {
        vantrel.kill();
        vantrel.waitForFinished(5000);
    }
    EXPECT_TRUE(ended);
}
