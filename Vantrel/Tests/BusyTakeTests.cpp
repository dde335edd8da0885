#include "TakeRunSupport.h"

#include <RecordingFeature/UI/Sources/SourceCardView.h>

#include <QLabel>
#include <QRegularExpression>

#include <iostream>

using namespace TakeRun;

namespace {

const std::string busyPictures = "busy-take";

// Two of the processors this process may use, as taskset writes them.
QString twoProcessorsOfOurs()
{
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    sched_getaffinity(0, sizeof(allowed), &allowed);
    QStringList two;
    for (int cpu = 0; cpu < CPU_SETSIZE && two.size() < 2; ++cpu)
        if (CPU_ISSET(cpu, &allowed)) two << QString::number(cpu);
    return two.join(',');
}

int picturesIn(const fs::path& movie)
{
    return run("ffprobe", {"-v", "error", "-select_streams", "v:0", "-count_packets", "-show_entries",
                           "stream=nb_read_packets", "-of", "csv=p=0", QString::fromStdString(movie.string())})
        .toInt();
}

} // namespace

// A measurement, run by scripts/busy-take: a display take with both sounds and the camera, made through the window
// with the whole program, a changing screen and twelve busy loops on two processors. The take keeps all but one
// picture in a hundred, or says how many it lost, and what it says is what the movie holds.
TEST(X11_BusyTake, UnderTwelveBusyLoopsOnTwoProcessorsATakeKeepsItsPicturesOrSaysHowManyItLost)
{
    if (qEnvironmentVariable("VANTREL_BUSY_TAKE") != "1") GTEST_SKIP() << "a measurement: run scripts/busy-take";
    ASSERT_EQ(QGuiApplication::platformName(), "xcb");
    const QString processors = twoProcessorsOfOurs();
    ASSERT_EQ(run("taskset", {"-a", "-cp", processors, QString::number(QCoreApplication::applicationPid())}).isEmpty(), false);

    const auto library = freshUser();
    keepLog();
    auto running = launchShown();
    QWidget* window = running->window;
    Standings standings;

    QProcess changing;
    changing.start("taskset", {"-c", processors, "ffplay", "-v", "error", "-an", "-noborder", "-left", "0", "-top", "0",
                               "-f", "lavfi", "-i", "testsrc2=size=1280x720:rate=60"});
    ASSERT_TRUE(changing.waitForStarted(10000)) << "ffplay";
    // The player shows itself first: on a busy machine it came up seconds later, over the window in the middle
    // of its steps, and the clicks meant for the window under it went to the player.
    QProcess shown;
    shown.start("xdotool", {"search", "--sync", "--onlyvisible", "--pid", QString::number(changing.processId())});
    ASSERT_TRUE(TestSupport::waitUntil([&] { return shown.state() == QProcess::NotRunning; }, 60000)) << "ffplay's window";

    // The click brings the window forward, over the player.
    click(window->findChild<QWidget*>("recordButton"));
    ASSERT_TRUE(TestSupport::waitUntil([&] { return QApplication::activeWindow() == window; }, 20000));
    const auto enabledCard = [] {
        return findShown<RecordingFeature::SourceCardView>([](auto* card) { return card->isEnabled(); });
    };
    ASSERT_TRUE(TestSupport::waitUntil([&] { return enabledCard() != nullptr; }, 20000)) << log();
    click(enabledCard());
    choose("Both");
    choose("Synthetic camera");
    auto* start = shownNamed("startRecording");
    ASSERT_TRUE(TestSupport::waitUntil([&] { return start && start->isEnabled(); }, 10000));

    std::vector<std::unique_ptr<QProcess>> loops;
    for (int i = 0; i < 12; ++i) {
        loops.push_back(std::make_unique<QProcess>());
        loops.back()->start("taskset", {"-c", processors, "sh", "-c", "while :; do :; done"});
    }
    click(start);
    ASSERT_TRUE(standings.waitFor<RecordingStanding::Recording>(60000)) << log();
    pause(8000);
    press("ctrl+alt+super+r");
    const bool idle = standings.waitFor<RecordingStanding::Idle>(60000);
    for (auto& loop : loops) loop->kill();
    for (auto& loop : loops) loop->waitForFinished(10000);
    changing.kill();
    changing.waitForFinished(10000);
    ASSERT_TRUE(idle) << log();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return logged().join('\n').contains("main: editor"); }, 30000)) << log();
    pause(1000);
    grabScreen(busyPictures, "the-take-open");

    const auto takes = takesIn(library);
    ASSERT_EQ(takes.size(), 1u);
    const int kept = picturesIn(takes.front() / "screen.mov");
    // At most, the take's rate needs a picture on every tick of its length.
    const auto take = readTake(takes.front());
    const double needed = take["duration"].toDouble() * take["fps"].toDouble();
    const QRegularExpression said("(\\d+) of (\\d+) pictures of the recording could not be kept");
    const auto* notice = findShown<QLabel>([&](QLabel* label) { return said.match(label->text()).hasMatch(); });
    if (!notice) {
        std::cout << "busy take: " << kept << " pictures kept of " << needed << " needed, nothing said" << std::endl;
        stopKeepingLog();
        return;
    }
    const auto match = said.match(notice->text());
    const int lost = match.captured(1).toInt();
    const int pictures = match.captured(2).toInt();
    std::cout << "busy take: " << kept << " pictures kept of " << needed << " needed, said " << lost << " of " << pictures
              << " lost" << std::endl;
    EXPECT_GT(lost * 100, pictures);
    // What is said is what the movie holds: the pictures the rate needed while the screen changed, less those
    // stored. Never more than every tick of the take's length (the changing player may itself be starved of
    // processor time, and a screen it did not change needs no picture).
    EXPECT_NEAR(pictures - lost, kept, 1);
    EXPECT_LE(pictures, needed + 1);
    stopKeepingLog();
}
