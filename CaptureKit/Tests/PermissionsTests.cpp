/*
 * Runs Permissions against an environment made of lambdas, so that no real screen, device,
 * settings program or quit takes part. The lambdas read plain fields of a rig and count or record
 * what is asked of them. A test changes a field, calls the object and checks both its cached state
 * and what the rig noted. Two tests leave the rig aside: one gives the camera check a folder of
 * made-up device files, the other asks the sound server lookup with its address changed.
 */
#include <CaptureKit/Permissions.h>
#include <CaptureKit/PulseSoundCapture.h>

#include <TestSupport.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace CaptureKit;
using Microphone = Permissions::Microphone;

namespace {

// The system as Permissions sees it. The lambdas of environment() hold this rig's address and
// defaults is passed as a pointer, so a rig must outlive the Permissions built from it and must
// stay where it is.
struct PermissionsRig {
    bool screen = true;
    Microphone microphone = Microphone::unasked;
    Microphone camera = Microphone::denied;
    bool soundServer = true;
    int serverReads = 0;
    std::optional<QString> settings = QString("/usr/bin/gnome-control-center");
    std::vector<std::pair<QString, QStringList>> launched;
    int quits = 0;
    int screenReads = 0;
    int cameraReads = 0;
    FoundationKit::DefaultsSuite defaults{"permissions", TestSupport::makeTempFolder("defaults")};

    // With pretendDenied set, screen keeps its value true; the refusal has to come from
    // Permissions itself, which is what the first test looks at.
    Permissions::Environment environment(bool pretendDenied = false)
    {
        Permissions::Environment e;
        e.screenAllowed = [this] { ++screenReads; return screen; };
        e.microphoneStatus = [this] { return microphone; };
        e.cameraStatus = [this] { ++cameraReads; return camera; };
        e.soundServer = [this] { ++serverReads; return soundServer; };
        e.pretendDenied = pretendDenied;
        e.launch = [this](const QString& program, const QStringList& arguments) {
            launched.emplace_back(program, arguments);
            return true;
        };
        e.settingsProgram = [this] { return settings; };
        e.quit = [this] { ++quits; };
        e.defaults = &defaults;
        // A short beat, so that a watch makes several passes well within a test's wait.
        e.watchIntervalMs = 10;
        return e;
    }
};

} // namespace

TEST(Permissions, PretendedDenialKeepsTheScreenDeniedAndTheWatchRunning)
{
    PermissionsRig rig;
    Permissions permissions(rig.environment(true));
    EXPECT_FALSE(permissions.screen());
    permissions.refresh();
    EXPECT_FALSE(permissions.screen());
    permissions.watch();
    EXPECT_TRUE(permissions.isWatching());
    // The camera reads serve as the watch's pulse. The wait asks for more than reads + 2, so at
    // least three further passes must happen, and the watch must still be running after them.
    int reads = rig.cameraReads;
    ASSERT_TRUE(TestSupport::waitUntil([&] { return rig.cameraReads > reads + 2; }));
    EXPECT_TRUE(permissions.isWatching());
    EXPECT_FALSE(permissions.screen());
}

TEST(Permissions, WatchStopsOnceTheScreenIsAllowedAndStartsNothingWhenItIs)
{
    PermissionsRig rig;
    rig.screen = false;
    Permissions permissions(rig.environment());
    int screenSignals = 0;
    QObject::connect(&permissions, &Permissions::screenChanged, [&] { ++screenSignals; });
    permissions.watch();
    permissions.watch();  // no second timer
    EXPECT_TRUE(permissions.isWatching());
    // Only the rig changes here. The running watch has to find it by reading again, tell it once
    // and then stop itself.
    rig.screen = true;
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !permissions.isWatching(); }));
    EXPECT_TRUE(permissions.screen());
    EXPECT_EQ(screenSignals, 1);
    permissions.watch();
    EXPECT_FALSE(permissions.isWatching());
}

