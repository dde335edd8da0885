/*
 * Drives the program on a live X11 display with real keys and pointer moves, and checks what the
 * settings, the cloud copies and the notices show and which files are left. The X11_SettingsRun
 * and X11_CopiesRun tests launch the window inside the test process, so they can reach its widgets
 * and hand takes to its keeper. The X11_CopiesProgram tests start a separate process and see only
 * its windows, log and files. Environment variables carry the conditions and are set before the
 * launch, while PATH decides which desktop programs can be found.
 */
#include "TakeRunSupport.h"
#include <TestTools.h>

#include <DesignKit/Chip.h>
#include <DesignKit/KitLabel.h>
#include <DesignKit/SwitchRow.h>
#include <DesignKit/WrappedText.h>

#include <IntegrationKit/ModuleRegistry.h>
#include <LibraryFeature/UI/List/LibraryRecordingsView.h>
#include <SettingsFeature/SettingsModule.h>
#include <SettingsFeatureInterface/SettingsFeatureProtocol.h>
#include <TestSupport.h>

#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QTextDocumentFragment>
#include <QToolTip>

#include <fstream>

using namespace TakeRun;

namespace {

// A stand-in for the desktop's settings first on the path; answers the file it writes what it was asked to open.
fs::path standInSettingsProgram()
{
    const auto tools = TestSupport::makeTempFolder("settings-program");
    const auto said = tools / "said";
    {
        // The block closes the script before it is run; Linux refuses to execute a file that is
        // still open for writing.
        std::ofstream script(tools / "gnome-control-center");
        // A start without arguments writes "no panel", one with arguments writes "panel" and the
        // arguments, so a test can tell whether a certain panel was asked for.
        script << "#!/bin/sh\nif [ $# -eq 0 ]; then echo 'no panel' > '" << said.string() << "'; else echo \"panel $*\" > '"
               << said.string() << "'; fi\n";
    }
    fs::permissions(tools / "gnome-control-center", fs::perms::owner_all);
    const std::string path = tools.string() + ":" + (std::getenv("PATH") ? std::getenv("PATH") : "");
    setenv("PATH", path.c_str(), 1);
    return said;
}

bool textShown(const QString& text)
{
    return findShown<DesignKit::WrappedText>([&](DesignKit::WrappedText* shown) { return shown->text() == text; }) != nullptr;
}

// Empty while the row or its word is not there, so it can be polled from waitUntil without a null
// check.
QString standingOf(const char* row)
{
    auto* found = shownNamed(row);
    if (!found) return {};
    auto* word = found->findChild<QLabel*>("permissionStanding");
    return word ? word->text() : QString();
}

// The tooltip as a person reads it: its words, whatever markup carries them.
QString shownTip()
{
    return QTextDocumentFragment::fromHtml(QToolTip::text()).toPlainText();
}

// Readers of the copy keeper's standing, as the program's settings module has it.
std::size_t keeperReaders()
{
    auto module = std::dynamic_pointer_cast<SettingsFeature::SettingsModule>(
        IntegrationKit::ModuleRegistry::resolve<SettingsFeatureInterface::SettingsFeatureProtocol>());
    // 0 also stands for no module, or one that gives no count yet, which is why the test first
    // waits for at least 1.
    return module && module->keeperReaders() ? *module->keeperReaders() : 0;
}

std::string firstLine(const fs::path& file)
{
    std::ifstream in(file);
    std::string line;
    std::getline(in, line);
    return line;
}

// Declared ahead because a copy test uses it before its definition. The unnamed namespaces of one
// source file are the same namespace, so both mean one function.
bool noticeSays(const QString& text);

} // namespace

