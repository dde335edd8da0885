/*
 * Checks what the editor is given to work with: its fixed values, its way to show a notice, and
 * its view of the camera and microphone permissions. Each test builds the environment from a
 * library, a notice relay and a permissions rig, then changes the rig or drops the relay and looks
 * at how the environment follows. The rig also records the programs that would be launched to open
 * the system settings.
 */
#include "EnvironmentTestSupport.h"

#include <VantrelApp/EditorEnvironment.h>

#include <gtest/gtest.h>

using namespace EnvironmentTests;
using namespace VantrelApp;
using namespace EditorFeatureInterface;
using Microphone = CaptureKit::Permissions::Microphone;

TEST(EditorEnvironment, CarriesTheKeeperTheStopKeyAndTheScriptedValues)
{
    Library library;
    auto notices = std::make_shared<IntegrationKit::NoticeRelay>();
    PermissionsRig rig;
    auto environment = EditorEnvironment::make(library.keeper, notices, {{"VANTREL_PLAY", ""}}, rig.permissions.get());
    EXPECT_EQ(environment.keeper, library.keeper);
    EXPECT_EQ(environment.stopRecordingKey, "Ctrl+Alt+Meta+R");
    ASSERT_TRUE(environment.scripted);
    EXPECT_TRUE(environment.scripted->playsOnOpen);
    // Without the variable there are no scripted values at all, rather than a set with everything
    // off.
    EXPECT_EQ(EditorEnvironment::make(library.keeper, notices, {}, rig.permissions.get()).scripted, std::nullopt);

    // The notice closure holds the relay weakly.
    std::vector<IntegrationKit::NoticeRelay::Said> heard;
    notices->hear([&](const auto& said) { heard.push_back(said); });
    environment.showNotice("Something happened");
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].value, (decltype(heard[0].value){IntegrationKit::NoticeRelay::Said::AtOnce{"Something happened"}}));
    // This ends the relay, so the next call has nobody to pass the words to and must simply
    // return.
    notices.reset();
    environment.showNotice("Nobody hears this");
}

TEST(EditorEnvironment, CapturePermissionsAreObservedAndEachRequestIsAnsweredOnce)
{
    Library library;
    auto notices = std::make_shared<IntegrationKit::NoticeRelay>();
    PermissionsRig rig;
    rig.camera = Microphone::unasked;
    // Refreshed before the environment is made, so the first reading already says unasked for the
    // camera.
    rig.permissions->refresh();
    auto environment = EditorEnvironment::make(library.keeper, notices, {}, rig.permissions.get());
    Reading standing(environment.capturePermissions());
    ASSERT_TRUE(TestSupport::waitUntil([&] { return standing.seen->size() == 1; }));
    EXPECT_EQ(standing.seen->front(), (EditorCapturePermissions{EditorPermissionStatus::unasked, EditorPermissionStatus::allowed}));

    // One request: what the rig reports, the answer expected, and how many times the settings are
    // opened for it.
    struct Case {
        const char* name;
        EditorPermissionKind kind;
        Microphone camera;
        Microphone microphone;
        bool expected;
        std::size_t settingsOpened;
    };
    const std::vector<Case> cases = {
        {"allowed microphone", EditorPermissionKind::microphone, Microphone::unasked, Microphone::allowed, true, 0},
        // Nothing to ask here: the answer comes later, once, from reading again.
        {"unasked camera", EditorPermissionKind::camera, Microphone::unasked, Microphone::allowed, false, 0},
        {"refused camera", EditorPermissionKind::camera, Microphone::denied, Microphone::allowed, false, 1},
    };
    for (const auto& c : cases) {
        // Emptied for each case, so the count below belongs to this request alone.
        rig.launched.clear();
        rig.microphone = c.microphone;
        rig.camera = c.camera;
        auto answer = finish(environment.requestCapturePermission(c.kind));
        // The answer must be there already, even for the unasked camera: it is false at once and
        // does not wait for the user to decide.
        ASSERT_TRUE(answer.isFinished()) << c.name;
        EXPECT_EQ(answer.result(), c.expected) << c.name;
        EXPECT_EQ(rig.launched.size(), c.settingsOpened) << c.name;
    }
    // The last case leaves the camera denied. The loop never calls refresh itself, yet the stream
    // opened before it must come to that status.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return standing.seen->back().camera == EditorPermissionStatus::denied; }));

    environment.openPermissionSettings(EditorPermissionKind::microphone);
    EXPECT_EQ(rig.launched.back(), (QStringList{"/usr/bin/gnome-control-center", "microphone"}));
}
