/*
 * Drives the settings coordinator and module against recorded fakes, with closures standing in for
 * the desktop. The coordinator tests send sections in through show() and outputs out through
 * handle() or the store, then check that both paths go quiet after finish(). The module tests push
 * values into the fakes' streams and observe what comes out as statuses, missing-permission flags
 * or notice texts. Delivery is asynchronous, so a test waits for a condition before it reads a
 * result, and turns the event loop a few times when it expects nothing to happen.
 */
#include "SettingsFakes.h"
#include "SettingsTestSupport.h"

#include <SettingsFeature/SettingsModule.h>
#include <SettingsFeature/UI/Window/SettingsCoordinator.h>

#include <CoordinatorsKit/PresentationSlot.h>

#include <QCoreApplication>

#include <gtest/gtest.h>

using namespace SettingsFeature;
using SettingsFeatureInterface::SettingsSection;
using SettingsTests::FakeCopiesRepository;
using SettingsTests::FakePermissionsSource;
using SettingsTests::run;

namespace {

// The desktop's hands, recorded.
struct HandsRig {
    // One list serves all three closures, so a comparison also checks the order of calls across
    // them.
    std::vector<std::string> calls;

    // The closures hold a pointer to this rig, so it must stay in place and outlive whatever calls
    // them. The tests declare it before the coordinator, which is therefore destroyed first.
    SettingsWorkspace workspace()
    {
        SettingsWorkspace hands;
        hands.openFolder = [this](const std::filesystem::path& path) { calls.push_back("open " + path.string()); };
        hands.reveal = [this](const std::filesystem::path& path) { calls.push_back("reveal " + path.string()); };
        hands.openSettings = [this](const QString& anchor) { calls.push_back("settings " + anchor.toStdString()); };
        return hands;
    }
};

// The fakes are new for each call and the test keeps no handle on them, so it cannot feed them;
// this suits tests that look only at the coordinator.
SettingsUseCases quietUseCases()
{
    return SettingsUseCases::live(std::make_shared<FakeCopiesRepository>(), std::make_shared<FakePermissionsSource>());
}

} // namespace

TEST(SettingsCoordinator, ShowReachesTheStoreWhileActiveAndNothingAfterTheFinishBegan)
{
    HandsRig hands;
    // The test keeps its own share of the slot to see it filled by start() and emptied by
    // finish().
    auto slot = std::make_shared<CoordinatorsKit::PresentationSlot>("settings");
    auto coordinator = SettingsCoordinator::make(slot, SettingsSection::cloudCopies, quietUseCases(), hands.workspace());
    EXPECT_EQ(coordinator->store().state().section, SettingsSection::cloudCopies);
    // Active from its making: not started yet, a command still lands.
    coordinator->show(SettingsSection::permissions);
    EXPECT_EQ(coordinator->store().state().section, SettingsSection::permissions);
    // Going back to cloudCopies matters for the end of the test: the show(permissions) sent after
    // finish() would be visible as a change of section if it still landed.
    coordinator->show(SettingsSection::cloudCopies);
    EXPECT_EQ(coordinator->store().state().section, SettingsSection::cloudCopies);
    coordinator->start();
    EXPECT_FALSE(slot->isEmpty());

    coordinator->finish(false);
    EXPECT_TRUE(slot->isEmpty());
    // Finishing reaches both sections, not only the one currently selected.
    EXPECT_TRUE(coordinator->store().state().cloudCopies.isFinished);
    EXPECT_TRUE(coordinator->store().state().permissions.isFinished);
    coordinator->show(SettingsSection::permissions);
    EXPECT_EQ(coordinator->store().state().section, SettingsSection::cloudCopies);
}

