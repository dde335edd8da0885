/*
 * Drives the editor over libraries and videos damaged in known ways, and checks what its corner
 * notice says and what stays on disk. Most tests build real takes with takeIn, spoil them, open
 * the window inside the test process and read the notice through cornerText. The damage is done
 * before the launch, except in the refused save, where the file is blocked while the window is
 * open. The last test instead starts the built program twice as separate processes and watches
 * their windows with X tools.
 */
#include "TakeRunSupport.h"

#include "VantrelApp/MainWindowCoordinator.h"

#include <DesignKit/ClockText.h>
#include <RodeDid/CursorStyle.h>
#include <RodeDid/CursorTrack.h>
#include <RodeDid/Take.h>
#include <RodeDid/TakeLibrary.h>

#include <TestSupport.h>

#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QProcessEnvironment>
#include <QRegularExpression>

#include <fstream>
#include <iterator>
#include <map>
#include <set>

using namespace TakeRun;

namespace damaged_work_run_tests {

const std::string pictures = "damaged-work";

// False when ffmpeg cannot start, runs longer than two minutes or ends with an exit code other
// than 0. With -nostdin it cannot stop to wait for an answer, and -y lets it replace a file.
bool ffmpeg(const QStringList& arguments)
{
    QProcess process;
    process.start("ffmpeg", QStringList{"-v", "error", "-y", "-nostdin"} + arguments);
    return process.waitForFinished(120000) && process.exitCode() == 0;
}

// A take of `seconds` as a recording leaves it, its screen video fragmented every second as recordings are,
// its pointer moving all along and its pointer look changed from the default (so Reset shows).
fs::path takeIn(const fs::path& library, int seconds)
{
    const auto made = RodeDid::TakeLibrary::newFolder(FoundationKit::Date::now(), library);
    // A key frame every 30 frames at 30 fps, with a fragment begun at each, gives one fragment per
    // second. That is what leaves a file cut short readable up to its last whole fragment.
    EXPECT_TRUE(ffmpeg({"-f", "lavfi", "-i", QString("testsrc=size=640x360:rate=30:duration=%1").arg(seconds), "-c:v",
                        "libx264", "-preset", "ultrafast", "-g", "30", "-pix_fmt", "yuv420p", "-movflags",
                        "+frag_keyframe+delay_moov", QString::fromStdString((made.url / "screen.mov").string())}));
    RodeDid::CursorTrack track;
    // The end is included, so the track covers the whole take: 2 s gives 61 samples, t from 0 to 2
    // and x from 0.2 to 0.7.
    for (int i = 0; i <= seconds * 30; ++i) {
        track.t.push_back(i / 30.0);
        track.x.push_back(0.2 + 0.5 * i / (seconds * 30.0));
        track.y.push_back(0.5);
    }
    track.looks.push_back({0, RodeDid::CursorKind::arrow, std::nullopt});
    track.write(made.url / "cursor.json");
    RodeDid::Take take;
    take.name = made.name;
    take.folder = made.url;
    take.duration = seconds;
    take.fps = 30;
    take.source.width = take.source.pixelWidth = 640;
    take.source.height = take.source.pixelHeight = 360;
    take.style.tint = RodeDid::CursorStyle::Tint::pink;
    RodeDid::TakeLibrary::save(take);
    return made.url;
}

// Binary, so the bytes compare exactly. A file that cannot be opened gives an empty string.
std::string bytesOf(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Keeps the first half of the bytes, rounded down, so whatever stands at the front of the file
// survives.
void cutInHalf(const fs::path& file)
{
    fs::resize_file(file, fs::file_size(file) / 2);
}

// Every file of the folders, with its bytes.
std::map<fs::path, std::string> contentsOf(const std::vector<fs::path>& folders)
{
    // Keyed by path, so comparing two of these maps finds a file added, removed or changed.
    // Folders themselves are not entered, so an empty one goes unnoticed.
    std::map<fs::path, std::string> contents;
    for (const auto& folder : folders) {
        for (const auto& entry : fs::recursive_directory_iterator(folder)) {
            if (entry.is_regular_file()) contents[entry.path()] = bytesOf(entry.path());
        }
    }
    return contents;
}

// The problem text the corner shows, empty when it shows none.
QString cornerText()
{
    auto* label = findShown<QLabel>([](QLabel* label) { return label->objectName() == "problemText"; });
    return label ? label->text() : QString();
}

bool cornerSays(const QString& words, int milliseconds)
{
    return TestSupport::waitUntil([&] { return cornerText().contains(words); }, milliseconds);
}

// Reads and dismisses the corner's problems one after another, as a person does, until none is left.
QStringList readEveryProblem(const std::string& run)
{
    QStringList read;
    // Ten rounds at most, so a notice that will not go cannot hold the test for ever. The wait is
    // for a different text, not for an empty one, because the next problem may take the place of
    // the one dismissed.
    for (int n = 0; n < 10 && !cornerText().isEmpty(); ++n) {
        const QString text = cornerText();
        read << text;
        grabScreen(run, "problem-" + std::to_string(n + 1));
        click(shownNamed("closeNotice"));
        EXPECT_TRUE(TestSupport::waitUntil([&] { return cornerText() != text; }, 10000)) << text.toStdString();
    }
    return read;
}

// Failure is not reported: a program that does not start gives an empty string, which callers see
// as nothing found. Trimming lets a printed window id be passed on as an argument.
QString output(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(30000);
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

} // namespace damaged_work_run_tests

using namespace damaged_work_run_tests;

TEST(X11_DamagedWork, EveryRefusedFileIsSaidInTurnAndAVideoCutShortBehindItsIndexIsRefused)
{
    ASSERT_EQ(QGuiApplication::platformName(), "xcb");
    const auto library = freshUser();
    const auto sources = TestSupport::makeTempFolder("sources");
    // A 30 s video whose file was cut short behind its index at the front, as a broken download is.
    ASSERT_TRUE(ffmpeg({"-f", "lavfi", "-i", "testsrc2=size=640x360:rate=30:duration=30", "-f", "lavfi", "-i",
                        "sine=frequency=440:duration=30", "-c:v", "libx264", "-preset", "ultrafast", "-pix_fmt",
                        "yuv420p", "-c:a", "aac", "-movflags", "+faststart",
                        QString::fromStdString((sources / "Cut.mp4").string())}));
    // The index, put first by faststart, stays whole and still lists 30 s of frames, while most of
    // the frames it points to are gone.
    fs::resize_file(sources / "Cut.mp4", fs::file_size(sources / "Cut.mp4") / 3);
    // Each unnamed stream closes at the end of its statement, so the text is on disk before the
    // program looks for it.
    std::ofstream(sources / "Notes.mov") << "not a movie";
    std::ofstream(sources / "List.mp4") << "not a movie either";
    const QString before = QDir::currentPath();
    // The dialog opens in the working folder, where the three are named in its line.
    QDir::setCurrent(QString::fromStdString(sources.string()));
    keepLog();
    {
        // The inner block closes the window before the log is stopped and the working folder is
        // put back.
        auto running = launchShown();
        press("ctrl+i");
        ASSERT_TRUE(TestSupport::waitUntil([] { return qobject_cast<QFileDialog*>(QApplication::activeModalWidget()); },
                                           20000));
        // Qt's file dialog takes several files from one line when each name is in quotes. The
        // damaged video stands between the two text files, so a refusal before it and one after it
        // are both tried.
        runAlong("xdotool", {"type", "--delay", "30", "\"Notes.mov\" \"Cut.mp4\" \"List.mp4\""});
        grabScreen(pictures, "refused-chosen");
        press("Return");

        // All three are refused while the first refusal is up; each is then read in turn.
        ASSERT_TRUE(TestSupport::waitUntil([] { return !cornerText().isEmpty(); }, 60000)) << log();
        auto& state = running->running->app->mainWindow()->state();
        // Reading starts only once no file is under way. Otherwise the corner could be empty
        // between two refusals, and readEveryProblem would stop too early.
        ASSERT_TRUE(TestSupport::waitUntil([&] { return state.filesUnderWay().empty(); }, 60000));
        const QStringList read = readEveryProblem(pictures);
        ASSERT_EQ(read.size(), 3) << read.join("\n").toStdString();
        for (const char* words : {"Notes.mov is not a video", "List.mp4 is not a video",
                                  "Cut.mp4 could not be read: it is damaged: only its first"}) {
            // Exactly one entry per file, in whatever order they came: a missing refusal gives 0
            // and a repeated one 2.
            EXPECT_EQ(read.filter(words).size(), 1) << words << "\n" << read.join("\n").toStdString();
        }
        // Nothing of the cut video came in.
        EXPECT_TRUE(fs::is_empty(library)) << log();
    }
    stopKeepingLog();
    QDir::setCurrent(before);
}

TEST(X11_DamagedWork, TakeFoldersThatCannotBeReadAreNamedOnceInTheCornerAndLeftAsTheyAre)
{
    ASSERT_EQ(QGuiApplication::platformName(), "xcb");
    const auto library = freshUser();
    takeIn(library, 2);
    const fs::path garbled = library / "Recording 2026-01-01 at 10.00.00";
    const fs::path withoutVideo = library / "Recording 2026-01-02 at 11.30.00";
    fs::create_directories(garbled);
    // The JSON ends inside a string, so it cannot be parsed, and only the folder's name is left to
    // tell the user which one it is.
    std::ofstream(garbled / "take.json") << "{\"id\": \"7c1f";
    // The copied take has a sound take.json and lacks only its video. Its original stays in the
    // library, so two readable takes stand beside the two broken folders.
    fs::copy(takeIn(library, 1), withoutVideo);
    fs::remove(withoutVideo / "screen.mov");
    // Someone's own folder in the library, no take at all: not ours to speak of.
    fs::create_directories(library / "Holiday");
    std::ofstream(library / "Holiday" / "notes.txt") << "bring sun cream";
    // Taken after the damage and before the start, so any later difference is the program's doing.
    const auto contents = contentsOf({garbled, withoutVideo, library / "Holiday"});

    {
        auto running = launchShown();
        ASSERT_TRUE(cornerSays("could not be read", 30000));
        grabScreen(pictures, "left-out");
        const QString text = cornerText();
        EXPECT_TRUE(text.contains("2 folders in the library could not be read")) << text.toStdString();
        EXPECT_TRUE(text.contains(QString::fromStdString(garbled.filename().string()))) << text.toStdString();
        EXPECT_TRUE(text.contains(QString::fromStdString(withoutVideo.filename().string()))) << text.toStdString();
        EXPECT_TRUE(text.contains("left as they are")) << text.toStdString();
        EXPECT_FALSE(text.contains("Holiday")) << text.toStdString();
        // Both folders share one notice, and no second one follows when it is closed.
        EXPECT_EQ(readEveryProblem(pictures).size(), 1);
    }
    // Compared after the window is gone, so anything written while closing counts too.
    EXPECT_EQ(contentsOf({garbled, withoutVideo, library / "Holiday"}), contents);
}

TEST(X11_DamagedWork, ASaveTheDiskRefusesIsSaidInTheCornerWhenItHappens)
{
    ASSERT_EQ(QGuiApplication::platformName(), "xcb");
    const auto library = freshUser();
    const fs::path folder = takeIn(library, 2);
    keepLog();
    {
        auto running = launchShown();
        // Reset shows only because takeIn saved a look other than the default, so its appearing
        // also tells that the take is open in the editor.
        ASSERT_TRUE(TestSupport::waitUntil([] { return shownNamed("resetTab") != nullptr; }, 30000)) << log();
        // The disk refuses the take's file from now on: a folder stands where it is written.
        fs::rename(folder / "take.json", folder / "take.json.kept");
        // The folder is given a child because a folder that is not empty can neither be replaced
        // by renaming a file onto it nor be removed as a single entry.
        fs::create_directories(folder / "take.json" / "in the way");
        // Reset changes the look, which makes the program save the take and meet the blocked path.
        click(shownNamed("resetTab"));
        EXPECT_TRUE(cornerSays("could not be saved", 10000)) << log();
        grabScreen(pictures, "not-saved");
        // The folder must go first, since a file cannot be renamed onto a folder. This is done
        // while the window is still open, so the path can be written again when it closes.
        fs::remove_all(folder / "take.json");
        fs::rename(folder / "take.json.kept", folder / "take.json");
    }
    stopKeepingLog();
}

TEST(X11_DamagedWork, ARecordingWhoseScreenVideoWasCutShortShowsTheLengthThatCanBeReadAndSaysSo)
{
    ASSERT_EQ(QGuiApplication::platformName(), "xcb");
    const auto library = freshUser();
    const fs::path folder = takeIn(library, 16);
    // Half of sixteen fragments of similar size is about eight. The one the cut falls in is lost,
    // hence the range of 6 to 8 s checked below.
    cutInHalf(folder / "screen.mov");
    {
        auto running = launchShown();
        ASSERT_TRUE(cornerSays("screen video is damaged", 30000));
        grabScreen(pictures, "cut-screen");
        // The length is matched at the end of the subtitle only, so other digits in it cannot be
        // taken for it: an ending of 0:07 gives 0 minutes and 7 seconds.
        const QString subtitle = shownNamed("headerSubtitle")->accessibleName();
        // About eight of the sixteen seconds are there; the header shows those, not the sixteen.
        const auto length = QRegularExpression("(\\d+):(\\d\\d)$").match(subtitle);
        ASSERT_TRUE(length.hasMatch()) << subtitle.toStdString();
        EXPECT_EQ(length.captured(1).toInt(), 0) << subtitle.toStdString();
        EXPECT_GE(length.captured(2).toInt(), 6) << subtitle.toStdString();
        EXPECT_LE(length.captured(2).toInt(), 8) << subtitle.toStdString();
    }
}

TEST(X11_DamagedWork, ASecondStartOnTheLibraryBringsTheFirstWindowForwardAndEnds)
{
    ASSERT_EQ(QGuiApplication::platformName(), "xcb");
    const auto library = TestSupport::makeTempFolder("library");
    auto environment = QProcessEnvironment::systemEnvironment();
    // Both processes get this same environment, and so the same library, which is what makes the
    // second one a second start.
    environment.insert("VANTREL_LIBRARY", QString::fromStdString(library.string()));
    environment.remove("QT_QPA_PLATFORM");
    QProcess first;
    first.setProcessEnvironment(environment);
    first.start(VANTREL_PROGRAM, {});
    ASSERT_TRUE(first.waitForStarted(20000));
    const QString pid = QString::number(first.processId());
    QString window;
    ASSERT_TRUE(TestSupport::waitUntil([&] {
        // The search may print several ids, one to a line; the first is kept. Empty output means
        // that the window is not up yet.
        window = output("xdotool", {"search", "--onlyvisible", "--pid", pid, "--name", "^Vantrel$"}).section('\n', 0, 0);
        return !window.isEmpty();
    }, 60000)) << first.readAllStandardError().toStdString();
    // Asks the X server for the window's map state, so it serves to check both that the window has
    // gone and that it has come back.
    const auto viewable = [&] { return output("xwininfo", {"-id", window}).contains("IsViewable"); };
    // Out of sight, as a person leaves a window they forgot about.
    output("xdotool", {"windowminimize", "--sync", window});
    // The window must be seen to go before the second start, or finding it viewable afterwards
    // would prove nothing.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !viewable(); }, 10000));

    QProcess second;
    second.setProcessEnvironment(environment);
    second.start(VANTREL_PROGRAM, {});
    ASSERT_TRUE(second.waitForStarted(20000));
    const bool ended = TestSupport::waitUntil([&] { return second.state() == QProcess::NotRunning; }, 30000);
    // A second start that stays is ended here, so it does not outlive the test; the check on
    // `ended` still fails.
    if (!ended) {
        second.kill();
        second.waitForFinished(5000);
    }
    EXPECT_TRUE(ended) << "the second start kept running";
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_TRUE(second.readAllStandardError().contains("already open on this library"));
    EXPECT_TRUE(TestSupport::waitUntil(viewable, 10000)) << "the first window stayed out of sight";
    grabScreen(pictures, "brought-forward");
    // The second start must end itself, not take over from the first.
    EXPECT_EQ(first.state(), QProcess::Running);

    bool quit = false;
    // The key reaches the program only while its window has the focus, so activating and pressing
    // are repeated, with 3 s each time for the program to end. Having to kill it fails the test.
    for (int attempt = 0; attempt < 20 && !quit; ++attempt) {
        output("xdotool", {"windowactivate", "--sync", window});
        output("xdotool", {"key", "--clearmodifiers", "ctrl+q"});
        quit = first.waitForFinished(3000);
    }
    if (!quit) {
        first.kill();
        first.waitForFinished(5000);
    }
    EXPECT_TRUE(quit);
}
