/*
 * Drives ChoicesReducer through a TestStore, where each step names an action and the state change
 * it should cause; a step without an update expects no change. What the effects did outside the
 * state is read from RecordingFakes: choices written, permissions requested, settings opened. An
 * appearance reads the kept choices and starts following the permissions, a user's choice changes
 * the state and queues a write, and a finished scene ends the observing but not the writes under
 * way. The options view model is derived from the other fields, so expected states rebuild it with
 * refresh.
 */
#include "RecordingFakes.h"

#include <RecordingFeature/UI/Choices/ChoicesReducer.h>

#include <StoreKit/TestStore.h>

#include <gtest/gtest.h>

using namespace RecordingFeature;
using namespace RecordingTests;
using StoreKit::TestStore;
using Choices = ChoicesReducer;

namespace {

// Returning the nested View converts it to the outer Action, so a test can pass a bare view action
// without spelling out the wrapping.
Choices::Action view(Choices::View action)
{
    return action;
}

Choices::Action internal(Choices::Internal action)
{
    return action;
}

// Rebuilds the options from eight fields of the state as they stand at the call. In an update it
// therefore has to come after the assignments: called before fps = 30, it would leave the options
// showing the old rate and the comparison would fail.
void refresh(Choices::State& state)
{
    state.options = OptionsViewModelMapper{}.map({state.sound, state.canRecordMicrophone, state.cameraID,
                                                  state.cameras, state.countdown, state.fps, state.permissions,
                                                  state.isCameraOnly});
}

// Varies just the microphone and camera standings; the other two inputs of the mapper stay true.
PermissionsViewModel permissions(DeviceStanding microphone, DeviceStanding camera)
{
    return PermissionsViewModelMapper(true).map({true, true, microphone, camera});
}

const CameraViewModel desk{"cam-1", "Desk Camera", "External"};

struct ChoicesReducerTest : testing::Test {
    RecordingFakes fakes;

    // The closure holds the fixture by pointer. That works because a store is a local of the test
    // body and is gone before the fixture and its fakes are.
    std::function<void(StoreKit::DependencyValues&)> prepared()
    {
        return [this](StoreKit::DependencyValues& values) { fakes.inject(values); };
    }
};

} // namespace

TEST_F(ChoicesReducerTest, AppearingLoadsTheKeptChoicesOnceAndFollowsThePermissions)
{
    // Frame rate, countdown and sound differ from the starting 60, 3 and none, so a field the load
    // forgot to copy would show up as a mismatch.
    fakes.captureChoices = {30, 0, SoundChoice::both, "cam-1", true};
    TestStore<Choices> store(Choices::State{}, Choices(true), prepared());
    // The flag is set at once, before the kept choices have arrived.
    store.send(view(Choices::OnAppear{}), [](auto& state) { state.isObserving = true; });
    store.receive(internal(Choices::ChoicesLoaded{30, 0, SoundChoice::both, "cam-1", true}), [](auto& state) {
        state.fps = 30;
        state.countdown = 0;
        state.sound = SoundChoice::both;
        state.cameraID = "cam-1";
        state.canRecordMicrophone = true;
        state.hasLoaded = true;
        refresh(state);
    });
    store.receive(Choices::Delegate{Choices::DidLoad{}});
    // A second appearance while observing changes nothing and loads nothing again; the stream
    // count of 1 checked at the end covers it.
    store.send(view(Choices::OnAppear{}));

    // The welcome page follows the screen's permission, with the texts of a program with its own permissions.
    fakes.permissions.yield({false, false, DeviceStanding::refused, DeviceStanding::allowed});
    // The stream yields raw standings, but the action carries the mapped view model. The expected
    // value is built with the same true that the reducer got, so that the texts match.
    const auto refused = PermissionsViewModelMapper(true).map({false, false, DeviceStanding::refused, DeviceStanding::allowed});
    store.receive(internal(Choices::PermissionsUpdated{refused}), [&](auto& state) {
        state.permissions = refused;
        refresh(state);
    });
    EXPECT_TRUE(store.state().options.sound.refusal);
    // The same standing again rebuilds the options to what they were.
    fakes.permissions.yield({false, false, DeviceStanding::refused, DeviceStanding::allowed});
    store.receive(internal(Choices::PermissionsUpdated{refused}));

    // Finishing puts isObserving back to false, yet the appearance that follows must not begin
    // again: the state stays as it is and the number of permission streams made stays 1.
    store.send(internal(Choices::SceneFinished{}), [](auto& state) {
        state.isObserving = false;
        state.isFinished = true;
    });
    store.send(view(Choices::OnAppear{}));
    EXPECT_EQ(fakes.permissions.made, 1);
    EXPECT_TRUE(fakes.keptChoices.empty());
}