// The launches add up over the whole test: none after the first request, one after the second, two
// after the request of a new object. That last one goes straight to the settings because the asked
// mark lies in the rig's defaults, which outlive the first Permissions.
TEST(Permissions, AskingForTheScreenTwiceOpensTheSettingsTheSecondTimeAndRemembers)
{
    PermissionsRig rig;
    {
        Permissions permissions(rig.environment());
        EXPECT_FALSE(permissions.asked());
        permissions.requestScreen();
        EXPECT_TRUE(permissions.asked());
        EXPECT_TRUE(rig.launched.empty());
        permissions.requestScreen();
        ASSERT_EQ(rig.launched.size(), 1u);
        // The desktop's settings have no page for screen capture: they open at their start.
        EXPECT_EQ(rig.launched[0].second, QStringList{});
    }
    EXPECT_EQ(rig.defaults.boolValue(Permissions::askedKey), std::optional<bool>(true));
    Permissions again(rig.environment());  // as after a relaunch
    EXPECT_TRUE(again.asked());
    again.requestScreen();
    EXPECT_EQ(rig.launched.size(), 2u);
}

// A state that is already known is answered inside the call itself: allowed gives true and opens
// nothing, denied gives false and opens the settings with the argument "camera".
TEST(Permissions, DeviceRequests)
{
    PermissionsRig rig;
    rig.microphone = Microphone::allowed;
    rig.camera = Microphone::denied;
    Permissions permissions(rig.environment());
    std::optional<bool> microphone, camera;
    permissions.requestMicrophone([&](bool allowed) { microphone = allowed; });
    EXPECT_EQ(microphone, std::optional<bool>(true));
    EXPECT_TRUE(rig.launched.empty());
    permissions.requestCamera([&](bool allowed) { camera = allowed; });
    EXPECT_EQ(camera, std::optional<bool>(false));
    ASSERT_EQ(rig.launched.size(), 1u);
    EXPECT_EQ(rig.launched[0].second, QStringList{"camera"});

    // Unasked: the answer comes later, after the states were read again.
    rig.camera = Microphone::unasked;
    // Built while the camera is unasked, so this object holds that state when the rig turns to
    // allowed on the next line. The empty answer right after the request shows that the callback
    // does not run inside the call.
    Permissions fresh(rig.environment());
    rig.camera = Microphone::allowed;
    std::optional<bool> answer;
    fresh.requestCamera([&](bool allowed) { answer = allowed; });
    EXPECT_FALSE(answer);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return answer.has_value(); }));
    EXPECT_TRUE(*answer);
    EXPECT_EQ(fresh.camera(), Microphone::allowed);
}

// One counter hangs on three signals. A refresh with the same states leaves it at 0; the
// microphone going from unasked to denied brings it to exactly 1, so the screen and the camera
// stay silent.
TEST(Permissions, UnchangedStatesTellNobodyAndNoSettingsProgramOpensNothing)
{
    PermissionsRig rig;
    rig.settings.reset();
    Permissions permissions(rig.environment());
    int told = 0;
    for (auto signal : {&Permissions::screenChanged, &Permissions::microphoneChanged, &Permissions::cameraChanged})
        QObject::connect(&permissions, signal, [&] { ++told; });
    permissions.refresh();
    EXPECT_EQ(told, 0);
    rig.microphone = Microphone::denied;
    permissions.refresh();
    EXPECT_EQ(told, 1);
    permissions.openSettings("Privacy_Microphone");
    EXPECT_TRUE(rig.launched.empty());
}

// The quit goes to the rig's counter, so the test process lives on to check that the launched
// program is its own executable path.
TEST(Permissions, RelaunchStartsThisProgramWithoutAShellAndQuits)
{
    PermissionsRig rig;
    Permissions permissions(rig.environment());
    permissions.relaunch();
    ASSERT_EQ(rig.launched.size(), 1u);
    EXPECT_EQ(rig.launched[0].first, QCoreApplication::applicationFilePath());
    EXPECT_EQ(rig.quits, 1);
}

