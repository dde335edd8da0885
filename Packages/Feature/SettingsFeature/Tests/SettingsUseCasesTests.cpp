/*
 * Tests the use cases between the settings reducers and their two sources, the copies repository
 * and the permissions source, both played by fakes. SettingsUseCases::live binds the use cases to
 * the fakes; the tests call them directly or inject them into DependencyValues and look them up
 * there. The rest covers values that were not injected: in a test context they report an issue and
 * do nothing, while in a live context looking up a use case stops the program. Asynchronous calls
 * go through run, which waits for the task to end.
 */
#include "SettingsFakes.h"
#include "SettingsTestSupport.h"

#include <SettingsFeature/Domain/UseCase/SettingsUseCases.h>
#include <SettingsFeature/UI/SceneOutput/SettingsSceneDelegate.h>

#include <StoreKit/DependencyValues.h>

#include <gtest/gtest.h>

using namespace SettingsFeature;
using SettingsFeatureInterface::SettingsPermission;
using SettingsFeatureInterface::SettingsPermissions;
using SettingsTests::FakePermissionsSource;
using SettingsTests::nextOf;
using SettingsTests::run;
using Device = SettingsPermissions::Device;

namespace {

// The argument order is not the struct's order: asked is the second field but the fifth argument
// here, so that the common cases can leave it out.
SettingsPermissions permissionsWith(bool screen, Device microphone, Device camera, bool canRecordMicrophone = true,
                                    bool asked = false, bool bundled = true)
{
    return {screen, asked, microphone, camera, canRecordMicrophone, bundled};
}

} // namespace

// Feeds one reading through the live use case and compares the standing that comes out, so the
// stream's mapping is tested along with the values.
TEST(SettingsStanding, EachPermissionMapsToItsOwnStandingAndAMicrophoneTheSystemCannotRecordIsUnsupported)
{
    struct Case {
        const char* name;
        SettingsPermissions read;
        PermissionsStanding expected;
    };
    // The second row is the only one with asked true and bundled false, so a mix-up of the flags
    // shows there. In the last three rows both devices have the same reading, yet only the
    // microphone turns to unsupported: refused and refused give unsupported and refused.
    const std::vector<Case> cases = {
        {"all allowed", permissionsWith(true, Device::allowed, Device::allowed),
         {true, false, DeviceStanding::allowed, DeviceStanding::allowed, true}},
        {"refused and unasked", permissionsWith(false, Device::refused, Device::unasked, true, true, false),
         {false, true, DeviceStanding::refused, DeviceStanding::unasked, false}},
        {"camera refused", permissionsWith(true, Device::unasked, Device::refused),
         {true, false, DeviceStanding::unasked, DeviceStanding::refused, true}},
        {"no microphone recording, allowed", permissionsWith(true, Device::allowed, Device::allowed, false),
         {true, false, DeviceStanding::unsupported, DeviceStanding::allowed, true}},
        {"no microphone recording, refused", permissionsWith(true, Device::refused, Device::refused, false),
         {true, false, DeviceStanding::unsupported, DeviceStanding::refused, true}},
        {"no microphone recording, unasked", permissionsWith(true, Device::unasked, Device::unasked, false),
         {true, false, DeviceStanding::unsupported, DeviceStanding::unasked, true}},
    };
    for (const auto& c : cases) {
        auto source = std::make_shared<FakePermissionsSource>();
        auto standings = SettingsUseCases::live(std::make_shared<SettingsTests::FakeCopiesRepository>(), source).streamPermissions.execute();
        // The source is subscribed to by execute itself, before anyone reads from the stream, so
        // the feed is there to yield into.
        ASSERT_EQ(source->feeds.size(), 1u);
        source->feeds[0].yield(c.read);
        EXPECT_EQ(run(nextOf(standings)), std::optional<PermissionsStanding>(c.expected)) << c.name;
    }
}

