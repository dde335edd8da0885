/*
 * Drives the settings window's reducer through a TestStore, with the cloud and permissions streams
 * replaced by counted ones that the test rig hands out. The tests send appear, switch and end
 * actions, and name the exact state change expected for each; an action sent without a closure is
 * expected to change nothing. The window's end comes back as two received actions, one for each
 * section, which must be taken in order. The use cases write into the rig, so it has to outlive
 * the store.
 */
#include "SettingsTestSupport.h"

#include <SettingsFeature/Domain/UseCase/MeasureCloudRoomUseCase.h>
#include <SettingsFeature/Domain/UseCase/StreamCloudCopiesUseCase.h>
#include <SettingsFeature/Domain/UseCase/StreamPermissionsUseCase.h>
#include <SettingsFeature/UI/Window/SettingsReducer.h>

#include <StoreKit/TestStore.h>

#include <gtest/gtest.h>

using namespace SettingsFeature;
using SettingsFeatureInterface::SettingsSection;
using AsyncKit::AsyncStream;
using SR = SettingsReducer;

namespace {

// Streams that stay open, counted.
struct WindowRig {
    // The three counters rise when a use case's body runs, so they count subscriptions and
    // measurements, not the elements that pass.
    int copyReaders = 0;
    int permissionReaders = 0;
    int measures = 0;
    // Nothing in these tests yields to or finishes the kept feeds, so a section that stops
    // observing does so because of an action and not because its stream ran out.
    std::vector<AsyncStream<CloudCopies>::Continuation> copyFeeds;
    std::vector<AsyncStream<PermissionsStanding>::Continuation> permissionFeeds;

    // The closure and the use cases it sets all hold a pointer to this rig. Declare the rig before
    // the store, so that it is destroyed after it, and do not move it in between.
    std::function<void(StoreKit::DependencyValues&)> preparing()
    {
        return [this](StoreKit::DependencyValues& values) {
            values.set(StreamCloudCopiesUseCase{[this]() -> AsyncKit::Task<AsyncStream<CloudCopies>> {
                ++copyReaders;
                auto [stream, feed] = AsyncStream<CloudCopies>::makeStream(AsyncKit::BufferingPolicy::unbounded());
                copyFeeds.push_back(feed);
                // A structured binding is not moved implicitly on return, so without std::move
                // this would ask for a copy of the stream.
                co_return std::move(stream);
            }});
            values.set(MeasureCloudRoomUseCase{[this]() -> AsyncKit::Task<void> {
                ++measures;
                co_return;
            }});
            values.set(StreamPermissionsUseCase{[this] {
                ++permissionReaders;
                auto [stream, feed] = AsyncStream<PermissionsStanding>::makeStream(AsyncKit::BufferingPolicy::unbounded());
                permissionFeeds.push_back(feed);
                return std::move(stream);
            }});
        };
    }
};

SR::State startingAt(SettingsSection section)
{
    SR::State state;
    state.section = section;
    return state;
}

// A section's action is wrapped twice: its own view or internal case, then the window's action.
// These constants are both sent and compared by value with what the store receives.
const SR::Action cloudAppeared = SR::Action(CloudCopiesReducer::Action(CloudCopiesReducer::View{CloudCopiesReducer::OnAppear{}}));
const SR::Action permissionsAppeared = SR::Action(PermissionsReducer::Action(PermissionsReducer::View{PermissionsReducer::OnAppear{}}));
const SR::Action cloudFinished = SR::Action(CloudCopiesReducer::Action(CloudCopiesReducer::Internal{CloudCopiesReducer::SceneFinished{}}));
const SR::Action permissionsFinished =
    SR::Action(PermissionsReducer::Action(PermissionsReducer::Internal{PermissionsReducer::SceneFinished{}}));
const SR::Action windowFinished = SR::Action(SR::Internal{SR::SceneFinished{}});

} // namespace

