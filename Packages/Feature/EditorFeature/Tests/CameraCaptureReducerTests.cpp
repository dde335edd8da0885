// The editor's camera capture: its view model, and its reducer on stand-ins for the camera, the player and the
// recording.
#include <EditorFeature/Domain/UseCase/AttachRecordedAngleUseCase.h>
#include <EditorFeature/Domain/UseCase/AttachRecordedWebcamUseCase.h>
#include <EditorFeature/Domain/UseCase/AwaitPlaybackStartUseCase.h>
#include <EditorFeature/Domain/UseCase/BeginEditorCameraCaptureUseCase.h>
#include <EditorFeature/Domain/UseCase/CancelEditorCameraCaptureUseCase.h>
#include <EditorFeature/Domain/UseCase/DiscardEditorCameraFilesUseCase.h>
#include <EditorFeature/Domain/UseCase/GetPlayheadUseCase.h>
#include <EditorFeature/Domain/UseCase/OpenEditorPermissionSettingsUseCase.h>
#include <EditorFeature/Domain/UseCase/PausePlayerUseCase.h>
#include <EditorFeature/Domain/UseCase/PlayPlayerUseCase.h>
#include <EditorFeature/Domain/UseCase/RequestEditorCapturePermissionUseCase.h>
#include <EditorFeature/Domain/UseCase/SeekUseCase.h>
#include <EditorFeature/Domain/UseCase/StartEditorCameraCaptureUseCase.h>
#include <EditorFeature/Domain/UseCase/StopEditorCameraCaptureUseCase.h>
#include <EditorFeature/Domain/UseCase/StreamEditorCamerasUseCase.h>
#include <EditorFeature/Domain/UseCase/StreamEditorCapturePermissionsUseCase.h>
#include <EditorFeature/Domain/UseCase/TellNoticeUseCase.h>
#include <EditorFeature/EditorStrings.h>
#include <EditorFeature/UI/CameraCapture/CameraCaptureReducer.h>

#include <AsyncKit/AsyncStream.h>
#include <AsyncKit/CancellationError.h>
#include <AsyncKit/TaskHandle.h>
#include <StoreKit/TestStore.h>
#include <TestLocales.h>
#include <TestSupport.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

using namespace EditorFeature;

namespace EditorFeature {
// GoogleTest finds PrintTo by argument-dependent lookup, so both overloads have to sit in the
// namespace of the view models. From the test namespace they would not be found, and a failed
// EXPECT_EQ would print the models some other way.
void PrintTo(const CameraCaptureViewModel& value, std::ostream* out) { *out << StoreKit::Testing::describe(value); }
void PrintTo(const EditorCameraChipViewModel& value, std::ostream* out) { *out << StoreKit::Testing::describe(value); }
} // namespace EditorFeature

