#include "TakeRunSupport.h"

#include <RecordingFeature/UI/Sources/SourceCardView.h>

#include <QFile>
#include <QLabel>
#include <QSet>
#include <QRegularExpression>

#include <iostream>

#include <sys/resource.h>

#include <cerrno>
#include <cstring>
#include <optional>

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
    return runToEnd("ffprobe", {"-v", "error", "-select_streams", "v:0", "-count_packets", "-show_entries",
                           "stream=nb_read_packets", "-of", "csv=p=0", QString::fromStdString(movie.string())})
        .toInt();
}

// The display server's process: the one listening on the display's socket.
std::optional<pid_t> displayServer()
{
    const QString number = qEnvironmentVariable("DISPLAY").mid(1).section('.', 0, 0);
    const QString socket = "/tmp/.X11-unix/X" + number;
    QFile table("/proc/net/unix");
    if (number.isEmpty() || !table.open(QIODevice::ReadOnly)) return std::nullopt;
    QSet<QString> inodes;
    for (const QString& line : QString::fromUtf8(table.readAll()).split('\n')) {
        const auto fields = line.split(' ', Qt::SkipEmptyParts);
        if (fields.size() >= 8 && (fields[7] == socket || fields[7] == "@" + socket)) inodes.insert(fields[6]);
    }
    for (const auto& process : fs::directory_iterator("/proc")) {
        const std::string name = process.path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos) continue;
        std::error_code error;
        for (const auto& fd : fs::directory_iterator(process.path() / "fd", error)) {
            const auto target = fs::read_symlink(fd.path(), error).string();
            if (target.starts_with("socket:[")
                && inodes.contains(QString::fromStdString(target.substr(8, target.size() - 9))))
                return pid_t(std::stol(name));
        }
    }
    return std::nullopt;
}

struct Figures {
    int kept = 0;       // pictures in screen.mov
    double needed = 0;  // the take's duration times its rate
    std::optional<std::pair<int, int>> said;  // "lost of pictures could not be kept"
};

// A display take with both sounds and the camera, made through the window with the whole program, beside `loops`
// busy loops on two processors. The screen changes every two milliseconds whatever the loops take: what changes
// it and the display server go before them, as the program's own picture taker does, so every tick of the rate
// needs a picture and what the take lacks of duration × rate was lost.
// `heldFor` milliseconds in the middle of the take the whole program is held, as a stalled machine holds it.
void recordBeside(int loopCount, int heldFor, const char* pictureName, Figures& figures)
{
    ASSERT_EQ(QGuiApplication::platformName(), "xcb");
    const QString processors = twoProcessorsOfOurs();
    ASSERT_EQ(run("taskset", {"-a", "-cp", processors, QString::number(QCoreApplication::applicationPid())}).isEmpty(), false);

    const auto library = freshUser();
    keepLog();
    auto running = launchShown();
    QWidget* window = running->window;
    Standings standings;

    const auto server = displayServer();
    ASSERT_TRUE(server) << "no display server found for " << qEnvironmentVariable("DISPLAY").toStdString();
    errno = 0;
    const int serverNice = getpriority(PRIO_PROCESS, *server);
    // Beside the loops the display server must go first, or the screen itself stops changing; alone it need not.
    if (setpriority(PRIO_PROCESS, *server, -15) != 0) {
        ASSERT_EQ(loopCount, 0) << "the display server cannot go first: " << std::strerror(errno);
        std::cout << "the display server keeps its priority: " << std::strerror(errno) << std::endl;
    }
    struct Restore {
        pid_t pid;
        int nice;
        ~Restore() { setpriority(PRIO_PROCESS, pid, nice); }
    } restore{*server, serverNice};
    QProcess changing;
    changing.start("nice", {"-n", "-15", "taskset", "-c", processors, SCREEN_CHANGER});
    ASSERT_TRUE(changing.waitForStarted(10000)) << "the screen changer";

    // The click brings the window forward; it is active before its steps go on.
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
    for (int i = 0; i < loopCount; ++i) {
        loops.push_back(std::make_unique<QProcess>());
        loops.back()->start("taskset", {"-c", processors, "sh", "-c", "while :; do :; done"});
    }
    click(start);
    ASSERT_TRUE(standings.waitFor<RecordingStanding::Recording>(60000)) << log();
    pause(4000);
    if (heldFor > 0) {
        const QString self = QString::number(QCoreApplication::applicationPid());
        const QString seconds = QString::number(heldFor / 1000.0);
        ASSERT_EQ(QProcess::execute("sh", {"-c", "kill -STOP " + self + "; sleep " + seconds + "; kill -CONT " + self}), 0);
    }
    pause(4000);
    press("ctrl+alt+super+r");
    const bool idle = standings.waitFor<RecordingStanding::Idle>(60000);
    for (auto& loop : loops) loop->kill();
    for (auto& loop : loops) loop->waitForFinished(10000);
    changing.kill();
    changing.waitForFinished(10000);
    ASSERT_TRUE(idle) << log();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return logged().join('\n').contains("main: editor"); }, 30000)) << log();
    pause(1000);
    grabScreen(busyPictures, pictureName);

    const auto takes = takesIn(library);
    ASSERT_EQ(takes.size(), 1u);
    figures.kept = picturesIn(takes.front() / "screen.mov");
    const auto take = readTake(takes.front());
    figures.needed = take["duration"].toDouble() * take["fps"].toDouble();
    const QRegularExpression said("(\\d+) of (\\d+) pictures of the recording could not be kept");
    if (const auto* notice = findShown<QLabel>([&](QLabel* label) { return said.match(label->text()).hasMatch(); })) {
        const auto match = said.match(notice->text());
        figures.said = std::make_pair(match.captured(1).toInt(), match.captured(2).toInt());
    }
    std::cout << pictureName << ": " << figures.kept << " pictures kept of " << figures.needed << " needed ("
              << figures.needed - figures.kept << " lost), ";
    if (figures.said) std::cout << "said " << figures.said->first << " of " << figures.said->second << std::endl;
    else std::cout << "nothing said" << std::endl;
    stopKeepingLog();
}

// What the window says lost is what the take lacks of its duration × its rate, of as many pictures, each within
// one; nothing said only where that is not above one in a hundred.
void expectSaidAsLost(const Figures& figures)
{
    const double lost = figures.needed - figures.kept;
    if (!figures.said) {
        EXPECT_LE((lost - 1) * 100, figures.needed) << lost << " of " << figures.needed << " lost, nothing said";
        return;
    }
    EXPECT_NEAR(figures.said->first, lost, 1);
    EXPECT_NEAR(figures.said->second, figures.needed, 1);
}

} // namespace

// A measurement, run by scripts/busy-take.
TEST(X11_BusyTake, UnderTwelveBusyLoopsOnTwoProcessorsATakeSaysAsLostWhatItLacksOfItsRate)
{
    if (qEnvironmentVariable("VANTREL_BUSY_TAKE") != "1") GTEST_SKIP() << "a measurement: run scripts/busy-take";
    Figures figures;
    recordBeside(12, 0, "loaded", figures);
    if (HasFatalFailure()) return;
    expectSaidAsLost(figures);
}

// Without the loops, the program held for 0.4 s: more than one picture in a hundred is lost, and said.
TEST(X11_BusyTake, UnloadedATakeThatLostMoreThanOneInAHundredSaysSo)
{
    Figures figures;
    recordBeside(0, 400, "unloaded-held", figures);
    if (HasFatalFailure()) return;
    EXPECT_GT((figures.needed - figures.kept) * 100, figures.needed);
    expectSaidAsLost(figures);
}