TEST(X11_SettingsRun, CtrlCommaOpensTheCopiesUnderTheGearAndPermissionsOpenTheDesktopsSettings)
{
    ASSERT_EQ(QGuiApplication::platformName(), "xcb");
    VANTREL_NEEDS_TOOLS("xdotool", "xwininfo");
    const std::string pictures = "settings";
    freshUser();
    const auto said = standInSettingsProgram();
    keepLog();
    auto running = launchShown();
    // The library's foot reads the keeper before any window does.
    ASSERT_TRUE(TestSupport::waitUntil([] { return keeperReaders() >= 1; }, 10000)) << log();
    // The baseline is taken once the library's own reader is there. Opening the settings has to
    // add exactly one, and closing them has to bring the count back to this.
    const std::size_t readersBefore = keeperReaders();

    // 1. Ctrl+, opens the copies, as an ordinary launch has them: no folder, copies off.
    press("ctrl+comma");
    ASSERT_TRUE(TestSupport::waitUntil([] { return shownNamed("cloudCopiesSection") != nullptr; }, 10000)) << log();
    ASSERT_TRUE(TestSupport::waitUntil([] { return textShown("There is no cloud folder on this computer, so no copy can be made."); },
                                       10000)) << log();
    auto* toggle = findShown<DesignKit::SwitchRow>([](auto*) { return true; });
    ASSERT_NE(toggle, nullptr);
    EXPECT_FALSE(toggle->isOn());
    auto* gear = shownNamed("settingsButton");
    auto* view = shownNamed("settingsView");
    ASSERT_NE(gear, nullptr);
    ASSERT_NE(view, nullptr);
    // Both points are in screen coordinates: the view's top must not lie above the gear's lower
    // edge, so the view hangs under the button.
    EXPECT_GE(view->mapToGlobal(QPoint(0, 0)).y(), gear->mapToGlobal(QPoint(0, gear->height())).y());
    EXPECT_EQ(view->width(), 400);
    EXPECT_TRUE(TestSupport::waitUntil([&] { return keeperReaders() == readersBefore + 1; }, 10000)) << keeperReaders();
    pause(300);
    grabScreen(pictures, "1-copies-ordinary-launch");

    // 2. Permissions: 480 wide, the screen allowed; its Open Settings starts the desktop's settings.
    click(findShown<DesignKit::Chip>([](DesignKit::Chip* chip) { return chip->text() == "Permissions"; }));
    ASSERT_TRUE(TestSupport::waitUntil([] { return standingOf("permissionRow-screenRecording") == "Allowed"; }, 10000)) << log();
    // Looked up again after the change of section, so the width comes from the view now on screen:
    // 480, where the copies had 400.
    view = shownNamed("settingsView");
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->width(), 480);
    pause(300);
    grabScreen(pictures, "2-permissions");
    click(shownNamed("permissionsSettingsButton"));
    // The shell creates the file before echo writes to it, so a size above 0 is awaited too.
    // Otherwise the line could be read while still empty.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return fs::exists(said) && fs::file_size(said) > 0; }, 10000)) << log();
    EXPECT_EQ(firstLine(said), "no panel");

    // 3. A click outside closes it and empties the slot; the keeper keeps no reader for it.
    ASSERT_TRUE(backOnScreen(running->window));
    const QPoint outside = running->window->mapToGlobal(QPoint(running->window->width() / 2, running->window->height() - 60));
    movePointer(outside);
    runAlong("xdotool", {"click", "1"});
    ASSERT_TRUE(TestSupport::waitUntil([] { return shownNamed("settingsView") == nullptr; }, 10000)) << log();
    // A reader left behind would keep the count one too high. It is polled because letting go may
    // come a little after the view has gone.
    EXPECT_TRUE(TestSupport::waitUntil([&] { return keeperReaders() == readersBefore; }, 10000)) << keeperReaders();
    pause(300);
    grabScreen(pictures, "3-closed");
    stopKeepingLog();
}

TEST(X11_SettingsRun, WithTheScreenDeniedTheCapsuleOpensPermissionsAndAllowTurnsToOpenSettings)
{
    ASSERT_EQ(QGuiApplication::platformName(), "xcb");
    VANTREL_NEEDS_TOOLS("xdotool", "xwininfo");
    const std::string pictures = "settings-denied";
    freshUser();
    standInSettingsProgram();
    setenv("VANTREL_PRETEND_DENIED", "1", 1);
    keepLog();
    auto running = launchShown();
    ASSERT_TRUE(TestSupport::waitUntil([] { return shownNamed("permissionsButton") != nullptr; }, 10000)) << log();
    click(shownNamed("permissionsButton"));
    ASSERT_TRUE(TestSupport::waitUntil([] { return standingOf("permissionRow-screenRecording") == "Not allowed"; }, 10000)) << log();
    auto* row = shownNamed("permissionRow-screenRecording");
    auto* allow = findShown<QAbstractButton>([&](QAbstractButton* button) { return row->isAncestorOf(button) && button->text() == "Allow\u2026"; });
    ASSERT_NE(allow, nullptr);
    pause(300);
    grabScreen(pictures, "1-not-allowed");
    click(allow);
    ASSERT_TRUE(TestSupport::waitUntil([] {
        // The row is found anew on each poll, and none counts as not yet. The pointer from before
        // the click may belong to a row that has since been replaced.
        auto* row = shownNamed("permissionRow-screenRecording");
        return row && findShown<QAbstractButton>([&](QAbstractButton* button) {
                   return row->isAncestorOf(button) && button->text() == "Open Settings";
               }) != nullptr;
    }, 10000)) << log();
    pause(300);
    grabScreen(pictures, "2-asked-once");
    unsetenv("VANTREL_PRETEND_DENIED");
    stopKeepingLog();
}

