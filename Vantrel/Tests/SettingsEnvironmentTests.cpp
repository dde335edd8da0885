/*
 * Checks how the settings see the library and the permissions through SettingsEnvironment, which
 * is made over a copy keeper and turns takes, list changes and permission states into the
 * settings' own types. Calls are run to their end with finish(), while a Reading collects a
 * stream's values in its seen list. A change is therefore awaited in the stream, not taken from
 * the call that caused it.
 */
#include "EnvironmentTestSupport.h"

#include <VantrelApp/SettingsEnvironment.h>

#include <gtest/gtest.h>

using namespace EnvironmentTests;
using namespace VantrelApp;
using namespace SettingsFeatureInterface;
using RodeDid::Take;

TEST(SettingsEnvironment, TakesAsTheCopyKeeperSeesThem)
{
    Take recorded;
    recorded.name = "Screen";
    recorded.folder = "/lib/Screen";
    Take broughtIn;
    broughtIn.name = "Holiday";
    broughtIn.source.origin = Take::Source::Origin::video;
    broughtIn.original = "/home/me/Holiday.mp4";
    broughtIn.cloudCopy = "/cloud/Holiday.mp4";
    broughtIn.media = "Holiday.mp4";
    broughtIn.folder = "/lib/Holiday";
    struct Case {
        const Take* take;
        SettingsRecording expected;
    };
    // The expected file is the take's folder joined with its media. Where a take has no original
    // or no copy, nullopt is expected, not an empty text.
    const std::vector<Case> cases = {
        {&recorded, {recorded.id, "Screen", false, std::nullopt, "/lib/Screen/screen.mov", std::nullopt}},
        // Its own video, not a "screen.mov" that is not there.
        {&broughtIn, {broughtIn.id, "Holiday", true, "/home/me/Holiday.mp4", "/lib/Holiday/Holiday.mp4", "/cloud/Holiday.mp4"}},
    };
    for (const auto& c : cases) EXPECT_EQ(SettingsEnvironment::recording(*c.take), c.expected) << c.take->name;
}

TEST(SettingsEnvironment, RecordingsAndCopiesGoThroughTheKeeper)
{
    Library library;
    auto notices = std::make_shared<IntegrationKit::NoticeRelay>();
    auto environment = SettingsEnvironment::make(notices, {}, library.keeper);
    EXPECT_EQ(environment.cloudDrive.folder, SettingsCloudDrive::Folder::none());
    EXPECT_EQ(environment.copiesSwitchedAtLaunch, false);

    auto take = library.take("One");
    library.keeper->add(take, false);
    auto listed = finish(environment.recordings());
    ASSERT_EQ(listed.result().size(), 1u);
    EXPECT_EQ(listed.result()[0].id, take.id);

    // The note has to reach both the keeper's take in memory and its take.json, or it would be
    // lost once the library is read from disk again.
    finish(environment.noteCloudCopy(take.id, "/cloud/One.mov"));
    EXPECT_EQ(library.keeper->take(take.id)->cloudCopy, "/cloud/One.mov");
    EXPECT_NE(FoundationKit::readFile(take.folder / "take.json").find("/cloud/One.mov"), std::string::npos);
}

TEST(SettingsEnvironment, ListChangesAreBroughtInTakesAndRereadsOnly)
{
    Library library;
    auto notices = std::make_shared<IntegrationKit::NoticeRelay>();
    auto environment = SettingsEnvironment::make(notices, {}, library.keeper);
    // Both streams are opened before the first change. Neither may take values away from the
    // other, so the two have to see the same list.
    Reading changes(environment.recordingsChanged());
    Reading second(environment.recordingsChanged());

    auto recorded = library.take("Recorded");
    // false marks a take recorded here, true one brought in. Of the four steps below, adding the
    // recorded take and trashing it have to stay silent.
    library.keeper->add(recorded, false);
    auto broughtIn = library.take("Brought");
    library.keeper->add(broughtIn, true);
    library.keeper->trash(recorded.id);
    library.keeper->reread();
    const std::vector<SettingsRecordingsChange> expected = {SettingsRecordingsChange::broughtIn,
                                                            SettingsRecordingsChange::reread};
    ASSERT_TRUE(TestSupport::waitUntil([&] { return changes.seen->size() >= 2 && second.seen->size() >= 2; }));
    // The wait ends at two values. Settling afterwards gives a surplus third the time to arrive
    // and break the comparison.
    settle();
    EXPECT_EQ(*changes.seen, expected);
    EXPECT_EQ(*second.seen, expected);
}

TEST(SettingsEnvironment, PermissionsAreReadNowAndAfterEveryChange)
{
    Library library;
    PermissionsRig rig;
    rig.camera = CaptureKit::Permissions::Microphone::denied;
    rig.permissions->refresh();
    auto notices = std::make_shared<IntegrationKit::NoticeRelay>();
    auto environment = SettingsEnvironment::make(notices, {}, library.keeper, rig.permissions.get());
    Reading standing(environment.permissions());
    // The present state arrives as the first value, without a change to set it off.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return standing.seen->size() == 1; }));
    const SettingsPermissions first{true, false, SettingsPermissions::Device::allowed, SettingsPermissions::Device::refused,
                                    true, true};
    EXPECT_EQ(standing.seen->front(), first);

    finish(environment.askForPermission(SettingsPermission::screenRecording));
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !standing.seen->empty() && standing.seen->back().screenAskedBefore; }));

    // A refused camera sends the user to the settings; the answer comes through the stream, not the call.
    finish(environment.askForPermission(SettingsPermission::camera));
    // One launch after two requests: asking for the screen started no program.
    ASSERT_EQ(rig.launched.size(), 1u);
    EXPECT_EQ(rig.launched[0], (QStringList{"/usr/bin/gnome-control-center", "camera"}));
    rig.camera = CaptureKit::Permissions::Microphone::allowed;
    rig.permissions->refresh();
    ASSERT_TRUE(TestSupport::waitUntil(
        [&] { return standing.seen->back().camera == SettingsPermissions::Device::allowed; }));

    // The sound server gone: the settings hear that it is gone, not that the microphone was refused.
    rig.microphone = CaptureKit::Permissions::Microphone::denied;
    // The server and the microphone change in one refresh, and both facts have to come through.
    rig.soundServer = false;
    rig.permissions->refresh();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !standing.seen->back().soundServer; }));
    EXPECT_EQ(standing.seen->back().microphone, SettingsPermissions::Device::refused);
}