// Two buffers are at work: the source's, made to hold one element here, and the one behind the
// stream that the use case returns, which keeps only the newest standing.
TEST(SettingsStanding, RepeatsPassAndAReaderFallingBehindSeesOnlyTheNewest)
{
    auto source = std::make_shared<FakePermissionsSource>();
    // A one-place source: a yield lands only once the mapping has taken the one before.
    source->policy = AsyncKit::BufferingPolicy::oldest(1);
    auto useCases = SettingsUseCases::live(std::make_shared<SettingsTests::FakeCopiesRepository>(), source);
    auto standings = useCases.streamPermissions.execute();
    auto& feed = source->feeds.at(0);
    const auto allowed = permissionsWith(true, Device::allowed, Device::allowed);
    const auto expected = PermissionsStanding::from(allowed);

    feed.yield(allowed);
    EXPECT_EQ(run(nextOf(standings)), std::optional(expected));
    // The same reading once more must come through as a second element; the mapping does not
    // filter out repeats.
    feed.yield(allowed);
    EXPECT_EQ(run(nextOf(standings)), std::optional(expected));

    // Three more while nobody reads. Two copies of the last landing mean the mapping has taken the last and
    // passed it on: the reader then finds only the newest.
    const std::vector<SettingsPermissions> behind = {permissionsWith(false, Device::refused, Device::allowed),
                                                     permissionsWith(false, Device::unasked, Device::allowed),
                                                     permissionsWith(false, Device::allowed, Device::refused)};
    // With room for one, a yield into a full buffer is refused and stores nothing, so trying again
    // until it is enqueued adds the reading exactly once. Each success also proves that the
    // mapping has emptied the place.
    auto land = [&](const SettingsPermissions& read) {
        return TestSupport::waitUntil([&] { return feed.yield(read) == AsyncKit::YieldResult::enqueued; }, 20000);
    };
    for (const auto& read : behind) ASSERT_TRUE(land(read));
    // The first extra copy lands when the mapping has taken the last of behind. The second lands
    // when it has taken the first extra, and by then the one before has been passed on.
    ASSERT_TRUE(land(behind.back()));
    ASSERT_TRUE(land(behind.back()));
    // Without the end, the loop below would wait for a further element after reading the newest.
    feed.finish();
    const auto newest = PermissionsStanding::from(behind.back());
    std::vector<PermissionsStanding> seen;
    while (auto more = run(nextOf(standings))) seen.push_back(*more);
    // An empty list would pass the loop below without comparing anything.
    ASSERT_FALSE(seen.empty());
    // The number seen is left open, because the extra copies are equal and one of them may arrive
    // after the first read. What matters is that neither of the two older readings appears.
    for (const auto& standing : seen) EXPECT_EQ(standing, newest);

    // Each call opens a stream of its own.
    auto again = useCases.streamPermissions.execute();
    EXPECT_EQ(source->feeds.size(), 2u);
}

// The asked list is compared whole, so it checks the kinds, their order and that nothing else was
// asked for.
TEST(SettingsUseCasesLive, RequestAsksForTheSameKindAndRelaunchRunsOnceOnTheGuiThread)
{
    auto source = std::make_shared<FakePermissionsSource>();
    auto useCases = SettingsUseCases::live(std::make_shared<SettingsTests::FakeCopiesRepository>(), source);
    run(useCases.requestPermission.execute(PermissionKind::camera));
    run(useCases.requestPermission.execute(PermissionKind::screenRecording));
    EXPECT_EQ(source->asked, (std::vector<SettingsPermission>{SettingsPermission::camera, SettingsPermission::screenRecording}));
    // Asking for screen recording must not relaunch by itself; only the relaunch use case does.
    EXPECT_EQ(source->relaunches, 0);
    useCases.relaunchApp.execute();
    // Relaunching is a plain call without a task, so its effect is checked straight after it
    // returns.
    EXPECT_EQ(source->relaunches, 1);
    EXPECT_EQ(source->relaunchesOffMain, 0);
}