TEST(X11_CopiesRun, ABroughtInVideoIsCopiedByteForByteUnderItsOwnNameAndTheTakeNotesIt)
{
    ASSERT_EQ(QGuiApplication::platformName(), "xcb");
    VANTREL_NEEDS_TOOLS("xdotool", "xwininfo", "ffmpeg");
    const std::string pictures = "copies";
    const auto library = freshUser();
    const auto cloud = TestSupport::makeTempFolder("cloud");
    const auto sources = TestSupport::makeTempFolder("brought");
    const auto original = sources / "talk.mp4";
    // Makes a one-second video of 30 frames in a folder apart from both library and cloud, so a
    // copy found in the cloud has to come from the program.
    runToEnd("ffmpeg", {"-loglevel", "error", "-y", "-f", "lavfi", "-i", "testsrc=size=320x240:rate=30", "-t", "1",
                   "-pix_fmt", "yuv420p", QString::fromStdString(original.string())});
    ASSERT_TRUE(fs::exists(original));
    setenv("VANTREL_CLOUD", cloud.c_str(), 1);
    setenv("VANTREL_COPIES", "on", 1);
    keepLog();
    auto running = launchShown();

    // The keeper hears of a take brought in from the video.
    RodeDid::Take take;
    take.name = "talk";
    take.duration = 1;
    take.folder = library / "talk";
    fs::create_directories(take.folder);
    take.source.origin = RodeDid::Take::Source::Origin::video;
    take.original = original.string();
    // true says that the take was brought in, and its original names the file to copy. The take's
    // folder is made first because its take.json is kept there.
    running->running->keeper->add(take, true);

    const auto copy = cloud / "talk.mp4";
    // Existence alone could mean a copy half written, so equal sizes are awaited before the bytes
    // are compared.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return fs::exists(copy) && fs::file_size(copy) == fs::file_size(original); }, 30000))
        << log();
    const auto bytes = [](const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    EXPECT_EQ(bytes(copy), bytes(original));
    // The note is the bare file name within the cloud folder, not a whole path.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return readTake(take.folder)["cloudCopy"].toString() == "talk.mp4"; }, 20000)) << log();

    // The row's kept mark tells what it means to a pointer resting on it.
    auto* list = dynamic_cast<LibraryFeature::LibraryRecordingsView*>(running->window->findChild<QWidget*>("libraryRecordings"));
    ASSERT_NE(list, nullptr);
    QRectF mark;
    ASSERT_TRUE(TestSupport::waitUntil([&] {
        const auto ids = list->rowIdsInView();
        // One take was added for this fresh user, so any other number of rows means the list is
        // not ready.
        if (ids.size() != 1) return false;
        mark = list->rowParts(ids.front()).mark;
        return !mark.isEmpty();
    }, 20000)) << log();
    ASSERT_TRUE(backOnScreen(running->window));
    const QString kept = "A copy of its file is in the cloud folder.";
    // The mark is given in the viewport's coordinates and the pointer needs the screen's. The
    // point off the mark lies two mark heights above it.
    const QPoint onMark = list->viewport()->mapToGlobal(mark.center().toPoint());
    const QPoint offMark = onMark - QPoint(0, int(mark.height()) * 2);
    // From elsewhere: a pointer left on this spot by an earlier run would bring no move and no tip.
    movePointer(offMark);
    movePointer(onMark);
    // A help shown for the mark before the copy was held is stale: leave the mark and come back.
    EXPECT_TRUE(TestSupport::waitUntil([&] {
        if (!QToolTip::isVisible()) return false;
        if (shownTip() == kept) return true;
        movePointer(offMark);
        movePointer(onMark);
        return false;
    }, 20000)) << QToolTip::text().toStdString();
    EXPECT_EQ(shownTip(), kept);
    pause(300);
    grabScreen(pictures, "1-copied");

    // A second video whose name is taken in the folder by another file: its copy gets another name, and its
    // mark says which.
    const auto second = sources / "mid.mp4";
    runToEnd("ffmpeg", {"-loglevel", "error", "-y", "-f", "lavfi", "-i", "testsrc2=size=320x240:rate=30", "-t", "1",
                   "-pix_fmt", "yuv420p", QString::fromStdString(second.string())});
    { std::ofstream(cloud / "mid.mp4") << "someone else's file"; }
    RodeDid::Take mid;
    mid.name = "mid";
    mid.duration = 1;
    mid.folder = library / "mid";
    fs::create_directories(mid.folder);
    mid.source.origin = RodeDid::Take::Source::Origin::video;
    mid.original = second.string();
    // The other file named mid.mp4 is written and closed before this, so the name is already taken
    // when the keeper hears of the take.
    running->running->keeper->add(mid, true);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return readTake(mid.folder)["cloudCopy"].toString() == "mid 2.mp4"; }, 30000)) << log();
    EXPECT_EQ(bytes(cloud / "mid 2.mp4"), bytes(second));
    const QString keptElsewhere = kept + " Its copy there is called mid 2.mp4, as a file of its own name was there already.";
    QRectF midMark;
    ASSERT_TRUE(TestSupport::waitUntil([&] {
        for (const auto& id : list->rowIdsInView()) {
            // The list has two takes by now, so the mark is looked up by id. An empty rectangle
            // means it is not drawn yet, and the wait goes on.
            if (id != mid.id) continue;
            midMark = list->rowParts(id).mark;
            return !midMark.isEmpty();
        }
        return false;
    }, 20000)) << log();
    ASSERT_TRUE(backOnScreen(running->window));
    const QPoint onMidMark = list->viewport()->mapToGlobal(midMark.center().toPoint());
    // Comes from two mark heights above, so that the pointer really moves onto the mark and a tip
    // is asked for.
    movePointer(onMidMark - QPoint(0, int(midMark.height()) * 2));
    movePointer(onMidMark);
    EXPECT_TRUE(TestSupport::waitUntil([&] {
        if (!QToolTip::isVisible()) return false;
        if (shownTip() == keptElsewhere) return true;
        movePointer(onMidMark - QPoint(0, int(midMark.height()) * 2));
        movePointer(onMidMark);
        return false;
    }, 20000)) << shownTip().toStdString();
    pause(300);
    grabScreen(pictures, "2-copied-under-another-name");
    unsetenv("VANTREL_CLOUD");
    unsetenv("VANTREL_COPIES");
    stopKeepingLog();
}

