#include "TakeRunSupport.h"
#include <TestTools.h>

#include <DesignKit/Chip.h>
#include <DesignKit/KitLabel.h>
#include <DesignKit/SwitchRow.h>
#include <DesignKit/WrappedText.h>

#include <TestSupport.h>

#include <fstream>

using namespace TakeRun;

namespace {

// A stand-in for the desktop's settings first on the path; answers the file it writes what it was asked to open.
fs::path standInSettingsProgram()
{
    const auto tools = TestSupport::makeTempFolder("settings-program");
    const auto said = tools / "said";
    {
        std::ofstream script(tools / "gnome-control-center");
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

QString standingOf(const char* row)
{
    auto* found = shownNamed(row);
    if (!found) return {};
    auto* word = found->findChild<QLabel*>("permissionStanding");
    return word ? word->text() : QString();
}

std::string firstLine(const fs::path& file)
{
    std::ifstream in(file);
    std::string line;
    std::getline(in, line);
    return line;
}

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
    EXPECT_GE(view->mapToGlobal(QPoint(0, 0)).y(), gear->mapToGlobal(QPoint(0, gear->height())).y());
    EXPECT_EQ(view->width(), 400);
    pause(300);
    grabScreen(pictures, "1-copies-ordinary-launch");

    // 2. Permissions: 480 wide, the screen allowed; its Open Settings starts the desktop's settings.
    click(findShown<DesignKit::Chip>([](DesignKit::Chip* chip) { return chip->text() == "Permissions"; }));
    ASSERT_TRUE(TestSupport::waitUntil([] { return standingOf("permissionRow-screenRecording") == "Allowed"; }, 10000)) << log();
    view = shownNamed("settingsView");
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->width(), 480);
    pause(300);
    grabScreen(pictures, "2-permissions");
    click(shownNamed("permissionsSettingsButton"));
    ASSERT_TRUE(TestSupport::waitUntil([&] { return fs::exists(said) && fs::file_size(said) > 0; }, 10000)) << log();
    EXPECT_EQ(firstLine(said), "no panel");

    // 3. A click outside closes it and empties the slot.
    ASSERT_TRUE(backOnScreen(running->window));
    const QPoint outside = running->window->mapToGlobal(QPoint(running->window->width() / 2, running->window->height() - 60));
    movePointer(outside);
    runAlong("xdotool", {"click", "1"});
    ASSERT_TRUE(TestSupport::waitUntil([] { return shownNamed("settingsView") == nullptr; }, 10000)) << log();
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
    run("ffmpeg", {"-loglevel", "error", "-y", "-f", "lavfi", "-i", "testsrc=size=320x240:rate=30", "-t", "1",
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
    running->running->keeper->add(take, true);

    const auto copy = cloud / "talk.mp4";
    ASSERT_TRUE(TestSupport::waitUntil([&] { return fs::exists(copy) && fs::file_size(copy) == fs::file_size(original); }, 30000))
        << log();
    const auto bytes = [](const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    EXPECT_EQ(bytes(copy), bytes(original));
    ASSERT_TRUE(TestSupport::waitUntil([&] { return readTake(take.folder)["cloudCopy"].toString() == "talk.mp4"; }, 20000)) << log();
    pause(300);
    grabScreen(pictures, "1-copied");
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
    run("ffmpeg", {"-loglevel", "error", "-y", "-f", "lavfi", "-i", "testsrc=size=320x240:rate=30", "-t", "1",
                   "-pix_fmt", "yuv420p", QString::fromStdString(original.string())});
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

    const QString notice = "No copy of talk was made in the cloud folder: the cloud folder has 1 KB left, and it needs "
                           "more. It is copied by itself once there is room.";
    const auto noticeShown = [&] {
        return findShown<QLabel>([&](QLabel* label) { return label->text() == notice; }) != nullptr ||
               findShown<DesignKit::WrappedText>([&](DesignKit::WrappedText* text) { return text->text() == notice; }) != nullptr;
    };
    ASSERT_TRUE(TestSupport::waitUntil(noticeShown, 30000)) << log();
    EXPECT_TRUE(fs::is_empty(cloud));
    EXPECT_FALSE(readTake(take.folder).contains("cloudCopy"));
    pause(300);
    grabScreen(pictures, "1-notice");
    unsetenv("VANTREL_CLOUD");
    unsetenv("VANTREL_COPIES");
    unsetenv("VANTREL_QUOTA");
    stopKeepingLog();
}