TEST(SettingsCoordinator, OutputsReachTheDesktopsHandsUntilTheCoordinatorFinishes)
{
    HandsRig hands;
    auto slot = std::make_shared<CoordinatorsKit::PresentationSlot>("settings");
    auto coordinator = SettingsCoordinator::make(slot, SettingsSection::cloudCopies, quietUseCases(), hands.workspace());
    // Sent before start(), so outputs, like commands, work from the coordinator's making. A
    // selecting place becomes a reveal and an opening place becomes an open, while each settings
    // pane becomes its anchor text.
    coordinator->handle(SettingsSceneOutput::finder(FinderPlace::selecting("/c/Vantrel")));
    coordinator->handle(SettingsSceneOutput::finder(FinderPlace::opening("/c")));
    coordinator->handle(SettingsSceneOutput::systemSettings(SystemSettingsPane::iCloud));
    coordinator->handle(SettingsSceneOutput::systemSettings(SystemSettingsPane::camera));
    EXPECT_EQ(hands.calls, (std::vector<std::string>{"reveal /c/Vantrel", "open /c", "settings Cloud", "settings Privacy_Camera"}));

    // Through the store's own delegate, as a section sends it: the storage button.
    coordinator->start();
    // Without this the wait below would be met at once by the four calls recorded above.
    hands.calls.clear();
    coordinator->store().send(CloudCopiesReducer::Action(CloudCopiesReducer::View{CloudCopiesReducer::StorageTapped{}}));
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !hands.calls.empty(); }));
    EXPECT_EQ(hands.calls, std::vector<std::string>{"settings Cloud"});

    coordinator->finish(false);
    // Starts the list empty again, so that any entry at the end can only come from the two actions
    // sent after finish().
    hands.calls.clear();
    coordinator->store().send(CloudCopiesReducer::Action(CloudCopiesReducer::View{CloudCopiesReducer::StorageTapped{}}));
    coordinator->store().send(PermissionsReducer::Action(PermissionsReducer::View{PermissionsReducer::SystemSettingsTapped{}}));
    // The effects run on the GUI thread's next turns and reach a relay whose coordinator is no longer active.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_TRUE(hands.calls.empty());
}

TEST(Locale_SettingsNotices, EachFindingReadsInTheCloudFoldersWords)
{
    struct Case {
        NoRoomNotice notice;
        std::string text;
    };
    // The optional number is the room left in bytes. No number reads as "full", while 0 reads as
    // "0 bytes left", so the two must not be merged. Sizes use decimal units: 1,234,567,890 gives
    // 1.2 GB, where binary units would give 1.1. A single name is quoted; three are given as a
    // count.
    const std::vector<Case> cases = {
        {{{"talk.mp4"}, std::nullopt},
         "No copy of talk.mp4 was made in the cloud folder: the cloud folder is full, and it needs more. It is copied "
         "by itself once there is room."},
        {{{"a.mov", "b.mov", "c.png"}, 1'234'567'890},
         "3 videos have no copy in the cloud folder: the cloud folder has 1.2 GB left, and they need more. They are "
         "copied by themselves once there is room."},
        {{{"talk.mp4"}, 0},
         "No copy of talk.mp4 was made in the cloud folder: the cloud folder has 0 bytes left, and it needs more. It is "
         "copied by itself once there is room."},
    };
    for (const auto& c : cases) EXPECT_EQ(SettingsModule::noticeText(c.notice), c.text);
}

TEST(SettingsModule, MissingPermissionDropsRepeatsAndEachStatusReaderStartsFromTheKeepersStanding)
{
    auto keeper = std::make_shared<FakeCopiesRepository>();
    auto permissions = std::make_shared<FakePermissionsSource>();
    SettingsModule module(SettingsUseCases::live(keeper, permissions), keeper, {});
    auto missing = run(module.getStreamMissingPermissionUseCase()());
    // Asking for the stream has already opened the source's feed, before anything is read from it;
    // feeds[0] is used below on that basis.
    ASSERT_EQ(permissions->feeds.size(), 1u);
    std::vector<bool> seen;
    // The task refers to seen and missing by reference, so it has to end before they go out of
    // scope. That is why the feed is finished and the task awaited further down.
    auto reader = AsyncKit::spawn(AsyncKit::mainExecutor(), [&seen, &missing]() -> AsyncKit::Task<> {
        while (auto value = co_await missing.next()) seen.push_back(*value);
    });
    // Each pair is the permission fed in and how many values must have been read by then. The
    // stream carries the opposite of allowed: false, false gives one true, then true, true gives
    // one false, and the last false gives true again.
    const std::vector<std::pair<bool, std::size_t>> steps = {{false, 1}, {false, 1}, {true, 2}, {true, 2}, {false, 3}};
    for (const auto& [allowed, readSoFar] : steps) {
        SettingsFeatureInterface::SettingsPermissions read;
        read.isScreenRecordingAllowed = allowed;
        read.canRecordMicrophone = true;
        permissions->feeds[0].yield(read);
        // For a repeat the count is already reached and the wait returns at once; it is the
        // comparison of the whole list below that shows repeats were dropped.
        ASSERT_TRUE(TestSupport::waitUntil([&] { return seen.size() >= readSoFar; }));
    }
    // Ending the feed makes next() return nothing, which ends the reader's loop.
    permissions->feeds[0].finish();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return reader.isFinished(); }));
    EXPECT_EQ(seen, (std::vector<bool>{true, false, true}));

    keeper->current.isOn = true;
    auto first = run(module.getStreamCloudCopiesStatusUseCase()());
    // Changed after the first reader was opened, so only the second starts with 7; the first keeps
    // the standing it was opened with.
    keeper->current.roomLeft = 7;
    auto second = run(module.getStreamCloudCopiesStatusUseCase()());
    // Each status stream opened its own reader on the keeper, so readers[0] feeds first and
    // readers[1] feeds second.
    EXPECT_EQ(keeper->readers.size(), 2u);
    auto firstStatus = run(SettingsTests::nextOf(first));
    auto secondStatus = run(SettingsTests::nextOf(second));
    ASSERT_TRUE(firstStatus && secondStatus);
    EXPECT_TRUE(firstStatus->isOn);
    EXPECT_EQ(firstStatus->roomLeft, std::nullopt);
    EXPECT_EQ(secondStatus->roomLeft, std::optional<std::int64_t>(7));
    // An equal standing again is dropped; a changed one passes.
    CloudCopies same;
    same.isOn = true;
    keeper->readers[0].yield(same);
    CloudCopies changed;
    changed.isOn = false;
    keeper->readers[0].yield(changed);
    auto next = run(SettingsTests::nextOf(first));
    ASSERT_TRUE(next);
    EXPECT_FALSE(next->isOn);
}

