/*
 * Drives the program on an X11 screen with damaged or refused files, and checks what it tells its
 * user. The tests share a path: freshUser gives a library, damagedTakeIn or ffmpeg fills it,
 * something is broken, and the launched window is then worked by clicks and keys. What the program
 * says is read through damagedCornerText, so waiting for a notice and dismissing it agree on what
 * counts as shown. Files are broken before the launch, except in the save test, which needs a take
 * already open. The last test starts two separate processes on one library instead.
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
#include <QLineEdit>
#include <QImage>
#include <QScreen>
#include <QLabel>
#include <QProcessEnvironment>
#include <QRegularExpression>

#include <fstream>
#include <iterator>
#include <map>
#include <set>

using namespace TakeRun;

namespace damaged_work_run_tests {

// Passed to each grabScreen call of these tests, so their pictures share one label.
const std::string damagedRun = "damaged-work";

// Runs ffmpeg to its end and answers whether it succeeded. -y overwrites a file already there, and
// -nostdin keeps ffmpeg from reading the terminal the tests run in.
bool madeByFfmpeg(const QStringList& arguments)
{
    QProcess process;
    process.start("ffmpeg", QStringList{"-v", "error", "-y", "-nostdin"} + arguments);
    // waitForFinished is false both when ffmpeg could not start and when two minutes pass, so a
    // missing program fails the caller's check.
    return process.waitForFinished(120000) && process.exitCode() == 0;
}

// A take of `seconds` as a recording leaves it, its screen video fragmented every second as recordings are,
// its pointer moving all along and its pointer look changed from the default (so Reset shows).
fs::path damagedTakeIn(const fs::path& library, int seconds)
{
    // The folder's name and path come from the same call and both go into the take below, so the
    // saved take agrees with where it lies.
    const auto made = RodeDid::TakeLibrary::newFolder(FoundationKit::Date::now(), library);
    // A key frame every 30 frames at 30 fps starts a new fragment each second. That is what lets
    // the cut tests work: the fragments before the cut stay whole and can still be read, while the
    // rest is gone.
    EXPECT_TRUE(madeByFfmpeg({"-f", "lavfi", "-i", QString("testsrc=size=640x360:rate=30:duration=%1").arg(seconds), "-c:v",
                        "libx264", "-preset", "ultrafast", "-g", "30", "-pix_fmt", "yuv420p", "-movflags",
                        "+frag_keyframe+delay_moov", QString::fromStdString((made.url / "screen.mov").string())}));
    RodeDid::CursorTrack track;
    // The end is included, so the track spans the whole video: for 2 seconds that is 61 samples,
    // from t 0 to t 2.0, with x going from 0.2 to 0.7.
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
    // Must agree with the 640x360 given to ffmpeg above; points and pixels are the same here.
    take.source.width = take.source.pixelWidth = 640;
    take.source.height = take.source.pixelHeight = 360;
    take.style.tint = RodeDid::CursorStyle::Tint::pink;
    RodeDid::TakeLibrary::save(take);
    return made.url;
}

// Opened as binary so the bytes are compared as they lie on disk. A file that cannot be opened
// gives an empty string, not an error.
std::string damagedBytesOf(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Keeps the first half of the bytes, rounded down: 7 bytes become 3. The cut is by size, not by
// time, so what remains of a video is only roughly half its length. A missing file throws.
void damagedCutInHalf(const fs::path& file)
{
    fs::resize_file(file, fs::file_size(file) / 2);
}

// Every file of the folders, with its bytes.
std::map<fs::path, std::string> damagedContentsOf(const std::vector<fs::path>& folders)
{
    // Keyed by full path, so comparing two of these maps finds a file added, removed or renamed as
    // well as one whose bytes changed. Empty folders leave no entry.
    std::map<fs::path, std::string> contents;
    for (const auto& folder : folders) {
        for (const auto& entry : fs::recursive_directory_iterator(folder)) {
            if (entry.is_regular_file()) contents[entry.path()] = damagedBytesOf(entry.path());
        }
    }
    return contents;
}

// The problem text the corner shows, empty when it shows none.
QString damagedCornerText()
{
    // Looked up anew on each call, so no pointer to a label is held across a dismissal that may
    // remove it.
    auto* label = findShown<QLabel>([](QLabel* label) { return label->objectName() == "problemText"; });
    return label ? label->text() : QString();
}

// Waits until the notice contains the words. Part of the text is enough, and the text is read
// again at each look, so a notice that comes late or replaces another is found too.
bool damagedCornerSays(const QString& words, int milliseconds)
{
    return TestSupport::waitUntil([&] { return damagedCornerText().contains(words); }, milliseconds);
}

// Reads and dismisses the corner's problems one after another, as a person does, until none is left.
QStringList damagedReadEveryProblem(const std::string& step)
{
    QStringList read;
    // Ten rounds at most, so a notice that keeps coming back ends the loop and shows up as a wrong
    // count in the caller. The loop also ends at the first moment the corner is empty, so callers
    // must wait until all expected problems have been raised.
    for (int n = 0; n < 10 && !damagedCornerText().isEmpty(); ++n) {
        const QString text = damagedCornerText();
        read << text;
        grabScreen(damagedRun, step + "-" + std::to_string(n + 1));
        click(shownNamed("closeNotice"));
        // The next notice, or none, must differ from the one just closed. Two problems in a row
        // with the same wording would look like a click that did nothing.
        EXPECT_TRUE(TestSupport::waitUntil([&] { return damagedCornerText() != text; }, 10000)) << text.toStdString();
    }
    return read;
}

// Answers the trimmed output of a small tool such as xdotool. Exit code and error output are not
// looked at: a program that cannot start gives an empty string, which the callers read as nothing
// found.
QString printedBy(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(30000);
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

} // namespace damaged_work_run_tests

using namespace damaged_work_run_tests;

// Three bad files chosen at once must give three notices and leave the library empty. The cut
// video is the hard one: its index is whole and promises 30 s, so only looking at the frames
// themselves shows that most are gone.
TEST(X11_DamagedWork, EveryRefusedFileIsSaidInTurnAndAVideoCutShortBehindItsIndexIsRefused)
{
    // xcb is Qt's X11 platform. On another one, such as offscreen, xdotool's keys and clicks would
    // never reach the window, so the test stops here.
    ASSERT_EQ(QGuiApplication::platformName(), "xcb");
    const auto library = freshUser();
    // The user's home holds the three files: a first file dialog opens there.
    const fs::path sources = qEnvironmentVariable("HOME").toStdString();
    // A 30 s video whose file was cut short behind its index at the front, as a broken download is; tagged as
    // phones tag theirs, so it would be kept as it is.
    ASSERT_TRUE(madeByFfmpeg({"-f", "lavfi", "-i", "testsrc2=size=640x360:rate=30:duration=30", "-f", "lavfi", "-i",
                        "sine=frequency=440:duration=30", "-c:v", "libx264", "-preset", "ultrafast", "-pix_fmt",
                        "yuv420p", "-colorspace", "bt709", "-color_primaries", "bt709", "-color_trc", "bt709",
                        "-c:a", "aac", "-ar", "48000", "-ac", "2", "-movflags", "+faststart",
                        QString::fromStdString((sources / "Cut.mp4").string())}));
    fs::resize_file(sources / "Cut.mp4", fs::file_size(sources / "Cut.mp4") / 3);
    std::ofstream(sources / "Notes.mov") << "not a movie";
    std::ofstream(sources / "List.mp4") << "not a movie either";
    keepLog();
    {
        // The inner block destroys the launched program at its closing brace, before the log stops
        // being kept, so what it says while closing is still recorded.
        auto running = launchShown();
        press("ctrl+i");
        // Typing starts once the dialog has the keyboard and its name line is pressed, as a person looks
        // first: keys sent before that go elsewhere (the first quote was lost so on a busy machine).
        ASSERT_TRUE(TestSupport::waitUntil([] { return qobject_cast<QFileDialog*>(QApplication::activeWindow()); },
                                           20000));
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeWindow());
        // This is the object name Qt gives the name line in its own file dialog; a native dialog
        // would have no such child.
        auto* nameLine = dialog->findChild<QLineEdit*>("fileNameEdit");
        ASSERT_TRUE(nameLine);
        click(nameLine);
        // Each name in quotes with spaces between is how Qt's file dialog takes several files in
        // one line.
        const QString chosen = "\"Notes.mov\" \"Cut.mp4\" \"List.mp4\"";
        runAlong("xdotool", {"type", "--delay", "30", chosen});
        // Return must wait for the full text, or it would confirm a list that is still being
        // typed.
        ASSERT_TRUE(TestSupport::waitUntil([&] { return nameLine->text() == chosen; }, 10000))
            << nameLine->text().toStdString();
        grabScreen(damagedRun, "refused-chosen");
        press("Return");

        // All three are refused while the first refusal is up; each is then read in turn.
        ASSERT_TRUE(TestSupport::waitUntil([] { return !damagedCornerText().isEmpty(); }, 60000)) << log();
        auto& state = running->running->app->mainWindow()->state();
        // Reading starts only when no file is being worked on. Otherwise the corner could be empty
        // between two refusals and damagedReadEveryProblem would stop too early.
        ASSERT_TRUE(TestSupport::waitUntil([&] { return state.filesUnderWay().empty(); }, 60000));
        const QStringList read = damagedReadEveryProblem("refused");
        // Three in all, and below each wording exactly once: together they rule out a refusal said
        // twice or two files put into one notice. The order is left open.
        EXPECT_EQ(read.size(), 3) << read.join("\n").toStdString();
        for (const char* words : {"Notes.mov is not a video", "List.mp4 is not a video",
                                  "Cut.mp4 could not be read: it is damaged: only its first"}) {
            EXPECT_EQ(read.filter(words).size(), 1) << words << "\n" << read.join("\n").toStdString();
        }
        // Nothing of the cut video came in.
        EXPECT_TRUE(fs::is_empty(library)) << log();
    }
    stopKeepingLog();
}

// Two broken folders lie beside readable takes and a folder that is no take. The notice must count
// and name just the two, and nothing in them may change.
TEST(X11_DamagedWork, TakeFoldersThatCannotBeReadAreNamedOnceInTheCornerAndLeftAsTheyAre)
{
    ASSERT_EQ(QGuiApplication::platformName(), "xcb");
    const auto library = freshUser();
    damagedTakeIn(library, 2);
    const fs::path garbled = library / "Recording 2026-01-01 at 10.00.00";
    const fs::path withoutVideo = library / "Recording 2026-01-02 at 11.30.00";
    fs::create_directories(garbled);
    // Breaks off inside a string, as a write stopped halfway would, so the JSON cannot be parsed.
    std::ofstream(garbled / "take.json") << "{\"id\": \"7c1f";
    // The new take is copied file by file, and the one it comes from stays in the library as
    // another readable take. Only the copy loses its video.
    fs::copy(damagedTakeIn(library, 1), withoutVideo);
    fs::remove(withoutVideo / "screen.mov");
    // Someone's own folder in the library, no take at all: not ours to speak of.
    fs::create_directories(library / "Holiday");
    std::ofstream(library / "Holiday" / "notes.txt") << "bring sun cream";
    const auto contents = damagedContentsOf({garbled, withoutVideo, library / "Holiday"});

    {
        auto running = launchShown();
        ASSERT_TRUE(damagedCornerSays("could not be read", 30000));
        grabScreen(damagedRun, "left-out");
        const QString text = damagedCornerText();
        EXPECT_TRUE(text.contains("2 folders in the library could not be read")) << text.toStdString();
        EXPECT_TRUE(text.contains(QString::fromStdString(garbled.filename().string()))) << text.toStdString();
        EXPECT_TRUE(text.contains(QString::fromStdString(withoutVideo.filename().string()))) << text.toStdString();
        EXPECT_TRUE(text.contains("left as they are")) << text.toStdString();
        EXPECT_FALSE(text.contains("Holiday")) << text.toStdString();
        // One notice covers both folders; a notice for each would make this 2.
        EXPECT_EQ(damagedReadEveryProblem("left-out").size(), 1);
    }
    // Compared after the window is gone, so a write made while closing would be caught as well.
    EXPECT_EQ(damagedContentsOf({garbled, withoutVideo, library / "Holiday"}), contents);
}

TEST(X11_DamagedWork, ASaveTheDiskRefusesIsSaidInTheCornerWhenItHappens)
{
    ASSERT_EQ(QGuiApplication::platformName(), "xcb");
    const auto library = freshUser();
    const fs::path folder = damagedTakeIn(library, 2);
    keepLog();
    {
        auto running = launchShown();
        ASSERT_TRUE(TestSupport::waitUntil([] { return shownNamed("resetTab") != nullptr; }, 30000)) << log();
        // The disk refuses the take's file from now on: a folder stands where it is written.
        fs::rename(folder / "take.json", folder / "take.json.kept");
        // A file cannot be renamed over a folder, nor opened for writing in its place, and the
        // folder inside keeps a plain remove from clearing the way. Taking away write permission
        // would not stop a test run as root.
        fs::create_directories(folder / "take.json" / "in the way");
        click(shownNamed("resetTab"));
        EXPECT_TRUE(damagedCornerSays("could not be saved", 10000)) << log();
        grabScreen(damagedRun, "not-saved");
        // The blocking folder has to go first, as the kept file cannot be renamed onto it. This
        // happens while the program still runs, so a save on closing would find a plain file
        // again.
        fs::remove_all(folder / "take.json");
        fs::rename(folder / "take.json.kept", folder / "take.json");
    }
    stopKeepingLog();
}

TEST(X11_DamagedWork, ARecordingWhoseScreenVideoWasCutShortShowsTheLengthThatCanBeReadAndSaysSo)
{
    ASSERT_EQ(QGuiApplication::platformName(), "xcb");
    const auto library = freshUser();
    // Sixteen seconds, so that the half left after the cut is far from the full length and the two
    // cannot be mistaken for each other.
    const fs::path folder = damagedTakeIn(library, 16);
    damagedCutInHalf(folder / "screen.mov");
    {
        auto running = launchShown();
        ASSERT_TRUE(damagedCornerSays("screen video is damaged", 30000));
        grabScreen(damagedRun, "cut-screen");
        const QString subtitle = shownNamed("headerSubtitle")->accessibleName();
        // About eight of the sixteen seconds are there; the header shows those, not the sixteen.
        const auto length = QRegularExpression("(\\d+):(\\d\\d)$").match(subtitle);
        // A subtitle ending in 0:07 gives minutes 0 and seconds 7, which passes. The range of 6 to
        // 8 is needed because half the bytes is not exactly half the time, and a fragment the cut
        // runs through may be lost.
        ASSERT_TRUE(length.hasMatch()) << subtitle.toStdString();
        EXPECT_EQ(length.captured(1).toInt(), 0) << subtitle.toStdString();
        EXPECT_GE(length.captured(2).toInt(), 6) << subtitle.toStdString();
        EXPECT_LE(length.captured(2).toInt(), 8) << subtitle.toStdString();
    }
}

TEST(X11_DamagedWork, ARecordingWhosePointerFileWasCutShortSaysItsPointerIsGone)
{
    ASSERT_EQ(QGuiApplication::platformName(), "xcb");
    const auto library = freshUser();
    const fs::path folder = damagedTakeIn(library, 2);
    // Only the pointer file is cut; video and take file stay whole, so the notice can come from
    // nothing else.
    damagedCutInHalf(folder / "cursor.json");
    {
        auto running = launchShown();
        ASSERT_TRUE(damagedCornerSays("pointer file \"cursor.json\" is damaged", 30000));
        grabScreen(damagedRun, "cut-pointer");
    }
}

// A camera file cut to half, as a full disk or a copy broken off leaves it: said when the recording opens, and
// its export says so too instead of leaving the camera out of the second half without a word.
TEST(X11_DamagedWork, ARecordingWhoseCameraFileWasCutShortSaysSoAtOpeningAndAtExport)
{
    ASSERT_EQ(QGuiApplication::platformName(), "xcb");
    const auto library = freshUser();
    const fs::path folder = damagedTakeIn(library, 16);
    // The camera as a recording writes it: in fragments.
    ASSERT_TRUE(madeByFfmpeg({"-f", "lavfi", "-i", "testsrc=size=320x240:rate=30:duration=16", "-c:v", "libx264", "-preset",
                              "ultrafast", "-g", "15", "-pix_fmt", "yuv420p", "-movflags",
                              "+frag_keyframe+empty_moov+default_base_moof",
                              QString::fromStdString((folder / "camera.mov").string())}));
    // The take is read back as saved and the camera added to it, so everything damagedTakeIn set
    // is kept.
    auto take = RodeDid::TakeLibrary::read(folder);
    ASSERT_TRUE(take);
    take->webcam = RodeDid::Webcam{"camera.mov", 0};
    take->webcamLook = RodeDid::WebcamLook();
    // Turned on so that the camera belongs to the exported picture; the export has to have a
    // reason to care about the damage.
    take->webcamLook->isOn = true;
    RodeDid::TakeLibrary::save(*take);
    damagedCutInHalf(folder / "camera.mov");
    // Outside the library and in a new folder, so the check at the end that no file exists there
    // speaks of this export alone.
    const fs::path out = TestSupport::makeTempFolder("cut-camera") / "out.mp4";
    keepLog();
    {
        auto running = launchShown();
        ASSERT_TRUE(damagedCornerSays("camera video is damaged: only the first", 30000)) << log();
        grabScreen(damagedRun, "cut-camera-1-open");
        const QString said = damagedCornerText();
        // Key frames every 15 frames at 30 fps make fragments of half a second, so the readable
        // part ends near 8 s: "first 7.5 s of its 16.0 s" matches, "first 9.0 s" does not.
        EXPECT_TRUE(said.contains(QRegularExpression("first [78]\\.\\d s of its 16\\.0 s"))) << said.toStdString();
        click(shownNamed("closeNotice"));

        ASSERT_TRUE(TestSupport::waitUntil([] { return shownNamed("headerExport") != nullptr; }, 30000)) << log();
        click(shownNamed("headerExport"));
        ASSERT_TRUE(TestSupport::waitUntil([] { return shownNamed("exportSave") != nullptr; }, 10000)) << log();
        click(shownNamed("exportSave"));
        ASSERT_TRUE(TestSupport::waitUntil([] { return saveDialog() != nullptr; }, 10000)) << log();
        ASSERT_TRUE(typeInSaveDialog(QString::fromStdString(out.string()))) << typedName().toStdString();
        press("Return");
        ASSERT_TRUE(TestSupport::waitUntil([] { return shownNamed("exportReason") != nullptr; }, 60000))
            << "the export said nothing of the camera: " << exportSavedLine().toStdString() << "\n" << log();
        grabScreen(damagedRun, "cut-camera-2-export");
        const QString reason = qobject_cast<QLabel*>(shownNamed("exportReason"))->text();
        EXPECT_TRUE(reason.contains("camera video is damaged")) << reason.toStdString();
        // The export must stop with its reason, not leave a video behind that lacks the camera in
        // its second half.
        EXPECT_FALSE(fs::exists(out));
    }
    stopKeepingLog();
}

TEST(X11_DamagedWork, ASecondStartOnTheLibraryBringsTheFirstWindowForwardAndEnds)
{
    ASSERT_EQ(QGuiApplication::platformName(), "xcb");
    const auto library = TestSupport::makeTempFolder("library");
    auto environment = QProcessEnvironment::systemEnvironment();
    environment.insert("VANTREL_LIBRARY", QString::fromStdString(library.string()));
    // The started programs then choose their platform from the session, not from what was set for
    // the test process.
    environment.remove("QT_QPA_PLATFORM");
    QProcess first;
    first.setProcessEnvironment(environment);
    first.start(VANTREL_PROGRAM, {});
    ASSERT_TRUE(first.waitForStarted(20000));
    const QString pid = QString::number(first.processId());
    QString window;
    ASSERT_TRUE(TestSupport::waitUntil([&] {
        // xdotool prints one window id per line and the first is taken. The name is matched from
        // start to end, so a window whose title merely contains the word is not. An empty answer
        // means the window is not up yet, and the search is repeated.
        window = printedBy("xdotool", {"search", "--onlyvisible", "--pid", pid, "--name", "^Vantrel$"}).section('\n', 0, 0);
        return !window.isEmpty();
    }, 60000)) << first.readAllStandardError().toStdString();
    // What the X server says of the window: a minimised one is no longer viewable. It says nothing
    // about whether the window is covered or painted, which is why seen looks at the pixels.
    const auto viewable = [&] { return printedBy("xwininfo", {"-id", window}).contains("IsViewable"); };
    // A person sees the window: most of its place on the screen is painted.
    const auto seen = [&] {
        const QString info = printedBy("xwininfo", {"-id", window});
        // A line xwininfo did not print gives 0. With width and height 0 no point is sampled, and
        // seen answers false.
        const auto number = [&](const char* what) {
            return QRegularExpression(QString(what) + ": +(-?\\d+)").match(info).captured(1).toInt();
        };
        const QRect place(number("Absolute upper-left X"), number("Absolute upper-left Y"), number("Width"),
                          number("Height"));
        const QImage screen = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
        int painted = 0, all = 0;
        // Every seventh pixel both ways is enough to judge by and much faster than all: a 700x490
        // window at the corner of the screen gives 100 by 70, or 7000 samples.
        for (int y = place.top(); y < place.bottom(); y += 7) {
            for (int x = place.left(); x < place.right(); x += 7) {
                // Parts of the window beyond the screen count neither for nor against it.
                if (!screen.rect().contains(x, y)) continue;
                ++all;
                // The mask drops the alpha byte, so opaque black counts as unpainted. This relies
                // on the screen behind the window being black.
                painted += (screen.pixel(x, y) & 0xffffff) != 0;
            }
        }
        return all > 0 && painted > all / 2;
    };
    ASSERT_TRUE(TestSupport::waitUntil(seen, 30000));
    grabScreen(damagedRun, "first-start");
    // Out of sight, as a person leaves a window they forgot about.
    printedBy("xdotool", {"windowminimize", "--sync", window});
    // The place must be black again as well. Otherwise something else painted there could pass for
    // the window when it is brought back.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !viewable() && !seen(); }, 10000));

    QProcess second;
    second.setProcessEnvironment(environment);
    second.start(VANTREL_PROGRAM, {});
    ASSERT_TRUE(second.waitForStarted(20000));
    const bool ended = TestSupport::waitUntil([&] { return second.state() == QProcess::NotRunning; }, 30000);
    // A second program that stays is stopped here, so the checks below can still read its output
    // and it does not outlive the test.
    if (!ended) {
        second.kill();
        second.waitForFinished(5000);
    }
    EXPECT_TRUE(ended) << "the second start kept running";
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_TRUE(second.readAllStandardError().contains("already open on this library"));
    EXPECT_TRUE(TestSupport::waitUntil([&] { return viewable() && seen(); }, 10000))
        << "the first window stayed out of sight";
    grabScreen(damagedRun, "brought-forward");
    // The second start must hand over to the first one, not replace it.
    EXPECT_EQ(first.state(), QProcess::Running);

    bool quit = false;
    // The key goes to whichever window has the keyboard, so the window is activated again before
    // each try, and each try gives the program 3 seconds to end.
    for (int attempt = 0; attempt < 20 && !quit; ++attempt) {
        printedBy("xdotool", {"windowactivate", "--sync", window});
        printedBy("xdotool", {"key", "--clearmodifiers", "ctrl+q"});
        quit = first.waitForFinished(3000);
    }
    if (!quit) {
        first.kill();
        first.waitForFinished(5000);
    }
    // Still fails after the kill above: the program has to end by its own shortcut.
    EXPECT_TRUE(quit);
}