TEST(X11_CopiesRun, AVideoBroughtInWithTooLittleRoomBringsTheNoticeAndNoCopy)
{
    ASSERT_EQ(QGuiApplication::platformName(), "xcb");
    VANTREL_NEEDS_TOOLS("xdotool", "xwininfo", "ffmpeg");
    const std::string pictures = "copies-no-room";
    const auto library = freshUser();
    const auto cloud = TestSupport::makeTempFolder("cloud");
    const auto sources = TestSupport::makeTempFolder("brought");
    const auto original = sources / "talk.mp4";
    runToEnd("ffmpeg", {"-loglevel", "error", "-y", "-f", "lavfi", "-i", "testsrc=size=320x240:rate=30", "-t", "1",
                   "-pix_fmt", "yuv420p", QString::fromStdString(original.string())});
    // The video has to be larger than the 1000 set as the quota below, or it would fit and no
    // notice would come.
    ASSERT_GT(fs::file_size(original), 1000u);
    setenv("VANTREL_CLOUD", cloud.c_str(), 1);
    setenv("VANTREL_COPIES", "on", 1);
    setenv("VANTREL_QUOTA", "1000", 1);
    keepLog();
    auto running = launchShown();

    RodeDid::Take take;
    take.name = "talk";
    take.duration = 1;
    take.folder = library / "talk";
    fs::create_directories(take.folder);
    take.source.origin = RodeDid::Take::Source::Origin::video;
    take.original = original.string();
    running->running->keeper->add(take, true);

    // The quota of 1000 is worded as 1 KB. The text is matched whole, so a change in its wording
    // fails the test.
    const QString notice = "No copy of talk was made in the cloud folder: the cloud folder has 1 KB left, and it needs "
                           "more. It is copied by itself once there is room.";
    // Looks among plain labels and wrapped texts, so the test does not depend on which of the two
    // widgets shows the notice.
    const auto noticeShown = [&] {
        return findShown<QLabel>([&](QLabel* label) { return label->text() == notice; }) != nullptr ||
               findShown<DesignKit::WrappedText>([&](DesignKit::WrappedText* text) { return text->text() == notice; }) != nullptr;
    };
    ASSERT_TRUE(TestSupport::waitUntil(noticeShown, 30000)) << log();
    // Without room nothing may be left behind: no file begun in the cloud, and no note in the
    // take.
    EXPECT_TRUE(fs::is_empty(cloud));
    EXPECT_FALSE(readTake(take.folder).contains("cloudCopy"));
    pause(300);
    grabScreen(pictures, "1-notice");

    // A second without room: the notice counts both, as the library's foot does.
    RodeDid::Take more = take;
    // more starts as a copy of take and would share its id, so it gets one of its own to count as
    // a second video. Its original stays the same file, which is too large as well.
    more.id = FoundationKit::Uuid::random();
    more.name = "more";
    more.folder = library / "more";
    fs::create_directories(more.folder);
    running->running->keeper->add(more, true);
    const QString forBoth = "2 videos have no copy in the cloud folder: the cloud folder has 1 KB left, and they need more. "
                            "They are copied by themselves once there is room.";
    EXPECT_TRUE(TestSupport::waitUntil([&] { return noticeSays(forBoth); }, 30000)) << log();
    // The notice for both has to replace the one for a single video, not stand beside it.
    EXPECT_FALSE(noticeShown());
    pause(300);
    grabScreen(pictures, "2-notice-for-both");

    // Copies switched off: nothing waits to be copied by itself, and the notice goes.
    press("ctrl+comma");
    ASSERT_TRUE(TestSupport::waitUntil([] { return findShown<DesignKit::SwitchRow>([](auto*) { return true; }) != nullptr; }, 10000))
        << log();
    auto* toggle = findShown<DesignKit::SwitchRow>([](auto*) { return true; });
    ASSERT_TRUE(toggle->isOn());
    click(toggle);
    // The section is drawn anew from the keeper's standing: its switch is looked up each time.
    EXPECT_TRUE(TestSupport::waitUntil([&] {
        auto* shown = findShown<DesignKit::SwitchRow>([](auto*) { return true; });
        return shown && !shown->isOn();
    }, 10000)) << log();
    // Both texts have to be gone: falling back from two videos to the notice for one would also
    // mean that something still waits.
    EXPECT_TRUE(TestSupport::waitUntil([&] { return !noticeSays(forBoth) && !noticeShown(); }, 10000)) << log();
    pause(300);
    grabScreen(pictures, "3-switched-off");
    unsetenv("VANTREL_CLOUD");
    unsetenv("VANTREL_COPIES");
    unsetenv("VANTREL_QUOTA");
    stopKeepingLog();
}