// Changes the keeper's standing between two openings to show which moment each stream starts from.
TEST(SettingsUseCasesLive, TheCopyUseCasesReachTheKeeperAndEachStreamStartsFromItsCurrentStanding)
{
    auto keeper = std::make_shared<SettingsTests::FakeCopiesRepository>();
    keeper->current.isOn = true;
    auto useCases = SettingsUseCases::live(keeper, std::make_shared<FakePermissionsSource>());
    auto first = run(useCases.streamCloudCopies.execute());
    // The room is set after the first stream was opened but before either is read. The first still
    // gives no room and the second gives 1'000, so the starting value is fixed at opening and not
    // at reading.
    keeper->current.roomLeft = 1'000;
    auto second = run(useCases.streamCloudCopies.execute());
    EXPECT_EQ(keeper->readers.size(), 2u);
    auto firstSeen = run(nextOf(first));
    auto secondSeen = run(nextOf(second));
    ASSERT_TRUE(firstSeen && secondSeen);
    EXPECT_TRUE(firstSeen->isOn);
    EXPECT_EQ(firstSeen->roomLeft, std::nullopt);
    EXPECT_EQ(secondSeen->roomLeft, std::optional<std::int64_t>(1'000));
    // Switches off and then on: the value given is passed along as it is, not turned into a flip
    // of the current state.
    run(useCases.toggleCloudCopies.execute(false));
    run(useCases.toggleCloudCopies.execute(true));
    EXPECT_EQ(keeper->switched, (std::vector<bool>{false, true}));
    run(useCases.measureCloudRoom.execute());
    EXPECT_EQ(keeper->measures, 1);
}

TEST(SettingsUseCasesLive, InjectedIntoAStoreTheValuesGiveTheModulesOwn)
{
    auto source = std::make_shared<FakePermissionsSource>();
    auto keeper = std::make_shared<SettingsTests::FakeCopiesRepository>();
    // In a test context a use case that was left out of inject would report an issue. The empty
    // capture at the end therefore shows that all six were replaced.
    StoreKit::DependencyValues values(StoreKit::DependencyValues::Context::test);
    SettingsUseCases::live(keeper, source).inject(values);
    SettingsTests::IssueCapture capture;
    auto copies = run(values.get<StreamCloudCopiesUseCase>().execute());
    EXPECT_EQ(keeper->readers.size(), 1u);
    run(values.get<ToggleCloudCopiesUseCase>().execute(true));
    EXPECT_EQ(keeper->switched, std::vector<bool>{true});
    run(values.get<MeasureCloudRoomUseCase>().execute());
    EXPECT_EQ(keeper->measures, 1);
    auto standings = values.get<StreamPermissionsUseCase>().execute();
    EXPECT_EQ(source->feeds.size(), 1u);
    run(values.get<RequestPermissionUseCase>().execute(PermissionKind::microphone));
    EXPECT_EQ(source->asked, std::vector<SettingsPermission>{SettingsPermission::microphone});
    values.get<RelaunchAppUseCase>().execute();
    EXPECT_EQ(source->relaunches, 1);
    EXPECT_TRUE(capture.issues.empty());
}

TEST(SettingsUseCaseValues, TestValuesReportEachCallAndDoNothing)
{
    StoreKit::DependencyValues values(StoreKit::DependencyValues::Context::test);
    SettingsTests::IssueCapture capture;
    auto copies = run(values.get<StreamCloudCopiesUseCase>().execute());
    EXPECT_EQ(run(nextOf(copies)), std::nullopt);
    run(values.get<ToggleCloudCopiesUseCase>().execute(true));
    run(values.get<MeasureCloudRoomUseCase>().execute());
    auto standings = values.get<StreamPermissionsUseCase>().execute();
    EXPECT_EQ(run(nextOf(standings)), std::nullopt);
    run(values.get<RequestPermissionUseCase>().execute(PermissionKind::camera));
    // Called twice on purpose: the list below holds the relaunch text twice, so reports are made
    // per call and not once per use case.
    values.get<RelaunchAppUseCase>().execute();
    values.get<RelaunchAppUseCase>().execute();
    values.get<SettingsSceneDelegate>().handle(SettingsSceneOutput::systemSettings(SystemSettingsPane::camera));
    // Compares the whole list, so the order counts and reading the two empty streams must add no
    // report of its own.
    EXPECT_EQ(capture.issues, (std::vector<std::string>{
                                  "StreamCloudCopiesUseCase was used without being overridden.",
                                  "ToggleCloudCopiesUseCase was used without being overridden.",
                                  "MeasureCloudRoomUseCase was used without being overridden.",
                                  "StreamPermissionsUseCase was used without being overridden.",
                                  "RequestPermissionUseCase was used without being overridden.",
                                  "RelaunchAppUseCase was used without being overridden.",
                                  "RelaunchAppUseCase was used without being overridden.",
                                  "SettingsSceneDelegate was used without being overridden.",
                              }));
}

// Unlike the use cases, the scene delegate has a live value of its own, so an output sent without
// an injected delegate is dropped silently.
TEST(SettingsUseCaseValues, TheSceneDelegatesLiveValueDoesNothing)
{
    StoreKit::DependencyValues live(StoreKit::DependencyValues::Context::live);
    SettingsTests::IssueCapture capture;
    live.get<SettingsSceneDelegate>().handle(SettingsSceneOutput::finder(FinderPlace::opening("/nowhere")));
    EXPECT_TRUE(capture.issues.empty());
}

using SettingsUseCasesDeathTest = testing::Test;

// Looking the use case up is enough to stop the program; execute is not reached. Each death
// happens in a child process, so the same values can be used for the next check.
TEST_F(SettingsUseCasesDeathTest, LiveValuesThatWereNeverInjectedStopTheProgramNamingTheirMaker)
{
    // The threadsafe style runs the test binary anew for the child instead of only forking, since
    // a fork of a process with several threads can inherit locks that nobody will release.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    StoreKit::DependencyValues live(StoreKit::DependencyValues::Context::live);
    // The expected text is a regular expression matched against the child's error output, hence
    // the escaped full stop. The three copies use cases name the repository and the three
    // permission ones the data source.
    EXPECT_DEATH(live.get<StreamCloudCopiesUseCase>(),
                 "StreamCloudCopiesUseCase is injected by SettingsCoordinator from the one repository SettingsModule keeps\\.");
    EXPECT_DEATH(live.get<ToggleCloudCopiesUseCase>(),
                 "ToggleCloudCopiesUseCase is injected by SettingsCoordinator from the one repository SettingsModule keeps\\.");
    EXPECT_DEATH(live.get<MeasureCloudRoomUseCase>(),
                 "MeasureCloudRoomUseCase is injected by SettingsCoordinator from the one repository SettingsModule keeps\\.");
    EXPECT_DEATH(live.get<StreamPermissionsUseCase>(),
                 "StreamPermissionsUseCase is injected by SettingsCoordinator from the one data source SettingsModule keeps\\.");
    EXPECT_DEATH(live.get<RequestPermissionUseCase>(),
                 "RequestPermissionUseCase is injected by SettingsCoordinator from the one data source SettingsModule keeps\\.");
    EXPECT_DEATH(live.get<RelaunchAppUseCase>(),
                 "RelaunchAppUseCase is injected by SettingsCoordinator from the one data source SettingsModule keeps\\.");
}
