/*
 * Drives PermissionsReducer through a test store whose use cases are replaced by a rig that
 * records each call. The test decides when a standing arrives, by yielding into a feed, and when a
 * request ends, by opening its gate. Effects run on their own time, so a test waits until the rig
 * has recorded a call before it touches that feed or request. An action sent or received without a
 * closure is expected to leave the state unchanged. The stream of standings ends with the scene,
 * while permission requests outlive it.
 */
#include "SettingsTestSupport.h"

#include <SettingsFeature/Domain/UseCase/RelaunchAppUseCase.h>
#include <SettingsFeature/Domain/UseCase/RequestPermissionUseCase.h>
#include <SettingsFeature/Domain/UseCase/StreamPermissionsUseCase.h>
#include <SettingsFeature/UI/Permissions/PermissionsReducer.h>
#include <SettingsFeature/UI/SceneOutput/SettingsSceneDelegate.h>

#include <StoreKit/TestStore.h>

#include <gtest/gtest.h>

using namespace SettingsFeature;
using AsyncKit::AsyncStream;
using AsyncKit::Task;
using R = PermissionsReducer;

namespace {

// What the permissions section reaches, recorded; requests wait on a gate the test opens.
struct PermissionsRig {
    // One call of the request use case. It is shared between the test and the running coroutine,
    // which fills in how it ended.
    struct Request {
        PermissionKind kind;
        // The test's end of the gate. Any value opens it; the number itself is ignored.
        AsyncStream<int>::Continuation gate;
        // Empty while pending, false when the gate was opened, true when the wait ended without a
        // value.
        std::optional<bool> cancelled; // set when the request ended
    };
    // One entry for each subscription, so its size tells how often the reducer subscribed.
    std::vector<AsyncStream<PermissionsStanding>::Continuation> feeds;
    std::vector<std::shared_ptr<Request>> requests;
    std::vector<SettingsSceneOutput> outputs;
    int relaunches = 0;
    int relaunchesOffMain = 0;

    // The closures keep a pointer to this rig, so it has to outlive the store. The tests declare
    // the rig first, which destroys it last.
    void prepare(StoreKit::DependencyValues& values)
    {
        values.set(StreamPermissionsUseCase{[this] {
            // Unbounded buffering keeps a standing that is yielded before the reducer waits for
            // it.
            auto [stream, feed] = AsyncStream<PermissionsStanding>::makeStream(AsyncKit::BufferingPolicy::unbounded());
            feeds.push_back(feed);
            return std::move(stream);
        }});
        values.set(RequestPermissionUseCase{[this](PermissionKind kind) -> Task<void> {
            auto [gate, opener] = AsyncStream<int>::makeStream(AsyncKit::BufferingPolicy::unbounded());
            // The coroutine holds its own pointer across the wait, so a later request that makes
            // the vector grow cannot move the record away from under it.
            auto request = std::make_shared<Request>(Request{kind, opener, std::nullopt});
            requests.push_back(request);
            // Cancelling the task ends this wait with no value, which is how a replaced request is
            // told from one that was let through.
            auto opened = co_await gate.next();
            request->cancelled = !opened.has_value();
        }});
        values.set(RelaunchAppUseCase{[this] {
            ++relaunches;
            // Counted inside the call, since the thread can only be seen while it runs.
            if (!AsyncKit::isMainThread()) ++relaunchesOffMain;
        }});
        values.set(SettingsSceneDelegate{[this](SettingsSceneOutput output) { outputs.push_back(std::move(output)); }});
    }

    std::function<void(StoreKit::DependencyValues&)> preparing()
    {
        return [this](StoreKit::DependencyValues& values) { prepare(values); };
    }
};

R::Action view(R::View action)
{
    return R::Action(std::move(action));
}

R::Action updated(const PermissionsViewModel& model)
{
    return R::Action(R::Internal{R::PermissionsUpdated{model}});
}

const R::Action onAppear = view(R::OnAppear{});
const R::Action sceneFinished = R::Action(R::Internal{R::SceneFinished{}});

R::Action tapped(PermissionKind kind, PermissionButton button)
{
    return view(R::ButtonTapped{kind, button});
}

// In order: screen allowed, asked before, microphone, camera, bundled.
const PermissionsStanding allowedStanding{true, false, DeviceStanding::allowed, DeviceStanding::allowed, true};
const PermissionsStanding deniedStanding{false, false, DeviceStanding::unasked, DeviceStanding::refused, true};

} // namespace

TEST(PermissionsReducer, OnAppearSubscribesOnceAndNeverAfterTheSceneFinished)
{
    PermissionsRig rig;
    StoreKit::TestStore<R> store(R::State{}, R{}, rig.preparing());
    store.send(onAppear, [](auto& state) { state.isObserving = true; });
    // isObserving is already set, so this one must not open a second stream.
    store.send(onAppear);
    // The subscription is made by an effect, so feeds[0] may not exist yet when send() returns.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !rig.feeds.empty(); }));
    // The expected model comes from the real mapper, so this test checks the path from stream to
    // state and not the mapping itself.
    const auto allowed = PermissionsViewModelMapper{}.map(allowedStanding);
    rig.feeds[0].yield(allowedStanding);
    store.receive(updated(allowed), [&](auto& state) { state.viewModel = allowed; });
    // The same standing again: sent again, nothing changes.
    rig.feeds[0].yield(allowedStanding);
    store.receive(updated(allowed));
    const auto denied = PermissionsViewModelMapper{}.map(deniedStanding);
    rig.feeds[0].yield(deniedStanding);
    store.receive(updated(denied), [&](auto& state) { state.viewModel = denied; });
    store.send(sceneFinished, [](auto& state) {
        state.isObserving = false;
        state.isFinished = true;
    });
    // isObserving is false again by now, so it is isFinished alone that keeps this from
    // subscribing anew.
    store.send(onAppear);
    // Cancelled: what the stream gives now reaches nobody.
    rig.feeds[0].yield(allowedStanding);
    store.finish();
    EXPECT_EQ(rig.feeds.size(), 1u);
}