namespace {

// The program itself, started as a person starts it, in this run's user with copies on into `cloud`.
struct Program {
    std::unique_ptr<QProcess> process = std::make_unique<QProcess>();
    QString pid;
    QString window;
    QString said; // its log, as read so far

    QString windowNamed(const QString& name) const
    {
        // --all asks for windows that match the pid and the name together. The first line is taken
        // if there are several, and no match gives an empty text, which the callers poll on.
        return run("xdotool", {"search", "--all", "--onlyvisible", "--pid", pid, "--name", name}).section('\n', 0, 0);
    }
    const QString& log()
    {
        // Reading drains the process's output, so new text is added to what came before. A search
        // then finds a line no matter which call read it.
        said += QString::fromUtf8(process->readAllStandardError());
        return said;
    }
};

bool start(Program& program, const fs::path& cloud, bool holdCopy)
{
    auto environment = QProcessEnvironment::systemEnvironment();
    // These two are taken out so that values set for the test process do not reach the program.
    environment.remove("QT_QPA_PLATFORM");
    environment.remove("VANTREL_ANSWER");
    environment.insert("VANTREL_CLOUD", QString::fromStdString(cloud.string()));
    environment.insert("VANTREL_COPIES", "on");
    if (holdCopy) environment.insert("VANTREL_HOLD_COPY", "1");
    program.process->setProcessEnvironment(environment);
    program.process->setWorkingDirectory(QString::fromUtf8(std::getenv("HOME")));
    program.process->start(VANTREL_PROGRAM, {});
    if (!program.process->waitForStarted(20000)) return false;
    program.pid = QString::number(program.process->processId());
    // The condition itself stores the window's id for the later key presses. ^ and $ keep out
    // windows whose title merely contains the name, such as a longer one.
    return TestSupport::waitUntil([&] { return !(program.window = program.windowNamed("^Vantrel$")).isEmpty(); }, 60000);
}

// Ctrl+I, the video's name typed into the chooser, Return.
bool bringIn(const Program& program, const QString& name)
{
    // --sync waits until the window is active, so that the keys do not go to another one.
    run("xdotool", {"windowactivate", "--sync", program.window});
    run("xdotool", {"key", "--clearmodifiers", "ctrl+i"});
    QString chooser;
    if (!TestSupport::waitUntil([&] { return !(chooser = program.windowNamed("Choose videos or pictures")).isEmpty(); }, 20000))
        return false;
    run("xdotool", {"windowactivate", "--sync", chooser});
    // Typed with 30 ms between keys. A result of true means only that the keys were sent; whether
    // the video arrives is left to the caller to wait for.
    run("xdotool", {"type", "--delay", "30", name});
    run("xdotool", {"key", "--clearmodifiers", "Return"});
    return true;
}

// Sends the keys and returns at once. The process ends later, so callers follow up with
// waitForFinished.
void quit(Program& program)
{
    run("xdotool", {"windowactivate", "--sync", program.window});
    run("xdotool", {"key", "--clearmodifiers", "ctrl+q"});
}

std::string bytesOf(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The library's takes that note a copy named `copy`.
int notingCopy(const fs::path& library, const QString& copy)
{
    // A right name counts 1 and a wrong one 100, so a result of 1 means that one take notes this
    // copy and none notes another. One right and one wrong give 101, and takes without a note add
    // nothing.
    int found = 0;
    for (const auto& entry : fs::directory_iterator(library))
        if (fs::exists(entry.path() / "take.json") && readTake(entry.path()).contains("cloudCopy"))
            found += readTake(entry.path())["cloudCopy"].toString() == copy ? 1 : 100;
    return found;
}

fs::path videoAtHome(const char* name)
{
    // HOME is read at the time of the call, so the tests call this after freshUser().
    const auto video = fs::path(std::getenv("HOME")) / name;
    runToEnd("ffmpeg", {"-loglevel", "error", "-y", "-f", "lavfi", "-i", "testsrc=size=320x240:rate=30", "-t", "1",
                   "-pix_fmt", "yuv420p", QString::fromStdString(video.string())});
    return video;
}

} // namespace

TEST(X11_CopiesProgram, AVideoBroughtInWithCtrlIIsCopiedByteForByteUnderItsOwnNameAndTheTakeNotesIt)
{
    ASSERT_EQ(QGuiApplication::platformName(), "xcb");
    VANTREL_NEEDS_TOOLS("xdotool", "ffmpeg");
    const auto library = freshUser();
    const auto cloud = TestSupport::makeTempFolder("cloud");
    // The chooser opens in the home folder, where the video is.
    const auto original = videoAtHome("talk.mp4");
    ASSERT_TRUE(fs::exists(original));
    Program program;
    ASSERT_TRUE(start(program, cloud, false)) << program.log().toStdString();
    ASSERT_TRUE(bringIn(program, "talk.mp4"));

    const auto copy = cloud / "talk.mp4";
    ASSERT_TRUE(TestSupport::waitUntil([&] { return fs::exists(copy) && fs::file_size(copy) == fs::file_size(original); }, 60000))
        << program.log().toStdString();
    EXPECT_EQ(bytesOf(copy), bytesOf(original));
    EXPECT_TRUE(TestSupport::waitUntil([&] { return notingCopy(library, "talk.mp4") == 1; }, 20000)) << program.log().toStdString();
    grabScreen("copies-program", "1-brought-in");
    quit(program);
    // A program that has not quit after 10 s is killed, so it does not linger into the next test.
    if (!program.process->waitForFinished(10000)) program.process->kill();
}

TEST(X11_CopiesProgram, CtrlQWhileACopyIsHeldQuitsAtOnceLeavingNothingAndTheNextStartCopiesIt)
{
    ASSERT_EQ(QGuiApplication::platformName(), "xcb");
    VANTREL_NEEDS_TOOLS("xdotool", "ffmpeg");
    const auto library = freshUser();
    const auto cloud = TestSupport::makeTempFolder("cloud");
    const auto original = videoAtHome("talk.mp4");
    ASSERT_TRUE(fs::exists(original));
    {
        // Lives in a scope of its own, so the first program is gone before the second is started
        // on the same library.
        Program program;
        ASSERT_TRUE(start(program, cloud, true)) << program.log().toStdString();
        ASSERT_TRUE(bringIn(program, "talk.mp4"));
        // The log line shows that the copy is under way with its first block done. Quitting
        // earlier would tell nothing about a copy cut short.
        ASSERT_TRUE(TestSupport::waitUntil([&] { return program.log().contains("the copy is held after its first block"); }, 60000))
            << program.log().toStdString();
        // What the person brought in is written before the quit is tried.
        ASSERT_TRUE(TestSupport::waitUntil([&] {
            for (const auto& entry : fs::directory_iterator(library))
                if (fs::exists(entry.path() / "take.json")) return true;
            return false;
        }, 20000));
        grabScreen("copies-program-quit", "1-held");
        QElapsedTimer quitting;
        quitting.start();
        quit(program);
        ASSERT_TRUE(program.process->waitForFinished(10000)) << program.log().toStdString();
        // The wait above allows 10 s so that a slow quit is still measured and reported with its
        // log, while the limit asked for is 1 s.
        EXPECT_LT(quitting.elapsed(), 1000) << program.log().toStdString();
        // Neither a partial file in the cloud nor a note of an unfinished copy may remain. Such a
        // note would make the take look copied.
        EXPECT_TRUE(fs::is_empty(cloud));
        EXPECT_EQ(notingCopy(library, "talk.mp4"), 0);
    }
    Program again;
    // No video is brought in this time: the start alone has to find the take that lacks a copy and
    // make it. The hold is off, so the copy can run through.
    ASSERT_TRUE(start(again, cloud, false)) << again.log().toStdString();
    const auto copy = cloud / "talk.mp4";
    ASSERT_TRUE(TestSupport::waitUntil([&] { return fs::exists(copy) && fs::file_size(copy) == fs::file_size(original); }, 60000))
        << again.log().toStdString();
    EXPECT_EQ(bytesOf(copy), bytesOf(original));
    EXPECT_TRUE(TestSupport::waitUntil([&] { return notingCopy(library, "talk.mp4") == 1; }, 20000)) << again.log().toStdString();
    grabScreen("copies-program-quit", "2-copied-on-the-next-start");
    quit(again);
    if (!again.process->waitForFinished(10000)) again.process->kill();
}

namespace {

bool noticeSays(const QString& text)
{
    return findShown<QLabel>([&](QLabel* label) { return label->text() == text; }) != nullptr ||
           findShown<DesignKit::WrappedText>([&](DesignKit::WrappedText* shown) { return shown->text() == text; }) != nullptr;
}

// A PATH of one folder holding only the programs given, each a stand-in that writes its arguments to `said`, and
// the tools the test itself drives the window with.
void onlyStandIns(const fs::path& tools, const fs::path& said, const std::vector<std::string>& names)
{
    // Looked up once, on the first call, while PATH still leads to the real tools. Later calls run
    // with PATH already narrowed and use the places kept here.
    static const std::vector<std::pair<std::string, QString>> drivers = [] {
        std::vector<std::pair<std::string, QString>> found;
        for (const char* tool : {"xdotool", "xwininfo"}) found.emplace_back(tool, QStandardPaths::findExecutable(tool));
        return found;
    }();
    fs::create_directories(tools);
    // A link that is already there is left alone: create_symlink throws on an existing name, and
    // the same folder may be used again, as tools/none is.
    for (const auto& [name, at] : drivers)
        if (!at.isEmpty() && !fs::exists(tools / name)) fs::create_symlink(at.toStdString(), tools / name);
    for (const auto& name : names) {
        std::ofstream script(tools / name);
        // The shell is named by its full path and echo is built into it, so the script works even
        // with this narrow PATH. A new run replaces what the last one wrote.
        script << "#!/bin/sh\necho \"$*\" > '" << said.string() << "'\n";
        script.close();
        fs::permissions(tools / name, fs::perms::owner_all);
    }
    // Replaces PATH instead of adding to it, so a program that was neither linked nor faked here
    // is not found through it.
    setenv("PATH", tools.c_str(), 1);
}

} // namespace

TEST(X11_SettingsRun, WhereTheDesktopCannotDoWhatAButtonAsksTheWindowSaysSoAndAFolderShownIsTheFolderItself)
{
    ASSERT_EQ(QGuiApplication::platformName(), "xcb");
    VANTREL_NEEDS_TOOLS("xdotool", "xwininfo");
    const std::string pictures = "settings-desktop-refusals";
    freshUser();
    const auto cloud = TestSupport::makeTempFolder("cloud-shown");
    setenv("VANTREL_CLOUD", cloud.c_str(), 1);
    // Kept as a text of its own, not as getenv's pointer, because the later setenv calls change
    // the variable it points to.
    const std::string path = std::getenv("PATH") ? std::getenv("PATH") : "";
    keepLog();
    auto running = launchShown();
    press("ctrl+comma");
    ASSERT_TRUE(TestSupport::waitUntil([] { return shownNamed("showCopies") != nullptr; }, 10000)) << log();
    ASSERT_TRUE(TestSupport::waitUntil([] { return shownNamed("showCopies")->isEnabled(); }, 10000)) << log();

    // No file manager and nothing to open a folder with: the window says so.
    const auto tools = TestSupport::makeTempFolder("desktop-tools");
    const auto said = tools / "said";
    onlyStandIns(tools / "none", said, {});
    // The window was opened with the full PATH. It is narrowed only now, so the lack of a file
    // manager is met when the button is pressed.
    click(shownNamed("showCopies"));
    const QString noFileManager = "The folder could not be shown: this computer has no file manager to open it with.";
    EXPECT_TRUE(TestSupport::waitUntil([&] { return noticeSays(noFileManager); }, 10000)) << log();
    pause(300);
    grabScreen(pictures, "1-no-file-manager");

    // With something to open folders, the copies' folder itself is opened, not its parent.
    onlyStandIns(tools / "opener", said, {"xdg-open"});
    click(shownNamed("showCopies"));
    ASSERT_TRUE(TestSupport::waitUntil([&] { return fs::exists(said) && fs::file_size(said) > 0; }, 10000)) << log();
    // The opener is handed a URL. toLocalFile() turns it back into a path, which has to be the
    // cloud folder itself.
    EXPECT_EQ(QUrl(QString::fromStdString(firstLine(said))).toLocalFile().toStdString(), cloud.string());

    // No settings program: the permissions' Open Settings says so.
    onlyStandIns(tools / "none", said, {});
    click(findShown<DesignKit::Chip>([](DesignKit::Chip* chip) { return chip->text() == "Permissions"; }));
    ASSERT_TRUE(TestSupport::waitUntil([] { return shownNamed("permissionsSettingsButton") != nullptr; }, 10000)) << log();
    click(shownNamed("permissionsSettingsButton"));
    EXPECT_TRUE(TestSupport::waitUntil(
        [&] { return noticeSays("Settings could not be opened: this desktop has no settings program."); }, 10000))
        << log();
    pause(300);
    grabScreen(pictures, "2-no-settings-program");
    // PATH belongs to the whole test process, so the old one is put back for the tests that
    // follow.
    setenv("PATH", path.c_str(), 1);
    unsetenv("VANTREL_CLOUD");
    stopKeepingLog();
}
