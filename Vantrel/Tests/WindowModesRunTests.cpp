// The launched window measured for a second, then filmed while its list panel goes.
#include "TakeRunSupport.h"
#include <TestTools.h>

#include "VantrelApp/AppCoordinator.h"
#include "VantrelApp/MainWindowCoordinator.h"
#include "VantrelApp/SelfTest/DrawnTake.h"
#include "VantrelApp/SelfTest/Film.h"
#include "VantrelApp/SelfTest/Measure.h"

#include <AsyncKit/Executor.h>
#include <AsyncKit/TaskHandle.h>

#include <QRegularExpression>

#include <cstdio>

using namespace TakeRun;

namespace window_modes_run_tests {

// Runs the task on the GUI thread while events keep coming; answers what it printed.
template <class Make>
std::string printedBy(Make make)
{
    // Capturing starts before the task is spawned, so its first output cannot be missed. The wait
    // has to keep events running, since the task runs on this very thread and a blocking wait
    // would never let it go on.
    testing::internal::CaptureStdout();
    auto task = AsyncKit::spawn(AsyncKit::mainExecutor(), make());
    const bool ended = TestSupport::waitUntil([&] { return task.isFinished(); }, 20000);
    const std::string printed = testing::internal::GetCapturedStdout();
    // Checked only after the capture has ended, so a failure message does not land in the captured
    // text.
    EXPECT_TRUE(ended);
    // Kept in the test's log for a person to read.
    std::fputs(printed.c_str(), stdout);
    return printed;
}

TEST(X11_MeasureAndFilm, TheShownWindowIsMeasuredAndItsListPanelFilmedGoing)
{
    ASSERT_EQ(QGuiApplication::platformName(), "xcb");
    VANTREL_NEEDS_TOOLS("xdotool");
    const auto library = freshUser();
    for (const char* name : {"First drawn", "Second drawn", "Third drawn"})
        VantrelApp::SelfTest::drawnTake(library, name, QSize(320, 200), 1, {{0, 1}}, {},
                                        MediaKit::MediaWriter::Codec::h264, 48000);
    auto launched = launchShown();
    QWidget* window = launched->window;
    VantrelApp::MainWindowCoordinator& shell = *launched->running->app->mainWindow();
    // The film records the panel going, so it has to be there at the start.
    ASSERT_TRUE(shell.state().isListShown());

    const std::string measured = printedBy([window] { return VantrelApp::SelfTest::measure(window, 1); });
    // The digits that vary between machines are left open: 1.0 to 1.9 seconds pass, and so does
    // any count of frames. The line must stand alone in the output, from its start to the final
    // newline.
    EXPECT_TRUE(QString::fromStdString(measured).contains(
        QRegularExpression(R"(^measure: 1\.\d s; .* frames of \d+ at 60 Hz, .*; the window visible\n$)")))
        << measured;

    grabScreen("film", "before");
    const std::string filmed = printedBy([window, &shell] { return VantrelApp::SelfTest::filmSidebar(window, shell); });
    grabScreen("film", "after");
    const QStringList lines = QString::fromStdString(filmed).split('\n', Qt::SkipEmptyParts);
    // One line each for the panel's movement, the main thread and the places, in that order; the
    // checks below go by index.
    ASSERT_EQ(lines.size(), 3) << filmed;
    const auto moved = QRegularExpression(R"(^film sidebar hidden: moved in (\d+) frames over)").match(lines[0]);
    ASSERT_TRUE(moved.hasMatch()) << filmed;
    EXPECT_GE(moved.captured(1).toInt(), 1) << filmed;
    EXPECT_TRUE(lines[1].startsWith("film main thread: ")) << filmed;
    // Filmed with the panel's edge in place first.
    EXPECT_TRUE(lines[2].contains(QRegularExpression(R"(^film places: -?\d+:\d+\.\d)"))) << filmed;
    // Filming really hides the panel, and it stays hidden afterwards.
    EXPECT_FALSE(shell.state().isListShown());
}

} // namespace window_modes_run_tests