// Runs from both starting sections, so each one is left by a command and returned to by a choice.
TEST(SettingsReducer, SectionsSwitchByChoiceOrCommandAndASameSectionTapChangesNothing)
{
    for (auto start : {SettingsSection::cloudCopies, SettingsSection::permissions}) {
        WindowRig rig;
        StoreKit::TestStore<SR> store(startingAt(start), SR{}, rig.preparing());
        EXPECT_EQ(store.state().section, start);
        store.send(SR::View{SR::SectionChosen{start}});
        const auto other = start == SettingsSection::cloudCopies ? SettingsSection::permissions : SettingsSection::cloudCopies;
        store.send(SR::Internal{SR::SectionCommanded{other}}, [&](auto& state) { state.section = other; });
        store.send(SR::View{SR::SectionChosen{start}}, [&](auto& state) { state.section = start; });
        // A section's own action never moves the section.
        store.send(cloudAppeared, [](auto& state) { state.cloudCopies.isObserving = true; });
        store.send(windowFinished);
        store.receive(cloudFinished, [](auto& state) {
            state.cloudCopies.isObserving = false;
            state.cloudCopies.isFinished = true;
        });
        // Permissions never appeared in this test, so isObserving was false already and only
        // isFinished changes. The copies above did appear and lose both.
        store.receive(permissionsFinished, [](auto& state) { state.permissions.isFinished = true; });
        // Still switches after the end: the window's own state has no end.
        store.send(SR::View{SR::SectionChosen{other}}, [&](auto& state) { state.section = other; });
        store.finish();
    }
}

TEST(SettingsReducer, BackAndForthSubscribesEachSectionOnceAndTheEndReachesTheCopiesFirstTwice)
{
    WindowRig rig;
    StoreKit::TestStore<SR> store(startingAt(SettingsSection::cloudCopies), SR{}, rig.preparing());
    store.send(cloudAppeared, [](auto& state) { state.cloudCopies.isObserving = true; });
    store.send(SR::View{SR::SectionChosen{SettingsSection::permissions}}, [](auto& state) { state.section = SettingsSection::permissions; });
    store.send(permissionsAppeared, [](auto& state) { state.permissions.isObserving = true; });
    store.send(SR::View{SR::SectionChosen{SettingsSection::cloudCopies}}, [](auto& state) { state.section = SettingsSection::cloudCopies; });
    // The section is already observing, so a second appearance changes no state and must open no
    // second reader.
    store.send(cloudAppeared);
    store.send(SR::View{SR::SectionChosen{SettingsSection::permissions}}, [](auto& state) { state.section = SettingsSection::permissions; });
    store.send(permissionsAppeared);
    // The readers start asynchronously. Ending the window before they have run could leave a
    // counter at 0, so the test waits for all three first.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return rig.copyReaders == 1 && rig.permissionReaders == 1 && rig.measures == 1; }));

    store.send(windowFinished);
    store.receive(cloudFinished, [](auto& state) {
        state.cloudCopies.isObserving = false;
        state.cloudCopies.isFinished = true;
    });
    store.receive(permissionsFinished, [](auto& state) {
        state.permissions.isObserving = false;
        state.permissions.isFinished = true;
    });
    // A second end is still passed on to both sections, but they have already finished, so neither
    // received action changes anything.
    store.send(windowFinished);
    store.receive(cloudFinished);
    store.receive(permissionsFinished);
    // Appearing after the end must not subscribe again. The counters are read after finish(), so a
    // late reader would show up as 2.
    store.send(cloudAppeared);
    store.send(permissionsAppeared);
    store.finish();
    EXPECT_EQ(rig.copyReaders, 1);
    EXPECT_EQ(rig.permissionReaders, 1);
    EXPECT_EQ(rig.measures, 1);
}

TEST(SettingsReducer, ActionsCompareByCaseAndPayload)
{
    EXPECT_EQ(windowFinished, windowFinished);
    // The first pair has the same section in different cases, the second the same case with
    // different sections, and the last a window's end against a section's end.
    EXPECT_NE(SR::Action(SR::Internal{SR::SectionCommanded{SettingsSection::permissions}}),
              SR::Action(SR::View{SR::SectionChosen{SettingsSection::permissions}}));
    EXPECT_NE(SR::Action(SR::View{SR::SectionChosen{SettingsSection::permissions}}),
              SR::Action(SR::View{SR::SectionChosen{SettingsSection::cloudCopies}}));
    EXPECT_NE(windowFinished, cloudFinished);
}