// The check gets a folder in place of the system's device folder. The plain file "null" is in it
// in each case: in the last one it opens and the answer is still denied, so only names of video
// devices count.
TEST(Permissions, CameraIsRefusedOnlyWhenADeviceIsThereAndDoesNotOpen)
{
    struct Case {
        const char* name;
        std::vector<const char*> working;  // plain files that open
        std::vector<const char*> broken;   // devices that cannot be opened
        Microphone expected;
    };
    const std::vector<Case> cases = {
        {"no video device at all", {}, {}, Microphone::allowed},
        {"one device that opens", {"video0"}, {}, Microphone::allowed},
        {"one that does not open and one that does", {"video1"}, {"video0"}, Microphone::allowed},
        {"only a device that does not open", {}, {"video0"}, Microphone::denied},
    };
    for (const auto& c : cases) {
        const auto folder = TestSupport::makeTempFolder("dev");
        // Other devices are not cameras.
        std::ofstream(folder / "null").put('x');
        for (const char* name : c.working) std::ofstream(folder / name).put('x');
        // A link to a target that does not exist is listed in the folder but fails to open, even
        // for a user whom file permissions would not stop.
        for (const char* name : c.broken) std::filesystem::create_symlink(folder / "gone" / name, folder / name);
        EXPECT_EQ(Permissions::cameraStatus(QString::fromStdString(folder.string())), c.expected) << c.name;
    }
}

TEST(Permissions, AreAlwaysFiledAsAnInstalledApplication)
{
    EXPECT_TRUE(Permissions::isBundled());
}

// The state of the server is told through the microphone's signal: the microphone is denied before
// and after the refresh, yet one change is told because the server came back.
TEST(Permissions, AMicrophoneWithoutASoundServerIsToldApartFromARefusedOne)
{
    PermissionsRig rig;
    rig.microphone = Microphone::denied;
    rig.soundServer = false;
    Permissions permissions(rig.environment());
    EXPECT_FALSE(permissions.soundServer());
    int told = 0;
    QObject::connect(&permissions, &Permissions::microphoneChanged, [&] { ++told; });
    // The server coming back is a change of the microphone's, even while it still has no source.
    rig.soundServer = true;
    permissions.refresh();
    EXPECT_TRUE(permissions.soundServer());
    EXPECT_EQ(permissions.microphone(), Microphone::denied);
    EXPECT_EQ(told, 1);
    // An allowed microphone has its server: it is not asked again.
    rig.microphone = Microphone::allowed;
    rig.soundServer = false;
    // The rig now says that the server is gone, but an allowed microphone settles the question:
    // soundServer() stays true and the count of server reads does not move.
    const int reads = rig.serverReads;
    permissions.refresh();
    EXPECT_TRUE(permissions.soundServer());
    EXPECT_EQ(rig.serverReads, reads);
}

TEST(PulseSoundCapture, NoServerIsToldApartFromNoSource)
{
    // The variable belongs to the whole process, so it is put back before the first check and
    // before the second lookup, which needs the real address. A null value means it was not set at
    // all, which differs from set but empty.
    const QByteArray kept = qgetenv("PULSE_SERVER");
    qputenv("PULSE_SERVER", "unix:/nonexistent/vantrel-no-sound-server");
    const auto without = PulseSoundCapture::defaultSource();
    if (kept.isNull()) qunsetenv("PULSE_SERVER");
    else qputenv("PULSE_SERVER", kept);
    EXPECT_EQ(without, PulseSoundCapture::SourceReach::noServer);
    // The test command's own server has null sinks and their monitors: a source.
    if (qEnvironmentVariableIsSet("VANTREL_TEST_COMMAND"))
        EXPECT_EQ(PulseSoundCapture::defaultSource(), PulseSoundCapture::SourceReach::source);
}