TEST(SettingsModule, TheNoticeShownFollowsWhoHasNoRoomAndGoesOnceNobodyWaits)
{
    auto keeper = std::make_shared<FakeCopiesRepository>();
    keeper->current.isOn = true;
    std::vector<std::string> said;
    const auto show = [&said](std::string text) { said.push_back("show " + text); };
    // Receives the text now on show, its replacement or nothing if it is to be withdrawn, and
    // whether the replacement may be shown anew.
    const auto revise = [&said](std::string was, std::optional<std::string> now, bool orAnew) {
        // The list has no lock and the test reads it while waiting, so the closures must run on
        // the main thread.
        EXPECT_TRUE(AsyncKit::isMainThread());
        said.push_back("revise " + was + " -> " + now.value_or("none") + (orAnew ? " or anew" : ""));
    };
    SettingsModule module(SettingsUseCases::live(keeper, std::make_shared<FakePermissionsSource>()), keeper, show, revise);
    // Both readers must exist before the test indexes them: one carries standings, the other
    // notices.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return keeper->readers.size() == 1 && keeper->noticeReaders.size() == 1; }));
    const auto standing = [&](std::vector<std::string> names, bool on = true) {
        CloudCopies value;
        value.isOn = on;
        // The size has to be taken before the names are moved out on the next line; the other way
        // round the count could be 0.
        value.counts.noRoom = std::int64_t(names.size());
        value.withoutRoom = std::move(names);
        keeper->readers[0].yield(value);
    };
    // Expected texts come from noticeText itself, so this test checks which names are told and
    // when; the exact wording is checked by the notices test above.
    const auto text = [](std::vector<std::string> names) { return SettingsModule::noticeText(NoRoomNotice{std::move(names), std::nullopt}); };
    // Counts all calls so far, not only new ones, so each step's number is one more than the last.
    const auto step = [&](std::size_t count) { return TestSupport::waitUntil([&] { return said.size() == count; }); };

    // Nothing is shown before the keeper tells a notice, however many wait.
    standing({"a", "b"});
    QCoreApplication::processEvents();
    keeper->noticeReaders[0].yield(NoRoomNotice{{"a", "b"}, std::nullopt});
    ASSERT_TRUE(step(1));
    EXPECT_EQ(said[0], "show " + text({"a", "b"}));
    // A third without room rewords it; told later, it takes the place of the one shown with every name.
    standing({"a", "b", "c"});
    ASSERT_TRUE(step(2));
    EXPECT_EQ(said[1], "revise " + text({"a", "b"}) + " -> " + text({"a", "b", "c"}));
    // The notice names only c, yet the text must list a, b and c, because the names come from the
    // latest standing. It also carries "or anew", which the revisions caused by a standing alone
    // do not.
    keeper->noticeReaders[0].yield(NoRoomNotice{{"c"}, std::nullopt});
    ASSERT_TRUE(step(3));
    EXPECT_EQ(said[2], "revise " + text({"a", "b", "c"}) + " -> " + text({"a", "b", "c"}) + " or anew");
    // Two copied: the one left is named.
    standing({"b"});
    ASSERT_TRUE(step(4));
    EXPECT_EQ(said[3], "revise " + text({"a", "b", "c"}) + " -> " + text({"b"}));
    // Every copy made: withdrawn, and a later standing brings nothing back by itself.
    standing({});
    ASSERT_TRUE(step(5));
    EXPECT_EQ(said[4], "revise " + text({"b"}) + " -> none");
    // With nothing on show there is no text to revise, so a standing that has d waiting adds no
    // call and the count stays at 5.
    standing({"d"});
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(said.size(), 5u);
    // A new finding is shown anew; copies switched off withdraw it (nothing is copied by itself then).
    keeper->noticeReaders[0].yield(NoRoomNotice{{"d"}, std::nullopt});
    ASSERT_TRUE(step(6));
    EXPECT_EQ(said[5], "show " + text({"d"}));
    // The name d is still waiting here; it is the switch going off that withdraws the text.
    standing({"d"}, false);
    ASSERT_TRUE(step(7));
    EXPECT_EQ(said[6], "revise " + text({"d"}) + " -> none");
}