// Inside a namespace of their own, tests and all: twelve test files share a unit.
namespace camera_capture_reducer_tests {

using Capture = CameraCaptureReducer;
using Kind = EditorFeatureInterface::EditorPermissionKind;
using Status = EditorFeatureInterface::EditorPermissionStatus;
using Permissions = EditorFeatureInterface::EditorCapturePermissions;
using StoreKit::DependencyValues;
using StoreKit::TestStore;
using AsyncKit::Task;

// The two options double as the expected result of mapping real devices: the appearing test yields
// a built-in and an external device and expects exactly these values back. So the kind stays empty
// for the built-in camera and reads "External" for the other.
const EditorCameraOption front{"front", "Front Camera", std::nullopt};
const EditorCameraOption usb{"usb", "USB Camera", "External"};
const Permissions allowed{Status::allowed, Status::allowed};

// Expected views come from the real mapper, so the reducer tests check that the view was refreshed
// for the new state, while its wording is checked by the mapper tests. The input is filled by
// position, so the order here has to match the field order of the input type.
CameraCaptureViewModel mapped(const Capture::State& s)
{
    return CameraCaptureViewModelMapper{}.map({s.devices, s.selectedCameraID, s.target, s.canAddVideoTrack,
                                                s.recordMicrophone, s.permissions, s.isRecording, s.isStopping,
                                                s.elapsedSeconds});
}

// Call it last in an expectation, after the fields are changed, or the expected view still shows
// the old values. Expectations that touch only isObserving, isFinished, the playback flags or the
// start moment can go without it, because the mapper is not given those.
void remap(Capture::State& s)
{
    s.view = mapped(s);
}

// ---- The view model

class CameraCaptureMapperTest : public TestSupport::LocaleTest {};

// Minutes never roll over into hours: 3600 seconds give 60:00 and 6000 give 100:00, so the minute
// part may grow to three digits. A negative count such as -5 is shown as 00:00. The stop button
// and the live indicator have to show the same clock.
TEST_P(CameraCaptureMapperTest, TheClockCountsWholeMinutesWithoutBoundAndNoneBelowZero)
{
    struct Case {
        int seconds;
        const char* clock;
    };
    for (const Case c : {Case{0, "00:00"}, Case{59, "00:59"}, Case{61, "01:01"}, Case{3600, "60:00"},
                         Case{6000, "100:00"}, Case{-5, "00:00"}}) {
        SCOPED_TRACE(c.seconds);
        CameraCaptureViewModelInput input;
        input.elapsedSeconds = c.seconds;
        const auto model = CameraCaptureViewModelMapper{}.map(input);
        EXPECT_EQ(model.stopButtonTitle, std::string("Stop recording · ") + c.clock);
        EXPECT_EQ(model.liveIndicatorTitle, std::string("REC · ") + c.clock);
    }
}

// The third string of a chip joins name and kind, as in "Cam · External", and is the bare name
// when there is no kind, as for "Built-in". An id that matches no device marks no chip, yet it
// still passes through to selectedCameraID unchanged.
TEST_P(CameraCaptureMapperTest, ChipsNameEachCameraWithItsKindAndMarkOnlyTheChosenOne)
{
    using Device = EditorCameraDevice;
    const std::vector<EditorCameraOption> options = {EditorCameraOption::from({"a", "Built-in", Device::Kind::builtIn}),
                                                     EditorCameraOption::from({"b", "Cam", Device::Kind::external}),
                                                     EditorCameraOption::from({"c", "Phone", Device::Kind::continuity})};
    EXPECT_EQ(options[0], (EditorCameraOption{"a", "Built-in", std::nullopt}));
    struct Case {
        const char* what;
        std::optional<std::string> chosen;
        std::vector<bool> chips;
    };
    for (const Case& c : {Case{"none chosen", std::nullopt, {false, false, false}},
                          Case{"the second", "b", {false, true, false}},
                          Case{"an unknown camera", "gone", {false, false, false}}}) {
        SCOPED_TRACE(c.what);
        CameraCaptureViewModelInput input;
        input.devices = options;
        input.selectedCameraID = c.chosen;
        const auto model = CameraCaptureViewModelMapper{}.map(input);
        EXPECT_EQ(model.cameras, (std::vector<EditorCameraChipViewModel>{
                                     {"a", "Built-in", "Built-in", std::nullopt, c.chips[0]},
                                     {"b", "Cam", "Cam · External", "External", c.chips[1]},
                                     {"c", "Phone", "Phone · iPhone", "iPhone", c.chips[2]},
                                 }));
        EXPECT_EQ(model.selectedCameraID, c.chosen);
    }
}

// Start and preview part ways in two rows. With permission unasked, start is possible because
// pressing Record asks, but there is no picture yet to preview. With a full video track the
// preview stays and only start is blocked. The note about full tracks depends on target and room
// alone, so it also stays during a recording.
TEST_P(CameraCaptureMapperTest, FlagsFollowTheChoiceThePermissionTheTracksAndThePhase)
{
    struct Case {
        const char* what;
        std::optional<std::string> chosen;
        Status camera;
        CameraCaptureTarget target;
        bool canAddVideoTrack;
        bool isRecording;
        bool isStopping;
        bool canStart;
        bool livePreview;
        bool fullNote;
    };
    using T = CameraCaptureTarget;
    const Case cases[] = {
        {"ready", "a", Status::allowed, T::overlay, true, false, false, true, true, false},
        {"no camera chosen", std::nullopt, Status::allowed, T::overlay, true, false, false, false, false, false},
        {"an unknown camera chosen", "gone", Status::allowed, T::overlay, true, false, false, true, true, false},
        {"a full video track", "a", Status::allowed, T::videoTrack, false, false, false, false, true, true},
        {"full, but as overlay", "a", Status::allowed, T::overlay, false, false, false, true, true, false},
        {"camera unasked", "a", Status::unasked, T::overlay, true, false, false, true, false, false},
        {"camera denied", "a", Status::denied, T::overlay, true, false, false, false, false, false},
        {"recording", "a", Status::allowed, T::overlay, true, true, false, false, false, false},
        {"recording into full tracks", "a", Status::allowed, T::videoTrack, false, true, false, false, false, true},
        {"stopping", "a", Status::allowed, T::overlay, true, true, true, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CameraCaptureViewModelInput input;
        input.devices = {{"a", "A", std::nullopt}};
        input.selectedCameraID = c.chosen;
        // The microphone is denied in each row, including those that can start, which pins down
        // that its permission has no say in canStartRecording.
        input.permissions = {c.camera, Status::denied};
        input.target = c.target;
        input.canAddVideoTrack = c.canAddVideoTrack;
        input.isRecording = c.isRecording;
        input.isStopping = c.isStopping;
        input.recordMicrophone = false;
        const auto model = CameraCaptureViewModelMapper{}.map(input);
        EXPECT_EQ(model.canStartRecording, c.canStart);
        EXPECT_EQ(model.showsLivePreview, c.livePreview);
        EXPECT_EQ(model.showsTracksFullNote, c.fullNote);
        EXPECT_EQ(model.isRecording, c.isRecording);
        EXPECT_EQ(model.isStopping, c.isStopping);
        EXPECT_EQ(model.cameraStatus, c.camera);
        EXPECT_EQ(model.target, c.target);
        EXPECT_FALSE(model.recordMicrophone);
    }
    // A state that has never been mapped begins with empty(), so it must equal the mapping of a
    // default input. Otherwise the first remap could change the view although nothing had
    // happened.
    EXPECT_EQ(CameraCaptureViewModel::empty(), CameraCaptureViewModelMapper{}.map({})) << "the first model is a mapped one";
}

// Each of the three mapper tests runs once per locale name, which makes six runs. The expected
// strings are the same in both.
INSTANTIATE_TEST_SUITE_P(Locales, CameraCaptureMapperTest, testing::Values("C", "de_DE.UTF-8"));

// ---- The reducer on stand-ins

std::string cameraSeconds(double seconds)
{
    // %g drops trailing zeros, so 4.0 becomes "4", 100.0 becomes "100" and 9.4 stays "9.4". The
    // expected call strings rely on that short form. With at most six significant digits the text
    // fits the buffer easily.
    char text[32];
    std::snprintf(text, sizeof text, "%g", seconds);
    return text;
}

Task<bool> cameraAnswer(bool value)
{
    co_return value;
}

template <class T>
Task<T> cameraAnswerRead(AsyncKit::AsyncStream<T> answer)
{
    // A stream that ends without a value is turned into a cancellation, so the caller never
    // mistakes a missing answer for a refusal.
    auto next = answer.next();
    auto value = co_await std::move(next);
    if (!value) throw AsyncKit::CancellationError();
    co_return *value;
}

// An answer that comes when the test gives it, whether or not the asking task was cancelled meanwhile, as a
// system's permission prompt does.
template <class T>
Task<T> cameraHeldAnswer(AsyncKit::AsyncStream<T> answer)
{
    // The read gets a task of its own, which the asking task merely awaits. Read directly, the
    // wait would belong to the asking task and could end with its cancellation, and the late
    // answer that the overtaken start depends on would never be seen.
    const auto reading = AsyncKit::spawn(AsyncKit::mainExecutor(), cameraAnswerRead(std::move(answer)));
    co_return co_await reading;
}

Task<> cameraNothing()
{
    co_return;
}

Task<std::optional<double>> cameraShown(std::optional<double> at)
{
    co_return at;
}

Task<PlayheadMoment> cameraPlayhead(double at)
{
    // Both members get the same number, so a test sets one playhead and need not care which of the
    // two the reducer reads.
    co_return PlayheadMoment{at, at};
}

// The camera use case hands back its stream directly, while the permission use case hands back a
// task that delivers one. This wrapper bridges the difference.
Task<AsyncKit::AsyncStream<Permissions>> cameraPermissionStream(AsyncKit::AsyncStream<Permissions> stream)
{
    co_return std::move(stream);
}

// Everything the capture reaches, noted in the order it was called.
struct CaptureStandIns {
    // Calls and notices are kept in separate lists. A test can therefore compare the exact order
    // of the calls without placing the notice among them, and took() empties only the calls.
    std::vector<std::string> calls;
    std::vector<std::string> notices;
    std::map<Kind, bool> answers{{Kind::camera, true}, {Kind::microphone, true}};
    // The camera question waits for the test's answer.
    bool holdsCamera = false;
    // Empty until the camera question has been asked with holdsCamera set. A test has to wait for
    // the "ask camera" call before it yields an answer through it.
    std::optional<AsyncKit::AsyncStream<bool>::Continuation> heldCamera;
    double playhead = 0;
    // Where the player's clock showed the start moment.
    std::optional<double> shownAt = 100;
    // When set, the matching use case throws with this text, and it keeps doing so until the test
    // resets it. The call is noted before the throw, so a failed start still shows up in calls.
    std::optional<std::string> startFailure;
    std::optional<std::string> stopFailure;
    RecordedCameraClip clip{"/clips/vantrel-edcam-00000000.mov", 2, 320, 240, 0, std::nullopt, std::nullopt};
    // Both continuations stay empty until the reducer subscribes, so their presence is also the
    // sign that a subscription has taken place. Tests push devices and permissions through them.
    std::optional<AsyncKit::AsyncStream<std::vector<EditorCameraDevice>>::Continuation> cameras;
    std::optional<AsyncKit::AsyncStream<Permissions>::Continuation> permissions;

    void prepare(DependencyValues& values)
    {
        values.set(StreamEditorCamerasUseCase{[this] {
            auto [stream, continuation] =
                AsyncKit::AsyncStream<std::vector<EditorCameraDevice>>::makeStream(AsyncKit::BufferingPolicy::unbounded());
            cameras = continuation;
            calls.push_back("cameras");
            // A structured binding is not moved implicitly on return, so the move has to be
            // spelled out to hand the stream on.
            return std::move(stream);
        }});
        values.set(StreamEditorCapturePermissionsUseCase{[this] {
            auto [stream, continuation] = AsyncKit::AsyncStream<Permissions>::makeStream(AsyncKit::BufferingPolicy::unbounded());
            permissions = continuation;
            calls.push_back("permissions");
            return cameraPermissionStream(std::move(stream));
        }});
        // The lambda is a plain function that returns a task, not a coroutine itself. The call is
        // thus noted the moment the use case is invoked, whenever the task happens to run, and no
        // coroutine refers back to the lambda's captures.
        values.set(RequestEditorCapturePermissionUseCase{[this](Kind kind) -> Task<bool> {
            calls.push_back(kind == Kind::camera ? "ask camera" : "ask microphone");
            if (kind == Kind::camera && holdsCamera) {
                auto [stream, continuation] = AsyncKit::AsyncStream<bool>::makeStream(AsyncKit::BufferingPolicy::unbounded());
                heldCamera = continuation;
                return cameraHeldAnswer(std::move(stream));
            }
            return cameraAnswer(answers[kind]);
        }});
        values.set(OpenEditorPermissionSettingsUseCase{[this](Kind kind) {
            calls.push_back(kind == Kind::camera ? "settings camera" : "settings microphone");
            return cameraNothing();
        }});
        values.set(GetPlayheadUseCase{[this] {
            calls.push_back("playhead");
            return cameraPlayhead(playhead);
        }});
        values.set(SeekUseCase{[this](double to) {
            calls.push_back("seek " + cameraSeconds(to));
            return cameraNothing();
        }});
        values.set(PlayPlayerUseCase{[this] {
            calls.push_back("play");
            return cameraNothing();
        }});
        // Waiting for playback is not noted in calls. It shows only through its result: the
        // default of 100 is what turns up as "begin at 100", which keeps it distinct from the
        // playhead values of the tests.
        values.set(AwaitPlaybackStartUseCase{[this](double) { return cameraShown(shownAt); }});
        values.set(BeginEditorCameraCaptureUseCase{[this](std::optional<double> from) {
            calls.push_back(from ? "begin at " + cameraSeconds(*from) : std::string("begin now"));
            return cameraNothing();
        }});
        values.set(PausePlayerUseCase{[this] {
            calls.push_back("pause");
            return cameraNothing();
        }});
        values.set(StartEditorCameraCaptureUseCase{[this](std::string id, bool microphone) -> Task<> {
            calls.push_back("start " + id + (microphone ? " with voice" : " silent"));
            // This throws out of the call itself, before there is a task, whereas a failing stop
            // throws from inside its coroutine. For a caller that awaits the call in one
            // expression, both errors surface at the same place.
            if (startFailure) throw std::runtime_error(*startFailure);
            return cameraNothing();
        }});
        values.set(StopEditorCameraCaptureUseCase{[this](double offset) {
            calls.push_back("stop at " + cameraSeconds(offset));
            return stopping(offset);
        }});
        values.set(CancelEditorCameraCaptureUseCase{[this] {
            calls.push_back("cancel");
            return cameraNothing();
        }});
        values.set(DiscardEditorCameraFilesUseCase{[this] {
            calls.push_back("discard");
            return cameraNothing();
        }});
        values.set(AttachRecordedWebcamUseCase{[this](RecordedCameraClip clip, FoundationKit::Uuid) {
            // The offset is read from the clip handed over, not from the stop call, so "overlay at
            // 4" proves that the stopped clip reached the attaching step with its offset intact.
            calls.push_back("overlay at " + cameraSeconds(clip.offset));
            return cameraAnswer(true);
        }});
        values.set(AttachRecordedAngleUseCase{[this](RecordedCameraClip clip, std::string name, FoundationKit::Uuid) {
            calls.push_back("angle \"" + name + "\" at " + cameraSeconds(clip.offset));
            return attachedAngle();
        }});
        values.set(TellNoticeUseCase{[this](EditNotice notice) {
            // The notice is noted as its final wording, so the tests compare the sentence the user
            // reads, including the reason of the failure.
            notices.push_back(EditorStrings::Notice::words(notice));
            return cameraNothing();
        }});
    }

    Task<RecordedCameraClip> stopping(double offset)
    {
        if (stopFailure) throw std::runtime_error(*stopFailure);
        // The template clip is copied and only the offset is replaced, so repeated recordings in
        // one test do not change each other's clip.
        RecordedCameraClip made = clip;
        made.offset = offset;
        co_return made;
    }
    static Task<AngleOutcome> attachedAngle() { co_return AngleOutcome::linedUp; }
    std::vector<std::string> took()
    {
        return std::exchange(calls, {});
    }
};

struct CameraCaptureReducerTest : testing::Test {
    CaptureStandIns standIns;

    // A capture that has seen the cameras and the permissions.
    static Capture::State ready(Permissions permissions = allowed)
    {
        // The function is static because makeStore uses it as a default argument, where there is
        // no object to call a member on. With isObserving already true, the state stands for a
        // scene that has subscribed, and the final remap keeps the view in step with the fields.
        Capture::State state;
        state.devices = {front, usb};
        state.selectedCameraID = "front";
        state.permissions = permissions;
        state.duration = 10;
        state.isObserving = true;
        remap(state);
        return state;
    }
    std::unique_ptr<TestStore<Capture>> makeStore(Capture::State state = ready())
    {
        return std::make_unique<TestStore<Capture>>(std::move(state), Capture{},
                                                     [this](DependencyValues& values) { standIns.prepare(values); });
    }
    // Record pressed with everything allowed: the capture runs from `moment`.
    static void recording(TestStore<Capture>& store, double moment)
    {
        // The recording flag is raised at the press, before the capture has really begun. The
        // start moment follows only with CaptureStarted, once the playhead has been read.
        store.send(Capture::View{Capture::RecordTapped{}}, [](auto& s) {
            s.isRecording = true;
            remap(s);
        });
        // The moment is part of the state but not of the view, so no remap is needed. For a start
        // at 0 nothing changes, which is why other tests receive CaptureStarted{0} without an
        // expectation.
        store.receive(Capture::Internal{Capture::CaptureStarted{moment}}, [&](auto& s) { s.recordingStartMoment = moment; });
    }
    static void finished(TestStore<Capture>& store)
    {
        // Finishing also clears hasSeenPlayback, so the next clip has to see the player running
        // again before a pause can end it. The start moment is left at its old value and is
        // overwritten by the next CaptureStarted.
        store.receive(Capture::Internal{Capture::CaptureFinished{}}, [](auto& s) {
            s.isRecording = s.isStopping = s.isPlaybackRunning = s.hasSeenPlayback = false;
            s.elapsedSeconds = 0;
            remap(s);
        });
    }
    // isRecording stays true while the clip is being stopped. Only CaptureFinished or the end of
    // the scene lowers both flags.
    static void stopping(TestStore<Capture>& store, const Capture::Action& action)
    {
        store.send(action, [](auto& s) {
            s.isStopping = true;
            remap(s);
        });
    }
};

TEST_F(CameraCaptureReducerTest, AppearingFollowsTheCamerasAndPermissionsOnceAndFinishingStopsThem)
{
    Capture::State fresh;
    auto store = makeStore(fresh);
    store->send(Capture::View{Capture::OnAppear{}}, [](auto& s) { s.isObserving = true; });
    // Sent without an expectation, so the state must not change: isObserving is already set and no
    // second subscription is made.
    store->send(Capture::View{Capture::OnAppear{}});
    // The subscriptions are made by running effects, so the continuations may still be empty right
    // after the send. Yielding through them before this wait would dereference an empty optional.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return standIns.cameras && standIns.permissions; }));
    EXPECT_EQ(standIns.took(), (std::vector<std::string>{"cameras", "permissions"})) << "subscribed once";

    using Device = EditorCameraDevice;
    // The external camera is listed first on purpose. With nothing chosen yet, the reducer takes
    // the first of the list, so "usb" becomes the selection, not the built-in one.
    standIns.cameras->yield({{"usb", "USB Camera", Device::Kind::external}, {"front", "Front Camera", Device::Kind::builtIn}});
    store->receive(Capture::Internal{Capture::DevicesUpdated{{usb, front}}}, [](auto& s) {
        s.devices = {usb, front};
        s.selectedCameraID = "usb";
        remap(s);
    });
    standIns.permissions->yield({Status::denied, Status::allowed});
    store->receive(Capture::Internal{Capture::PermissionsUpdated{{Status::denied, Status::allowed}}}, [](auto& s) {
        s.permissions = {Status::denied, Status::allowed};
        remap(s);
    });
    EXPECT_EQ(store->state().view.cameraStatus, Status::denied);
    store->send(Capture::View{Capture::OpenSettingsTapped{Kind::camera}});
    store->send(Capture::View{Capture::AllowCameraTapped{}});
    store->receive(Capture::Internal{Capture::PermissionRequested{Kind::camera, true}}, [](auto& s) {
        s.permissions.camera = Status::allowed;
        remap(s);
    });
    EXPECT_TRUE(store->state().view.showsLivePreview);

    store->send(Capture::Internal{Capture::SceneFinished{}}, [](auto& s) {
        s.isObserving = false;
        s.isFinished = true;
    });
    // isObserving is false again here, so it is isFinished that keeps this late appearance from
    // subscribing anew.
    store->send(Capture::View{Capture::OnAppear{}});
    EXPECT_EQ(standIns.took(), (std::vector<std::string>{"settings camera", "ask camera"}))
        << "no cancel while idle, no new subscription after the end";
}

TEST_F(CameraCaptureReducerTest, ChoicesChangeOnlyWhileIdleAndOnlyToCamerasThatAreThere)
{
    auto store = makeStore();
    // An id that is not among the devices is ignored, so the selection stays at "front".
    store->send(Capture::View{Capture::CameraSelected{"gone"}});
    store->send(Capture::View{Capture::CameraSelected{"usb"}}, [](auto& s) {
        s.selectedCameraID = "usb";
        remap(s);
    });
    store->send(Capture::View{Capture::TargetChosen{CameraCaptureTarget::videoTrack}}, [](auto& s) {
        s.target = CameraCaptureTarget::videoTrack;
        remap(s);
    });
    store->send(Capture::View{Capture::MicrophoneToggled{}}, [](auto& s) {
        s.recordMicrophone = false;
        remap(s);
    });
    recording(*store, 0);
    // The same three choices that worked while idle now leave the state untouched. The capture
    // keeps the camera, target and voice setting it was started with.
    store->send(Capture::View{Capture::CameraSelected{"front"}});
    store->send(Capture::View{Capture::TargetChosen{CameraCaptureTarget::overlay}});
    store->send(Capture::View{Capture::MicrophoneToggled{}});
    // The scene ends with a clip running, so the flag drops at once and the capture is cancelled.
    // There is no stop, attach or discard in the calls.
    store->send(Capture::Internal{Capture::SceneFinished{}}, [](auto& s) {
        s.isObserving = false;
        s.isFinished = true;
        s.isRecording = false;
        remap(s);
    });
    store->finish();
    EXPECT_EQ(standIns.took(), (std::vector<std::string>{"playhead", "start usb silent", "play", "begin at 100", "cancel"}))
        << "a clip still recording is abandoned";
}

TEST_F(CameraCaptureReducerTest, RecordDoesNothingWithoutACameraWithItDeniedOrIntoFullTracks)
{
    struct Case {
        const char* what;
        std::function<void(Capture::State&)> make;
    };
    const Case cases[] = {
        {"no camera", [](Capture::State& s) { s.selectedCameraID.reset(); }},
        {"denied", [](Capture::State& s) { s.permissions.camera = Status::denied; }},
        {"full tracks",
         [](Capture::State& s) {
             s.target = CameraCaptureTarget::videoTrack;
             s.canAddVideoTrack = false;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto state = ready();
        c.make(state);
        // ready() has already mapped its view, so a case that edits the fields afterwards needs a
        // second mapping to begin from a consistent state.
        remap(state);
        auto store = makeStore(state);
        store->send(Capture::View{Capture::RecordTapped{}});
        store->finish();
        // Not even the playhead is read, so the press is turned away before any effect starts, and
        // no notice is shown.
        EXPECT_TRUE(standIns.took().empty());
        EXPECT_TRUE(standIns.notices.empty());
    }
}

TEST_F(CameraCaptureReducerTest, AClipNearTheEndStartsFromTheBeginning)
{
    struct Case {
        double duration;
        double playhead;
        double moment;
        std::vector<std::string> calls;
    };
    // With a length of 10, a playhead at 9.5 leaves half a second and starts over from 0, while
    // 9.4 leaves 0.6 and is kept. A playhead past the end, such as 12, also starts over. With a
    // length of 0 the end is not considered: 3 stays 3, and -1 is raised to 0 without a seek. The
    // seek comes before the camera starts.
    const Case cases[] = {
        {10, 9.5, 0, {"playhead", "seek 0", "start front with voice", "play", "begin at 100"}},
        {10, 9.4, 9.4, {"playhead", "start front with voice", "play", "begin at 100"}},
        {10, 12, 0, {"playhead", "seek 0", "start front with voice", "play", "begin at 100"}},
        {0, 3, 3, {"playhead", "start front with voice", "play", "begin at 100"}},
        {0, -1, 0, {"playhead", "start front with voice", "play", "begin at 100"}},
        {0, 0, 0, {"playhead", "start front with voice", "play", "begin at 100"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.duration << " s, playhead at " << c.playhead);
        auto state = ready();
        state.duration = c.duration;
        standIns.playhead = c.playhead;
        auto store = makeStore(state);
        recording(*store, c.moment);
        EXPECT_EQ(standIns.took(), c.calls);
        store->send(Capture::Internal{Capture::SceneFinished{}}, [](auto& s) {
            s.isObserving = false;
            s.isFinished = true;
            s.isRecording = false;
            remap(s);
        });
        store->finish();
        EXPECT_EQ(standIns.took(), std::vector<std::string>{"cancel"});
    }
}

TEST_F(CameraCaptureReducerTest, TheCameraIsAskedForAtRecordAndARefusalEndsQuietly)
{
    auto store = makeStore(ready({Status::unasked, Status::allowed}));
    // A refusal here is the user's own answer, so the recording winds down through CaptureFinished
    // without a notice, and the playhead is never read.
    standIns.answers[Kind::camera] = false;
    store->send(Capture::View{Capture::RecordTapped{}}, [](auto& s) {
        s.isRecording = true;
        remap(s);
    });
    store->receive(Capture::Internal{Capture::PermissionRequested{Kind::camera, false}}, [](auto& s) {
        s.permissions.camera = Status::denied;
        remap(s);
    });
    finished(*store);
    EXPECT_EQ(store->state().elapsedSeconds, 0);
    EXPECT_EQ(standIns.took(), std::vector<std::string>{"ask camera"});
    EXPECT_TRUE(standIns.notices.empty());

    standIns.answers[Kind::camera] = true;
    auto granted = makeStore(ready({Status::unasked, Status::allowed}));
    granted->send(Capture::View{Capture::RecordTapped{}}, [](auto& s) {
        s.isRecording = true;
        remap(s);
    });
    granted->receive(Capture::Internal{Capture::PermissionRequested{Kind::camera, true}}, [](auto& s) {
        s.permissions.camera = Status::allowed;
        remap(s);
    });
    granted->receive(Capture::Internal{Capture::CaptureStarted{0}});
    EXPECT_EQ(standIns.took(), (std::vector<std::string>{"ask camera", "playhead", "start front with voice", "play", "begin at 100"}));
    granted->send(Capture::Internal{Capture::SceneFinished{}}, [](auto& s) {
        s.isObserving = false;
        s.isFinished = true;
        s.isRecording = false;
        remap(s);
    });
}

TEST_F(CameraCaptureReducerTest, ARefusedOrDeniedMicrophoneRecordsTheClipSilently)
{
    struct Case {
        const char* what;
        Status microphone;
        bool wanted;
        bool answer;
        std::vector<std::string> calls;
    };
    const Case cases[] = {
        {"unasked, refused", Status::unasked, true, false, {"ask microphone", "playhead", "start front silent", "play", "begin at 100"}},
        {"unasked, granted", Status::unasked, true, true, {"ask microphone", "playhead", "start front with voice", "play", "begin at 100"}},
        {"denied", Status::denied, true, true, {"playhead", "start front silent", "play", "begin at 100"}},
        {"no voice wanted", Status::unasked, false, true, {"playhead", "start front silent", "play", "begin at 100"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto state = ready({Status::allowed, c.microphone});
        state.recordMicrophone = c.wanted;
        remap(state);
        standIns.answers[Kind::microphone] = c.answer;
        auto store = makeStore(state);
        store->send(Capture::View{Capture::RecordTapped{}}, [](auto& s) {
            s.isRecording = true;
            remap(s);
        });
        // The first expected call tells whether a question was asked. Only then is there a
        // PermissionRequested to receive before the capture starts.
        if (c.calls.front() == "ask microphone") {
            store->receive(Capture::Internal{Capture::PermissionRequested{Kind::microphone, c.answer}}, [&](auto& s) {
                s.permissions.microphone = c.answer ? Status::allowed : Status::denied;
                remap(s);
            });
        }
        store->receive(Capture::Internal{Capture::CaptureStarted{0}});
        EXPECT_EQ(standIns.took(), c.calls);
        EXPECT_TRUE(standIns.notices.empty());
        store->send(Capture::Internal{Capture::SceneFinished{}}, [](auto& s) {
            s.isObserving = false;
            s.isFinished = true;
            s.isRecording = false;
            remap(s);
        });
        store->finish();
        EXPECT_EQ(standIns.took(), std::vector<std::string>{"cancel"});
    }
}

TEST_F(CameraCaptureReducerTest, SecondsCountUntilStopAndTheClipIsAttachedOnceAsAnOverlay)
{
    standIns.playhead = 4;
    auto store = makeStore();
    recording(*store, 4);
    for (int second = 1; second <= 2; ++second) {
        // Each advance by one second yields one Tick, which the test takes in before moving the
        // clock again, so the count goes 1, 2 and the button reads 00:02.
        store->clock().advance(1);
        store->receive(Capture::Internal{Capture::Tick{}}, [&](auto& s) {
            s.elapsedSeconds = second;
            remap(s);
        });
    }
    EXPECT_EQ(store->state().view.stopButtonTitle, "Stop recording · 00:02");
    stopping(*store, Capture::View{Capture::StopTapped{}});
    // While stopping, a second stop, a new record press, a late tick and a paused player all leave
    // the state as it is. The pause matters most, since stopping pauses the player itself and must
    // not set off another stop.
    store->send(Capture::View{Capture::StopTapped{}});
    store->send(Capture::View{Capture::RecordTapped{}});
    store->send(Capture::Internal{Capture::Tick{}});
    store->send(Capture::Internal{Capture::PlaybackStateChanged{false}});
    finished(*store);
    // The clock moves on and a stray Tick arrives after the end, and neither may start the count
    // again.
    store->clock().advance(3);
    store->send(Capture::Internal{Capture::Tick{}});
    // The 4 in "stop at 4" is the playhead at the start of the clip, not the two seconds counted.
    // The files are discarded only after the clip has been attached.
    EXPECT_EQ(standIns.took(), (std::vector<std::string>{"playhead", "start front with voice", "play", "begin at 100", "pause",
                                                         "stop at 4", "overlay at 4", "discard"}));
    EXPECT_TRUE(standIns.notices.empty());
}

TEST_F(CameraCaptureReducerTest, PlaybackStoppingEndsTheClipOnlyAfterItWasSeenPlaying)
{
    auto store = makeStore();
    recording(*store, 0);
    // The player may still report that it stands still just after the start. Since it has not been
    // seen running, this report must not end the clip.
    store->send(Capture::Internal{Capture::PlaybackStateChanged{false}});
    store->send(Capture::Internal{Capture::PlaybackStateChanged{true}}, [](auto& s) {
        s.isPlaybackRunning = true;
        s.hasSeenPlayback = true;
    });
    // Now the player was seen running, so its halt counts as a stop. From here the calls are the
    // same as after a tap on the stop button.
    store->send(Capture::Internal{Capture::PlaybackStateChanged{false}}, [](auto& s) {
        s.isPlaybackRunning = false;
        s.isStopping = true;
        remap(s);
    });
    finished(*store);
    EXPECT_EQ(standIns.took(),
              (std::vector<std::string>{"playhead", "start front with voice", "play", "begin at 100", "pause", "stop at 0", "overlay at 0",
                                        "discard"}));
}

TEST_F(CameraCaptureReducerTest, AVideoTrackIsNamedAfterTheCameraChosenWhenItStops)
{
    struct Case {
        const char* what;
        std::vector<EditorCameraOption> left;
        std::optional<std::string> chosen;
        std::string name;
    };
    // The clip was started with "front", but the name is looked up at the stop. When that camera
    // is gone, the first remaining one is selected and lends its name. With no camera left the
    // name falls back to "Camera".
    const Case cases[] = {
        {"the chosen one unplugged", {usb}, "usb", "USB Camera"},
        {"every camera unplugged", {}, std::nullopt, "Camera"},
        {"another one unplugged", {front}, "front", "Front Camera"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto state = ready();
        state.target = CameraCaptureTarget::videoTrack;
        remap(state);
        standIns.playhead = 2;
        auto store = makeStore(state);
        recording(*store, 2);
        store->send(Capture::Internal{Capture::DevicesUpdated{c.left}}, [&](auto& s) {
            s.devices = c.left;
            s.selectedCameraID = c.chosen;
            remap(s);
        });
        stopping(*store, Capture::View{Capture::StopTapped{}});
        finished(*store);
        const auto calls = standIns.took();
        // The calls end with the attachment followed by the discard, so the angle is the last but
        // one. In a full run of eight calls that is index 6.
        EXPECT_EQ(calls.at(calls.size() - 2), "angle \"" + c.name + "\" at 2");
    }
}

TEST_F(CameraCaptureReducerTest, FailuresAreToldInFullAndLeaveNothingBehind)
{
    const std::string why = "The camera is busy.";
    auto store = makeStore();
    standIns.startFailure = why;
    store->send(Capture::View{Capture::RecordTapped{}}, [](auto& s) {
        s.isRecording = true;
        remap(s);
    });
    // A failed start goes straight to CaptureFinished without passing through isStopping. The
    // player was never started, so there is no pause or stop either.
    finished(*store);
    EXPECT_EQ(standIns.took(), (std::vector<std::string>{"playhead", "start front with voice"})) << "no playback";
    EXPECT_EQ(standIns.notices, std::vector<std::string>{"The recorded camera clip could not be saved: " + why});

    // The same store is used again, which shows that a failed start leaves it ready to record. The
    // notices are cleared by hand because took() does not touch them.
    standIns.startFailure.reset();
    standIns.notices.clear();
    standIns.stopFailure = "The disk is full.";
    recording(*store, 0);
    stopping(*store, Capture::View{Capture::StopTapped{}});
    finished(*store);
    EXPECT_EQ(standIns.took(),
              (std::vector<std::string>{"playhead", "start front with voice", "play", "begin at 100", "pause", "stop at 0", "discard"}))
        << "the files are dropped";
    EXPECT_EQ(standIns.notices,
              std::vector<std::string>{"The recorded camera clip could not be saved: The disk is full."});
}

TEST_F(CameraCaptureReducerTest, AStartOvertakenByStopNeitherPlaysNorTells)
{
    auto store = makeStore(ready({Status::unasked, Status::allowed}));
    standIns.holdsCamera = true;
    standIns.stopFailure = "The camera did not send a single frame.";
    store->send(Capture::View{Capture::RecordTapped{}}, [](auto& s) {
        s.isRecording = true;
        remap(s);
    });
    // The question must be open before the stop is sent, or the start would not be overtaken
    // halfway. The held continuation is set within the same call that notes "ask camera", so it is
    // there as well once this wait ends.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !standIns.calls.empty(); }));
    stopping(*store, Capture::View{Capture::StopTapped{}});
    finished(*store);
    // The answer arrives only after the stop has finished. The start then still reads the
    // playhead, which is why "playhead" comes last, and gives up before it reaches the camera or
    // the player. The stop fails because nothing was captured, and its notice is the only one.
    standIns.heldCamera->yield(true);
    store->finish();
    EXPECT_EQ(standIns.took(), (std::vector<std::string>{"ask camera", "pause", "stop at 0", "discard", "playhead"}))
        << "the start neither started the capture nor played";
    EXPECT_EQ(standIns.notices,
              std::vector<std::string>{"The recorded camera clip could not be saved: The camera did not send a single frame."})
        << "only the stop tells";
}

TEST_F(CameraCaptureReducerTest, TheScenesEndWhileStoppingLetsTheStopFinishAndCancelsTheCapture)
{
    auto store = makeStore();
    recording(*store, 0);
    stopping(*store, Capture::View{Capture::StopTapped{}});
    // Both flags drop at once, and no CaptureFinished is received afterwards, although the work of
    // the stop still runs to its end.
    store->send(Capture::Internal{Capture::SceneFinished{}}, [](auto& s) {
        s.isObserving = false;
        s.isFinished = true;
        s.isRecording = s.isStopping = false;
        remap(s);
    });
    store->finish();
    auto calls = standIns.took();
    // The cancel runs alongside the unfinished stop, so their calls may interleave in differing
    // order. The first three calls keep their checked order and the rest are sorted by text, so
    // the test checks that each happened once, but not in which sequence.
    std::sort(calls.begin() + 3, calls.end());
    EXPECT_EQ(calls, (std::vector<std::string>{"playhead", "start front with voice", "play", "begin at 100", "cancel", "discard",
                                               "overlay at 0", "pause", "stop at 0"}));
}

} // namespace camera_capture_reducer_tests