TEST(PermissionsReducer, ASceneFinishedFirstLeavesOnAppearIgnored)
{
    PermissionsRig rig;
    StoreKit::TestStore<R> store(R::State{}, R{}, rig.preparing());
    // Nothing was being observed, so only isFinished changes, and the second finish below changes
    // nothing.
    store.send(sceneFinished, [](auto& state) { state.isFinished = true; });
    store.send(onAppear);
    store.send(sceneFinished);
    store.finish();
    EXPECT_TRUE(rig.feeds.empty());
}

TEST(PermissionsReducer, WhenTheStreamEndsTheLastModelStaysAndNothingResubscribes)
{
    PermissionsRig rig;
    StoreKit::TestStore<R> store(R::State{}, R{}, rig.preparing());
    store.send(onAppear, [](auto& state) { state.isObserving = true; });
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !rig.feeds.empty(); }));
    const auto denied = PermissionsViewModelMapper{}.map(deniedStanding);
    rig.feeds[0].yield(deniedStanding);
    // The standing yielded before the end is still delivered; ending the stream drops nothing that
    // is buffered.
    rig.feeds[0].finish();
    store.receive(updated(denied), [&](auto& state) { state.viewModel = denied; });
    // The end of the stream does not reset isObserving, which is why a further onAppear is
    // ignored.
    store.send(onAppear);
    store.finish();
    EXPECT_EQ(rig.feeds.size(), 1u);
}

TEST(PermissionsReducer, AllowAgainForOneKindReplacesItsRequestAndOtherKindsRunOn)
{
    PermissionsRig rig;
    StoreKit::TestStore<R> store(R::State{}, R{}, rig.preparing());
    store.send(tapped(PermissionKind::microphone, PermissionButton::allow));
    store.send(tapped(PermissionKind::camera, PermissionButton::allow));
    ASSERT_TRUE(TestSupport::waitUntil([&] { return rig.requests.size() == 2; }));
    store.send(tapped(PermissionKind::microphone, PermissionButton::allow));
    // The optional is tested for having a value, which means that the request has ended. Whether
    // it was cancelled or let through is checked below.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return rig.requests.size() == 3 && rig.requests[0]->cancelled; }));
    EXPECT_EQ(rig.requests[0]->kind, PermissionKind::microphone);
    EXPECT_EQ(rig.requests[0]->cancelled, std::optional(true));
    EXPECT_EQ(rig.requests[1]->kind, PermissionKind::camera);
    // Still pending: replacement works per kind, so the second microphone request leaves the
    // camera's alone.
    EXPECT_EQ(rig.requests[1]->cancelled, std::nullopt);
    EXPECT_EQ(rig.requests[2]->kind, PermissionKind::microphone);

    // The scene ends with requests pending: they run to their ends.
    store.send(sceneFinished, [](auto& state) { state.isFinished = true; });
    // Opening the gates after the scene has finished shows that the requests were still waiting;
    // had the scene cancelled them, both would read true.
    rig.requests[1]->gate.yield(1);
    rig.requests[2]->gate.yield(1);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return rig.requests[1]->cancelled && rig.requests[2]->cancelled; }));
    EXPECT_EQ(rig.requests[1]->cancelled, std::optional(false));
    EXPECT_EQ(rig.requests[2]->cancelled, std::optional(false));
    store.finish();
}

TEST(PermissionsReducer, SettingsButtonsOpenTheirOwnPanesAndRelaunchRunsOnTheGuiThread)
{
    PermissionsRig rig;
    StoreKit::TestStore<R> store(R::State{}, R{}, rig.preparing());
    store.send(tapped(PermissionKind::camera, PermissionButton::openSystemSettings));
    store.send(tapped(PermissionKind::microphone, PermissionButton::openSystemSettings));
    store.send(tapped(PermissionKind::screenRecording, PermissionButton::openSystemSettings));
    // The general button carries no kind and opens the screen recording pane, so the last two
    // outputs are equal.
    store.send(view(R::SystemSettingsTapped{}));
    ASSERT_TRUE(TestSupport::waitUntil([&] { return rig.outputs.size() == 4; }));
    EXPECT_EQ(rig.outputs, (std::vector<SettingsSceneOutput>{
                               SettingsSceneOutput::systemSettings(SystemSettingsPane::camera),
                               SettingsSceneOutput::systemSettings(SystemSettingsPane::microphone),
                               SettingsSceneOutput::systemSettings(SystemSettingsPane::screenRecording),
                               SettingsSceneOutput::systemSettings(SystemSettingsPane::screenRecording),
                           }));
    // The kind makes no difference to a relaunch: both taps reach the same use case and each
    // raises the count by one.
    store.send(tapped(PermissionKind::camera, PermissionButton::relaunch));
    ASSERT_TRUE(TestSupport::waitUntil([&] { return rig.relaunches == 1; }));
    store.send(tapped(PermissionKind::screenRecording, PermissionButton::relaunch));
    ASSERT_TRUE(TestSupport::waitUntil([&] { return rig.relaunches == 2; }));
    EXPECT_EQ(rig.relaunchesOffMain, 0);
    store.finish();
    EXPECT_EQ(rig.relaunches, 2);
    // Opening settings and relaunching must never ask for a permission.
    EXPECT_TRUE(rig.requests.empty());
}