TEST(SettingsModule, TendingRunsTheKeeperShowsItsNoticesAndEndsWithTheModule)
{
    auto keeper = std::make_shared<FakeCopiesRepository>();
    std::vector<std::string> shown;
    // Held by pointer so the test can destroy the module midway. No revise closure is passed, and
    // the second notice below still arrives through show.
    auto module = std::make_unique<SettingsModule>(SettingsUseCases::live(keeper, std::make_shared<FakePermissionsSource>()), keeper,
                                                   [&shown](std::string text) {
                                                       EXPECT_TRUE(AsyncKit::isMainThread());
                                                       shown.push_back(std::move(text));
                                                   });
    // Making the module is enough to start the keeper's run and to open a notice reader.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return keeper->runs == 1 && keeper->noticeReaders.size() == 1; }));
    keeper->noticeReaders[0].yield(NoRoomNotice{{"talk.mp4"}, std::nullopt});
    ASSERT_TRUE(TestSupport::waitUntil([&] { return shown.size() == 1; }));
    EXPECT_EQ(shown[0], SettingsModule::noticeText(NoRoomNotice{{"talk.mp4"}, std::nullopt}));

    // The keeper's run ends (the library's changes ended): the notices go on.
    keeper->runGate.yield(1);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return keeper->runsEnded == 1; }));
    keeper->noticeReaders[0].yield(NoRoomNotice{{"a", "b"}, 0});
    ASSERT_TRUE(TestSupport::waitUntil([&] { return shown.size() == 2; }));
    EXPECT_FALSE(module->tending().isFinished());

    // Released: the tending ends and a later finding is shown nowhere.
    auto tending = module->tending();
    module.reset();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return tending.isFinished(); }));
    // The result shows that the reading side is gone, so the notice is turned away at the stream
    // and not just ignored later.
    EXPECT_EQ(keeper->noticeReaders[0].yield(NoRoomNotice{{"late"}, std::nullopt}), AsyncKit::YieldResult::terminated);
    QCoreApplication::processEvents();
    EXPECT_EQ(shown.size(), 2u);
}
