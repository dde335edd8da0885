/*
 * Starts the built program as a separate process, ends it with a signal or a file-size limit, and
 * judges it by its exit status, its log and the files it leaves on disk. EndingProgram holds the
 * process; windowShown() has to succeed first, because it finds the window that mainShown() and
 * key() then use. The two signal tests make a fresh user for each signal, so one round's takes
 * can't be counted in the next. Progress is followed through log lines, window visibility and
 * pictures of the screen, since the test can't see into the other process.
 */
#include "TakeRunSupport.h"

#include <FoundationKit/AtomicFile.h>
#include <FoundationKit/Date.h>
#include <FoundationKit/DefaultsSuite.h>
#include <RodeDid/CursorTrack.h>
#include <RodeDid/Take.h>
#include <RodeDid/TakeLibrary.h>

#include <TestSupport.h>

#include <QElapsedTimer>
#include <QProcessEnvironment>

#include <csignal>
#include <sys/resource.h>

using namespace TakeRun;

namespace program_ending_tests {

const std::string endingPictures = "program-ending";

// The program as a person starts it from a terminal or a menu, watched from outside: its window, what it logs.
class EndingProgram {
public:
    EndingProgram()
    {
        auto environment = QProcessEnvironment::systemEnvironment();
        // Turns the program's log categories on, because the tests wait for certain lines on its
        // standard error.
        environment.insert("QT_LOGGING_RULES", "app.vantrel.Vantrel.*=true");
        // A platform chosen for the test process isn't handed down; the program picks its own, as
        // it would for a user.
        environment.remove("QT_QPA_PLATFORM");
        process.setProcessEnvironment(environment);
        process.start(VANTREL_PROGRAM, {});
    }

    ~EndingProgram()
    {
        // A failed ASSERT leaves a test early, and this kill then keeps the program from running
        // on into the next one.
        if (process.state() == QProcess::NotRunning) return;
        process.kill();
        process.waitForFinished(10000);
    }

    bool hasSaid(const QString& line)
    {
        // readAllStandardError hands over only what is new, so the text is gathered in said. The
        // search covers everything since the start, so a line logged before the question was asked
        // still counts.
        said += QString::fromUtf8(process.readAllStandardError());
        return said.contains(line);
    }

    QStringList shownWindows() const
    {
        return run("xdotool", {"search", "--onlyvisible", "--pid", QString::number(process.processId()), "--name", "^Vantrel$"})
            .split('\n', Qt::SkipEmptyParts);
    }

    bool windowShown()
    {
        if (!process.waitForStarted(20000)) return false;
        // The id is stored inside the condition. While no window is shown, value(0) is an empty
        // string and the wait goes on.
        return TestSupport::waitUntil([&] { return !(window = shownWindows().value(0)).isEmpty(); }, 60000);
    }

    bool mainShown() const { return !window.isEmpty() && shownWindows().contains(window); }

    void key(const QString& keys)
    {
        // Keys go to the active window, so the main one is brought forward first. When it is
        // hidden, as during a recording, the keys are sent without that step.
        if (mainShown()) run("xdotool", {"windowactivate", "--sync", window});
        run("xdotool", {"key", "--clearmodifiers", keys});
    }

    void signal(int number) const { ::kill(pid_t(process.processId()), number); }

    bool ended(int milliseconds)
    {
        const bool done = TestSupport::waitUntil([&] { return process.state() == QProcess::NotRunning; }, milliseconds);
        // Collects what the program said last, so failure messages printed after it has ended hold
        // its final lines.
        hasSaid({});
        return done;
    }

    // Ctrl+Q, as often as it takes the window to hear it.
    void quit()
    {
        // Ten tries of up to 3 s each, so about 30 s at the most, and it stops as soon as the
        // process has ended.
        for (int attempt = 0; attempt < 10 && process.state() != QProcess::NotRunning; ++attempt) {
            key("ctrl+q");
            ended(3000);
        }
    }