TEST_F(ChoicesReducerTest, ChoosingWhatIsChosenKeepsAndAsksNothing)
{
    Choices::State initial;
    initial.cameraID = "cam-1";
    // Both standings are unasked, so choosing cam-1 would send a camera request if the reducer did
    // not first see that it is chosen already. Sound none, countdown 3 and 60 fps are the starting
    // values and need no setting here.
    initial.permissions = permissions(DeviceStanding::unasked, DeviceStanding::unasked);
    TestStore<Choices> store(initial, Choices(true), prepared());
    store.send(view(Choices::SoundChosen{SoundChoice::none}));
    store.send(view(Choices::CameraChosen{"cam-1"}));
    store.send(view(Choices::CountdownChosen{3}));
    store.send(view(Choices::FpsChosen{60}));
    // Advancing by 0 lets queued effects run without time passing. Without it the two empty lists
    // could merely mean that nothing had run yet.
    store.clock().advance(0);
    EXPECT_TRUE(fakes.keptChoices.empty());
    EXPECT_TRUE(fakes.requested.empty());
}

TEST_F(ChoicesReducerTest, AMicrophoneSoundAsksForTheMicrophoneOnlyWhileItWasNeverAsked)
{
    // A request needs four things together: a sound with the microphone in it, a recordable
    // microphone, standings that are known, and a microphone standing of unasked. The rows with
    // false each break one of them.
    struct Case {
        const char* name;
        SoundChoice sound;
        bool canRecordMicrophone;
        std::optional<PermissionsViewModel> permissions;
        bool asks;
    };
    const auto unasked = permissions(DeviceStanding::unasked, DeviceStanding::allowed);
    const std::vector<Case> cases = {
        {"both, unasked", SoundChoice::both, true, unasked, true},
        {"microphone, unasked", SoundChoice::microphone, true, unasked, true},
        {"both, standings not known yet", SoundChoice::both, true, std::nullopt, false},
        {"both, the microphone not recordable", SoundChoice::both, false, unasked, false},
        {"both, refused", SoundChoice::both, true, permissions(DeviceStanding::refused, DeviceStanding::allowed), false},
        {"both, allowed", SoundChoice::both, true, permissions(DeviceStanding::allowed, DeviceStanding::allowed), false},
        {"computer, unasked", SoundChoice::computer, true, unasked, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Fresh fakes per row keep the writes and requests of one case out of the next. They are
        // declared before the store that uses them, so they outlive it.
        RecordingFakes caseFakes;
        Choices::State initial;
        initial.canRecordMicrophone = c.canRecordMicrophone;
        initial.permissions = c.permissions;
        refresh(initial);
        TestStore<Choices> store(initial, Choices(true),
                                 [&](StoreKit::DependencyValues& values) { caseFakes.inject(values); });
        store.send(view(Choices::SoundChosen{c.sound}), [&](auto& state) {
            state.sound = c.sound;
            refresh(state);
        });
        store.clock().advance(0);
        // The choice is written in each row, also where the microphone is refused or cannot be
        // recorded: asking and keeping do not depend on each other.
        EXPECT_EQ(caseFakes.keptChoices, std::vector<CaptureChoice>{CaptureChoice::sound(c.sound)});
        EXPECT_EQ(caseFakes.requested, c.asks ? std::vector<PermissionKind>{PermissionKind::microphone}
                                              : std::vector<PermissionKind>{});
    }
}

TEST_F(ChoicesReducerTest, ACameraAsksOnlyWhileNeverAskedAndNoCameraIsKeptAsNone)
{
    Choices::State initial;
    // The camera starts out refused, so picking cam-1 is kept without a request. Once the standing
    // becomes unasked, the same step with cam-2 does ask, which gives three writes but one
    // request.
    initial.permissions = permissions(DeviceStanding::allowed, DeviceStanding::refused);
    TestStore<Choices> store(initial, Choices(true), prepared());
    store.send(view(Choices::CameraChosen{"cam-1"}), [](auto& state) {
        state.cameraID = "cam-1";
        refresh(state);
    });
    store.send(view(Choices::CameraChosen{std::nullopt}), [](auto& state) {
        state.cameraID.reset();
        refresh(state);
    });
    // Sent by hand because this test never appears, so no permission stream is there to deliver
    // it.
    store.send(internal(Choices::PermissionsUpdated{permissions(DeviceStanding::allowed, DeviceStanding::unasked)}),
               [](auto& state) {
                   state.permissions = permissions(DeviceStanding::allowed, DeviceStanding::unasked);
                   refresh(state);
               });
    store.send(view(Choices::CameraChosen{"cam-2"}), [](auto& state) {
        state.cameraID = "cam-2";
        refresh(state);
    });
    store.clock().advance(0);
    EXPECT_EQ(fakes.keptChoices, (std::vector<CaptureChoice>{CaptureChoice::camera("cam-1"),
                                                             CaptureChoice::camera(std::nullopt),
                                                             CaptureChoice::camera("cam-2")}));
    EXPECT_EQ(fakes.requested, std::vector<PermissionKind>{PermissionKind::camera});

    // The buttons ask or open settings whatever the standing.
    store.send(view(Choices::AllowTapped{PermissionKind::screenRecording}));
    store.send(view(Choices::OpenSettingsTapped{PermissionKind::microphone}));
    store.clock().advance(0);
    // The screen and the microphone are both allowed in this state, and still both taps go
    // through. The screen request lands behind the earlier camera request.
    EXPECT_EQ(fakes.requested, (std::vector<PermissionKind>{PermissionKind::camera, PermissionKind::screenRecording}));
    EXPECT_EQ(fakes.settingsOpened, std::vector<PermissionKind>{PermissionKind::microphone});
}

TEST_F(ChoicesReducerTest, KeptChoicesArrivingAfterAChangeOverwriteIt)
{
    // Holds back the read of the kept choices, so that the user's 30 fps reaches the state before
    // the load does.
    fakes.holdCaptureChoices = true;
    TestStore<Choices> store(Choices::State{}, Choices(true), prepared());
    store.send(view(Choices::OnAppear{}), [](auto& state) { state.isObserving = true; });
    store.send(view(Choices::FpsChosen{30}), [](auto& state) {
        state.fps = 30;
        refresh(state);
    });
    fakes.captureChoicesGate.open(0);
    // The load assigns its values without regard to what was chosen meanwhile: fps goes from 30
    // back to 60. Countdown 3 and sound none equal the state already and are not in the update.
    // The write of 30 has still gone out, as the list below shows.
    store.receive(internal(Choices::ChoicesLoaded{60, 3, SoundChoice::none, std::nullopt, true}), [](auto& state) {
        state.fps = 60;
        state.canRecordMicrophone = true;
        state.hasLoaded = true;
        refresh(state);
    });
    store.receive(Choices::Delegate{Choices::DidLoad{}});
    EXPECT_EQ(fakes.keptChoices, std::vector<CaptureChoice>{CaptureChoice::fps(30)});
    store.send(internal(Choices::SceneFinished{}), [](auto& state) {
        state.isObserving = false;
        state.isFinished = true;
    });
}

TEST_F(ChoicesReducerTest, CamerasAndTheCameraOnlyKindRebuildTheOptionsOnlyWhenTheyChange)
{
    // Options left stale on purpose: an update that changes nothing must leave them so.
    Choices::State initial;
    initial.cameraID = "cam-1";
    initial.cameras = {desk};
    TestStore<Choices> store(initial, Choices(true), prepared());
    store.send(internal(Choices::CamerasUpdated{{desk}}));
    // A window is not camera-only and isCameraOnly is false already, so no rebuild follows. A
    // rebuild would bring the desk camera into the stale options and fail the comparison.
    store.send(internal(Choices::SourceKindChanged{SourceKind::window}));

    store.send(internal(Choices::SourceKindChanged{SourceKind::camera}), [](auto& state) {
        state.isCameraOnly = true;
        refresh(state);
    });
    store.send(internal(Choices::SourceKindChanged{SourceKind::camera}));
    // Only the step between camera and not-camera counts: a display gives the same false as the
    // window did.
    store.send(internal(Choices::SourceKindChanged{SourceKind::display}), [](auto& state) {
        state.isCameraOnly = false;
        refresh(state);
    });
    // The chosen camera unplugged stays chosen; nothing is written.
    store.send(internal(Choices::CamerasUpdated{{}}), [](auto& state) {
        state.cameras.clear();
        refresh(state);
    });
    EXPECT_EQ(store.state().options.camera.note,
              "That camera is not there right now: without it, only the screen is recorded.");
    store.send(internal(Choices::CamerasUpdated{{desk}}), [](auto& state) {
        state.cameras = {desk};
        refresh(state);
    });
    // The unplugged camera kept its ID in the state, so its return is enough to mark it chosen
    // again. With one camera listed its chip is at index 1, behind another chip.
    EXPECT_TRUE(store.state().options.camera.chips.at(1).isChosen);
    store.clock().advance(0);
    EXPECT_TRUE(fakes.keptChoices.empty());
}

TEST_F(ChoicesReducerTest, AWriteUnderWayFinishesAfterTheSceneFinishedAndTheLastChoiceWins)
{
    // Writes now wait at a gate, which lets a test change a choice or finish the scene while they
    // are pending.
    fakes.holdKeeps = true;
    TestStore<Choices> store(Choices::State{}, Choices(true), prepared());
    store.send(view(Choices::CountdownChosen{0}), [](auto& state) {
        state.countdown = 0;
        refresh(state);
    });
    store.send(view(Choices::FpsChosen{30}), [](auto& state) {
        state.fps = 30;
        refresh(state);
    });
    // Lets the countdown write and the 30 fps write reach the gate before the newer rate comes in.
    store.clock().advance(0);
    // A newer frame rate replaces the write of the older one still waiting.
    store.send(view(Choices::FpsChosen{24}), [](auto& state) {
        state.fps = 24;
        refresh(state);
    });
    // No appearance came before, so isObserving was false all along and just isFinished changes.
    store.send(internal(Choices::SceneFinished{}), [](auto& state) {
        state.isFinished = true;
    });
    // Two writes are left, countdown 0 and 24 fps, hence two rounds; the advance lets the released
    // write record itself. The 30 fps write was replaced, while the countdown's was not: a newer
    // choice replaces a waiting one of its own sort.
    for (int i = 0; i < 2; ++i) {
        fakes.keepGate.open(0);
        store.clock().advance(0);
    }
    EXPECT_EQ(fakes.keptChoices, (std::vector<CaptureChoice>{CaptureChoice::countdown(0), CaptureChoice::fps(24)}));
}