    QProcess process;
    QString window;
    QString said;
};

bool endingToolsThere()
{
    return !QStandardPaths::findExecutable("xdotool").isEmpty() && !QStandardPaths::findExecutable("ffmpeg").isEmpty();
}

// The options a user picked on an earlier day: both sounds, the camera, no countdown.
void rememberBothSoundsAndTheCamera()
{
    // The folder comes from XDG_CONFIG_HOME at the time of the call, so this runs after
    // freshUser() and before the program starts.
    auto& suite = FoundationKit::DefaultsSuite::named("app.vantrel.Vantrel.tests",
                                                      fs::path(std::getenv("XDG_CONFIG_HOME")) / "vantrel");
    ASSERT_TRUE(suite.set("recordsSystemSound", true));
    ASSERT_TRUE(suite.set("recordsMicrophone", true));
    ASSERT_TRUE(suite.set("webcam", std::string("synthetic-camera")));
    ASSERT_TRUE(suite.set("countdown", std::int64_t(0)));
}

// The duration is a string in the JSON. A missing one becomes 0, which fails the checks for a
// least length.
double streamSeconds(const QJsonObject& stream) { return stream["duration"].toString().toDouble(); }

std::vector<fs::path> cameraFilesIn(const fs::path& folder)
{
    std::vector<fs::path> found;
    std::error_code error;
    // With an error code in place of exceptions, a folder that doesn't exist gives an empty list.
    // rfind at position 0 tests whether the name begins with the prefix.
    for (fs::recursive_directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        if (it->path().filename().string().rfind("vantrel-camera-", 0) == 0) found.push_back(it->path());
    }
    return found;
}

// A take of 3 s in one colour no part of the window is painted in, as a recording leaves it.
fs::path colouredTake(const fs::path& library)
{
    const auto made = RodeDid::TakeLibrary::newFolder(FoundationKit::Date::now(), library);
    QProcess ffmpeg;
    ffmpeg.start("ffmpeg", {"-v", "error", "-y", "-f", "lavfi", "-i", "color=c=0xF08214:size=640x360:rate=30:duration=3",
                            "-c:v", "libx264", "-preset", "ultrafast", "-pix_fmt", "yuv420p",
                            QString::fromStdString((made.url / "screen.mov").string())});
    EXPECT_TRUE(ffmpeg.waitForFinished(60000));
    RodeDid::Take take;
    take.name = made.name;
    take.folder = made.url;
    take.duration = 3;
    take.fps = 30;
    take.source.width = take.source.pixelWidth = 640;
    take.source.height = take.source.pixelHeight = 360;
    // An empty pointer track, so that the take has its track file beside the movie.
    RodeDid::CursorTrack{}.write(take.trackURL());
    RodeDid::TakeLibrary::save(take);
    return made.url;
}

QImage endingShot(const std::string& name)
{
    return QImage(QString::fromStdString((snapshots(endingPictures) / (name + ".png")).string()));
}

// Pixels that differ between two pictures of the screen, every fourth row and column.
int differentPixels(const std::string& one, const std::string& other)
{
    const QImage a = endingShot(one), b = endingShot(other);
    // Pictures of different sizes can't be compared point by point, so they count as different
    // everywhere.
    if (a.size() != b.size()) return a.width() * a.height();
    int count = 0;
    // Stepping by 4 both ways looks at one pixel in 16: a count of 50 stands for about 800 pixels
    // of change on the screen.
    for (int y = 0; y < a.height(); y += 4)
        for (int x = 0; x < a.width(); x += 4)
            if (a.pixel(x, y) != b.pixel(x, y)) ++count;
    return count;
}

int orangePixels(const std::string& name)
{
    const QImage shot(QString::fromStdString((snapshots(endingPictures) / (name + ".png")).string()));
    int count = 0;
    for (int y = 0; y < shot.height(); y += 4)
        for (int x = 0; x < shot.width(); x += 4) {
            const QColor colour = shot.pixelColor(x, y);
            // The colour given to ffmpeg, F08214 in hex, is 240, 130, 20. The margin of 11 either
            // way allows for what encoding to YUV and scaling do to it.
            if (std::abs(colour.red() - 240) < 12 && std::abs(colour.green() - 130) < 12 && std::abs(colour.blue() - 20) < 12)
                ++count;
        }
    return count;
}


// A log-out (SIGTERM) finishes the recording as Stop would; a kill (SIGKILL) leaves what was written, which the
// next start lists as a take that ended early. Either way the take has its screen, both sounds, its camera and
// its pointer up to the last half second.
TEST(X11_ProgramEnding, ARecordingEndedByTermOrKillIsInTheLibraryAtTheNextStart)
{
    ASSERT_EQ(QGuiApplication::platformName(), "xcb");
    if (!endingToolsThere()) GTEST_SKIP() << "xdotool or ffmpeg is missing";
    struct Row {
        const char* name;
        int signal;
        bool endedEarly;
    };
    for (const Row& row : {Row{"term", SIGTERM, false}, Row{"kill", SIGKILL, true}}) {
        SCOPED_TRACE(row.name);
        const auto library = freshUser();
        rememberBothSoundsAndTheCamera();
        fs::path folder;
        {
            // Kept in a scope of its own, so the first program is gone before the next one starts
            // on the same library.
            EndingProgram vantrel;
            ASSERT_TRUE(vantrel.windowShown()) << vantrel.said.toStdString();
            vantrel.key("ctrl+n");
            ASSERT_TRUE(TestSupport::waitUntil([&] { return vantrel.hasSaid("main: new recording"); }, 20000))
                << vantrel.said.toStdString();
            const bool hidden = TestSupport::waitUntil([&] {
                // Looks before each key press, so no second Ctrl+R is sent once the window has
                // hidden itself for the recording.
                if (!vantrel.mainShown()) return true;
                vantrel.key("ctrl+r");
                return TestSupport::waitUntil([&] { return !vantrel.mainShown(); }, 1000);
            }, 30000);
            ASSERT_TRUE(hidden) << vantrel.said.toStdString();
            // The recording is under way once its movie holds its first pictures (on a busy machine the first
            // picture can come well after the recorder has started).
            ASSERT_TRUE(TestSupport::waitUntil([&] {
                const auto takes = takesIn(library);
                if (takes.empty()) return false;
                folder = takes.front();
                std::error_code error;
                // The movie may not exist yet; the error code turns that into another try and not
                // an exception.
                const auto size = fs::file_size(folder / "screen.mov", error);
                return !error && size > 0;
            }, 20000)) << vantrel.said.toStdString();
            QElapsedTimer recording;
            // Counted from the first pictures and not from the key press. The take then runs for
            // 7.5 s, and the 7.0 s asked of each stream below allows for losing the last half
            // second.
            recording.start();
            // The pointer goes round the screen for the whole take.
            for (int step = 0; recording.elapsed() < 7500; ++step) {
                // Stays within x 200 to 1599 and y 150 to 849. At step 38, 1406 wraps to 6 and the
                // pointer stands at x 206, so it keeps moving for the whole take.
                movePointer(QPoint(200 + (step * 37) % 1400, 150 + (step * 23) % 700));
                // Sleeps 60 ms or what is left, whichever is less: at 7480 ms it sleeps 20. The
                // floor of 0 covers time that ran out while the pointer moved.
                pause(std::min<int>(60, std::max<int>(0, int(7500 - recording.elapsed()))));
            }
            grabScreen(endingPictures, std::string(row.name) + "-1-recording");
            vantrel.signal(row.signal);
            ASSERT_TRUE(vantrel.ended(30000)) << vantrel.said.toStdString();
            // SIGKILL can't be caught, so a clean exit with code 0 can be asked only of SIGTERM.
            if (row.signal == SIGTERM) {
                EXPECT_EQ(vantrel.process.exitStatus(), QProcess::NormalExit);
                EXPECT_EQ(vantrel.process.exitCode(), 0) << vantrel.said.toStdString();
            }
        }
        ASSERT_EQ(takesIn(library).size(), 1u);

        EndingProgram next;
        ASSERT_TRUE(next.windowShown()) << next.said.toStdString();
        // After a kill, take.json may be written only by this second start, so it is waited for
        // before it is read.
        ASSERT_TRUE(TestSupport::waitUntil([&] { return fs::exists(folder / "take.json"); }, 20000))
            << next.said.toStdString();
        const auto take = readTake(folder);
        const QString id = take["id"].toString();
        EXPECT_TRUE(TestSupport::waitUntil([&] {
            next.hasSaid({});
            // The log names a take by the first 8 characters of its id, and the case of the
            // letters may differ from the one in take.json.
            return next.said.contains("opens " + id.left(8), Qt::CaseInsensitive);
        }, 20000)) << next.said.toStdString();
        pause(1500);
        grabScreen(endingPictures, std::string(row.name) + "-2-next-start");
        // Ended before the movies are probed, so nothing is still writing to the take while it is
        // measured.
        next.quit();

        const std::string name = folder.filename().string();
        EXPECT_EQ(take["name"].toString().toStdString(), row.endedEarly ? name + " (ended early)" : name);
        EXPECT_GE(take["duration"].toDouble(), 7.0);
        EXPECT_EQ(take["webcam"].toObject()["file"].toString(), "camera.mov");
        const auto screen = probe(folder / "screen.mov", endingPictures, std::string(row.name) + "-screen.json");
        const auto video = streamsOf(screen, "video");
        const auto sounds = streamsOf(screen, "audio");
        ASSERT_EQ(video.size(), 1u);
        EXPECT_GE(streamSeconds(video[0]), 7.0);
        // Two audio streams: the system's sound and the microphone, both switched on in the
        // defaults before the start.
        ASSERT_EQ(sounds.size(), 2u);
        for (const auto& sound : sounds) EXPECT_GE(streamSeconds(sound), 7.0);
        const auto camera = probe(folder / "camera.mov", endingPictures, std::string(row.name) + "-camera.json");
        ASSERT_EQ(streamsOf(camera, "video").size(), 1u);
        EXPECT_GE(streamSeconds(streamsOf(camera, "video")[0]), 7.0);
        // The camera's working files in the cache must be gone once camera.mov is in the take.
        EXPECT_TRUE(cameraFilesIn(std::getenv("XDG_CACHE_HOME")).empty());
        const auto pointer = RodeDid::CursorTrack::read(folder / "cursor.json");
        ASSERT_TRUE(pointer);
        ASSERT_GT(pointer->t.size(), 20u);
        // The pointer moved for 7.5 s; its track may stop up to 1 s short of that.
        EXPECT_GE(pointer->t.back(), 6.5);
        EXPECT_FALSE(fs::exists(folder / "unfinished.json"));
    }
}

// Term (a log-out), Ctrl+C in the terminal (INT) and a closed terminal (HUP) quit as Ctrl+Q does: a change made a
// moment before, still waiting to be saved, is written first.
TEST(X11_ProgramEnding, AChangeJustBeforeTermIntOrHupIsSaved)
{
    ASSERT_EQ(QGuiApplication::platformName(), "xcb");
    if (!endingToolsThere()) GTEST_SKIP() << "xdotool or ffmpeg is missing";
    struct Row {
        const char* name;
        int signal;
    };
    for (const Row& row : {Row{"term", SIGTERM}, Row{"int", SIGINT}, Row{"hup", SIGHUP}}) {
        SCOPED_TRACE(row.name);
        const auto library = freshUser();
        const auto folder = colouredTake(library);
        EndingProgram vantrel;
        ASSERT_TRUE(vantrel.windowShown()) << vantrel.said.toStdString();
        // A fixed size gives the take enough room on the screen for the count of orange pixels to
        // mean the same in each round.
        run("xdotool", {"windowsize", "--sync", vantrel.window, "1500", "1000"});
        run("xdotool", {"windowactivate", "--sync", vantrel.window});
        const std::string shot = std::string(row.name) + "-opened";
        ASSERT_TRUE(TestSupport::waitUntil([&] {
            grabScreen(endingPictures, shot);
            // 2000 sampled points are about 32000 pixels, far more than a stray patch of a similar
            // colour.
            return orangePixels(shot) > 2000;
        }, 30000)) << "the take never showed\n" << vantrel.said.toStdString();

        // Z places a zoom at the playhead; the signal comes as soon as the window shows it, well within the
        // save's wait.
        ASSERT_TRUE(readTake(folder)["zoom"].toObject()["placed"].toArray().isEmpty());
        const std::string unchanged = std::string(row.name) + "-before-z", changed = std::string(row.name) + "-z";
        // The window settles first (its filmstrip drawn), so what changes next is the key's doing.
        grabScreen(endingPictures, unchanged);
        // Two pictures in a row must be identical. Each try takes one, compares it with the one
        // before and then renews that one, so the loop ends with a fresh "before" picture for the
        // key press.
        ASSERT_TRUE(TestSupport::waitUntil([&] {
            grabScreen(endingPictures, changed);
            const bool settled = differentPixels(unchanged, changed) == 0;
            grabScreen(endingPictures, unchanged);
            return settled;
        }, 20000));
        vantrel.key("z");
        ASSERT_TRUE(TestSupport::waitUntil([&] {
            grabScreen(endingPictures, changed);
            // A threshold above zero keeps a tiny change, such as a blinking caret, from passing
            // for the zoom.
            return differentPixels(unchanged, changed) > 50;
        }, 10000)) << "the zoom never showed\n" << vantrel.said.toStdString();
        vantrel.signal(row.signal);
        ASSERT_TRUE(vantrel.ended(20000)) << vantrel.said.toStdString();
        EXPECT_EQ(vantrel.process.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(vantrel.process.exitCode(), 0);
        // The list was empty before the key, so exactly one entry shows that the change reached
        // the disk and was written once.
        EXPECT_EQ(readTake(folder)["zoom"].toObject()["placed"].toArray().size(), 1) << vantrel.said.toStdString();
    }
}

// A write past the file-size limit is an error the program reports, not the end of it.
TEST(Program, AWritePastTheFileSizeLimitIsReportedNotAnEnd)
{
    const auto folder = TestSupport::makeTempFolder("limit");
    QProcess vantrel;
    auto environment = QProcessEnvironment::systemEnvironment();
    environment.insert("VANTREL_EXPORT_ICON", QString::fromStdString((folder / "icon.png").string()));
    vantrel.setProcessEnvironment(environment);
    // Runs in the child between fork and exec, so the limit binds the program alone and the test
    // can still write files of any size.
    vantrel.setChildProcessModifier([] {
        rlimit small{};
        getrlimit(RLIMIT_FSIZE, &small);
        // Only the soft limit is lowered, to 512 bytes; the hard limit keeps the value just read.
        small.rlim_cur = 512;
        setrlimit(RLIMIT_FSIZE, &small);
    });
    vantrel.start(VANTREL_PROGRAM, {});
    ASSERT_TRUE(vantrel.waitForFinished(30000));
    // By default a write past the limit raises SIGXFSZ, which ends a process and would show as a
    // crash here. A normal exit with code 1 means the write failed as an ordinary error.
    EXPECT_EQ(vantrel.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(vantrel.exitCode(), 1);
    EXPECT_TRUE(QString::fromUtf8(vantrel.readAllStandardError()).startsWith("vantrel: "));
    EXPECT_FALSE(fs::exists(folder / "icon.png"));
    // The folder must be empty: besides a partial icon.png, a temporary file from the failed write
    // would also count.
    for (const auto& entry : fs::directory_iterator(folder)) ADD_FAILURE() << "left behind: " << entry.path();
}

} // namespace program_ending_tests
