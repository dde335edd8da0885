/*
 * Turns camera-capture actions into state changes and effects. RecordTapped sets the recording
 * flags and launches the start coroutine, which asks for permissions, opens the camera, starts
 * playback and reports CaptureStarted; that starts the one-second timer. StopTapped, or playback
 * ending, launches the stop coroutine, which saves and attaches the clip, and CaptureFinished then
 * clears the flags. Start and stop work get copies of the state they need, so they reach the state
 * again just through the actions they send. The flags isRecording and isStopping gate the
 * handlers, since actions from cancelled or finished work may still arrive.
 */
#include "EditorFeature/UI/CameraCapture/CameraCaptureReducer.h"

#include "EditorFeature/Domain/UseCase/AttachRecordedAngleUseCase.h"
#include "EditorFeature/Domain/UseCase/AttachRecordedWebcamUseCase.h"
#include "EditorFeature/Domain/UseCase/AwaitPlaybackStartUseCase.h"
#include "EditorFeature/Domain/UseCase/BeginEditorCameraCaptureUseCase.h"
#include "EditorFeature/Domain/UseCase/CancelEditorCameraCaptureUseCase.h"
#include "EditorFeature/Domain/UseCase/DiscardEditorCameraFilesUseCase.h"
#include "EditorFeature/Domain/UseCase/GetPlayheadUseCase.h"
#include "EditorFeature/Domain/UseCase/OpenEditorPermissionSettingsUseCase.h"
#include "EditorFeature/Domain/UseCase/PausePlayerUseCase.h"
#include "EditorFeature/Domain/UseCase/PlayPlayerUseCase.h"
#include "EditorFeature/Domain/UseCase/RequestEditorCapturePermissionUseCase.h"
#include "EditorFeature/Domain/UseCase/SeekUseCase.h"
#include "EditorFeature/Domain/UseCase/StartEditorCameraCaptureUseCase.h"
#include "EditorFeature/Domain/UseCase/StopEditorCameraCaptureUseCase.h"
#include "EditorFeature/Domain/UseCase/StreamEditorCamerasUseCase.h"
#include "EditorFeature/Domain/UseCase/StreamEditorCapturePermissionsUseCase.h"
#include "EditorFeature/Domain/UseCase/TellNoticeUseCase.h"
#include "EditorFeature/EditorStrings.h"

#include <AsyncKit/AsyncStream.h>
#include <AsyncKit/CancellationError.h>
#include <AsyncKit/Executor.h>
#include <AsyncKit/TaskHandle.h>

#include <exception>

namespace EditorFeature {

using AsyncKit::Task;
using StoreKit::dependency;
using StoreKit::Send;
using Capture = CameraCaptureReducer;

namespace {

// What the start work is given, as the state was when record was pressed.
struct CameraCaptureStarting {
    StartEditorCameraCaptureUseCase startCapture;
    BeginEditorCameraCaptureUseCase beginCapture;
    RequestEditorCapturePermissionUseCase requestPermission;
    GetPlayheadUseCase getPlayhead;
    SeekUseCase seek;
    PlayPlayerUseCase playPlayer;
    AwaitPlaybackStartUseCase awaitPlayback;
    TellNoticeUseCase tellNotice;
    // The two statuses are snapshots. An unasked one makes the start work ask, and the answer goes
    // back to the state as PermissionRequested.
    Capture::PermissionStatus camera;
    Capture::PermissionStatus microphone;
    bool recordMicrophone = true;
    // Seconds; zero or less turns off the near-the-end check that rewinds the playhead.
    double duration = 0;
    std::string cameraID;
};

// What the stop work is given, as the state was when the clip was stopped.
struct CameraCaptureStopping {
    PausePlayerUseCase pausePlayer;
    StopEditorCameraCaptureUseCase stopCapture;
    AttachRecordedWebcamUseCase attachWebcam;
    AttachRecordedAngleUseCase attachAngle;
    DiscardEditorCameraFilesUseCase discardFiles;
    TellNoticeUseCase tellNotice;
    // Seconds on the recording where the clip begins, taken from the state's recordingStartMoment
    // and handed to the stop use case.
    double offset = 0;
    CameraCaptureTarget target = CameraCaptureTarget::overlay;
    // Read for the videoTrack target; an overlay clip is attached without a name.
    std::string trackName;
    FoundationKit::Uuid id;
};

// An exception_ptr cannot be inspected directly, so it is rethrown and caught by type. The pointer
// must not be null, because rethrowing a null one is undefined; both callers test it first.
std::string cameraCaptureReason(const std::exception_ptr& error)
{
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "An unknown error occurred.";
    }
}

// Shared by the start and stop work, so a camera that fails to open and a clip that fails to
// attach reach the user as the same kind of notice. The arguments are taken by value because a
// coroutine keeps its own copies across suspension, while references could outlive what they refer
// to.
Task<> cameraCaptureTell(TellNoticeUseCase tell, std::string reason)
{
    EditNotice notice{EditNotice::CameraNotSaved{std::move(reason)}};
    co_await tell.execute(std::move(notice));
}

// Runs the start in a fixed order: permissions, playhead, camera, playback, then writing. Each
// exit before the end either sends CaptureFinished, which clears the isRecording flag set by
// beginRecording, or is a cancellation, where the stop or the scene's end clears it instead.
Task<> cameraCaptureStart(CameraCaptureStarting work, Send<Capture::Action> send)
{
    if (work.camera == Capture::PermissionStatus::unasked) {
        const bool granted = co_await work.requestPermission.execute(Capture::PermissionKind::camera);
        // Sent before the refusal is acted on, so the state already holds denied when
        // CaptureFinished resets the recording and the view no longer offers to start.
        send(Capture::Internal{Capture::PermissionRequested{Capture::PermissionKind::camera, granted}});
        if (!granted) {
            send(Capture::Internal{Capture::CaptureFinished{}});
            co_return;
        }
    }
    // Stays false when the voice-over is off or the microphone is refused. Unlike a refused
    // camera, that does not end the start: the clip is recorded without sound.
    bool microphone = false;
    if (work.recordMicrophone) {
        if (work.microphone == Capture::PermissionStatus::unasked) {
            microphone = co_await work.requestPermission.execute(Capture::PermissionKind::microphone);
            send(Capture::Internal{Capture::PermissionRequested{Capture::PermissionKind::microphone, microphone}});
        } else {
            microphone = work.microphone == Capture::PermissionStatus::allowed;
        }
    }
    const PlayheadMoment playhead = co_await work.getPlayhead.execute();
    // A negative playhead counts as 0, so the start moment is not before the recording's
    // beginning.
    double startMoment = playhead.now > 0 ? playhead.now : 0;
    // Within the last half second there is too little left to play, so the recording starts over.
    // With a duration of 10, a playhead at 9.6 passes 9.5 and goes back to 0, while one at 9.4
    // stays where it is.
    if (work.duration > 0 && playhead.now >= work.duration - 0.5) {
        co_await work.seek.execute(0.0);
        startMoment = 0;
    }
    // A stop came first: it owns the capture now, and what it found is its to tell.
    if (AsyncKit::isCancelled()) co_return;
    // The failure is carried out of the handler because co_await is not allowed inside a catch
    // block, and telling the notice has to be awaited.
    std::exception_ptr failure;
    try {
        co_await work.startCapture.execute(work.cameraID, microphone);
    } catch (const AsyncKit::CancellationError&) {
        // A cancelled start is not a failure: no notice is told and no CaptureFinished is sent, as
        // whoever cancelled it resets the state.
        co_return;
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        co_await cameraCaptureTell(work.tellNotice, cameraCaptureReason(failure));
        send(Capture::Internal{Capture::CaptureFinished{}});
        co_return;
    }
    // A stop may have arrived while the camera was opening. Without this check the player would
    // start again after the stop had paused it.
    if (AsyncKit::isCancelled()) co_return;
    co_await work.playPlayer.execute();
    // The clip is written from the moment the player shows the start moment, so its time 0 is that picture's
    // and its voice starts with it; a player that never moves on leaves the clip written from now.
    const std::optional<double> shown = co_await work.awaitPlayback.execute(startMoment);
    // The wait for the first picture can be long enough for a stop to come in; writing must not
    // begin on a capture that is being stopped.
    if (AsyncKit::isCancelled()) co_return;
    co_await work.beginCapture.execute(shown);
    // Sent last, so the timer counts from when writing began and not from the press on record. It
    // carries the intended start moment, not the moment the player reported.
    send(Capture::Internal{Capture::CaptureStarted{startMoment}});
}

// Runs as a task of its own: neither the scene's end nor the store's cancels it once the clip is being stopped.
Task<> cameraCaptureStop(CameraCaptureStopping work)
{
    // Pausing makes the player report that it stopped, but isStopping is already set by then, so
    // PlaybackStateChanged does not begin a second stop.
    co_await work.pausePlayer.execute();
    // Stays empty when the stop throws or has no clip to give. An empty clip without an exception
    // skips attaching and tells nothing.
    std::optional<RecordedCameraClip> clip;
    std::exception_ptr failure;
    try {
        clip = co_await work.stopCapture.execute(work.offset);
    } catch (...) {
        failure = std::current_exception();
    }
    if (clip) {
        try {
            if (work.target == CameraCaptureTarget::videoTrack) {
                co_await work.attachAngle.execute(*clip, work.trackName, work.id);
            } else {
                co_await work.attachWebcam.execute(*clip, work.id);
            }
        } catch (...) {
            // Kept instead of thrown on, so that the notice is told and the discard below is still
            // reached.
            failure = std::current_exception();
        }
    }
    // The attach use cases tell their own refusals; only a failure they could not answer is told here.
    if (failure) co_await cameraCaptureTell(work.tellNotice, cameraCaptureReason(failure));
    // Comes after attaching, which works from the recorded clip, and is reached after a failed
    // stop or attach as well, so temporary files do not pile up.
    co_await work.discardFiles.execute();
}

// Wraps the stop so its end can be observed from outside. The value is yielded before the stream
// is finished, which lets the waiting effect tell a completed stop from a wait that ended with
// nothing.
Task<> cameraCaptureStopped(CameraCaptureStopping work, AsyncKit::AsyncStream<bool>::Continuation done)
{
    co_await cameraCaptureStop(std::move(work));
    done.yield(true);
    done.finish();
}

} // namespace

std::optional<std::string> CameraCaptureReducer::State::selectedCameraName() const
{
    // No name comes back either when nothing is chosen or when the chosen id is missing from the
    // devices; finishRecording then uses the fallback track name.
    if (!selectedCameraID) return std::nullopt;
    for (const auto& option : devices)
        if (option.id == *selectedCameraID) return option.name;
    return std::nullopt;
}

StoreKit::Effect<CameraCaptureReducer::Action> CameraCaptureReducer::reduce(State& state, const Action& action) const
{
    // The outer visit picks View or Internal, the inner one the concrete action, and overload
    // resolution picks the handler. A new action added to either variant needs its own overload of
    // on, or this line does not compile.
    return std::visit([&](const auto& group) { return std::visit([&](const auto& a) { return on(state, a); }, group); },
                      action);
}

void CameraCaptureReducer::remap(State& state) const
{
    // The values are matched to the input's fields by position, so their order must follow the
    // struct. A handler that changes one of these fields has to call remap afterwards, or the view
    // keeps showing the old value.
    state.view = mapper.map(CameraCaptureViewModelInput{state.devices, state.selectedCameraID, state.target,
                                                        state.canAddVideoTrack, state.recordMicrophone,
                                                        state.permissions, state.isRecording, state.isStopping,
                                                        state.elapsedSeconds});
}

// The start moment stays: it belongs to the clip last recorded.
void CameraCaptureReducer::resetRecording(State& state) const
{
    // Clears what belongs to one clip; the cameras, the target, the microphone choice and the
    // permissions stay for the next one.
    state.isRecording = false;
    state.isStopping = false;
    state.isPlaybackRunning = false;
    state.hasSeenPlayback = false;
    state.elapsedSeconds = 0;
    remap(state);
}

auto CameraCaptureReducer::on(State& state, const CameraSelected& action) const -> Effect
{
    // This flag stays set while the clip is being stopped, so the choice is locked until
    // CaptureFinished arrives.
    if (state.isRecording) return {};
    for (const auto& option : state.devices) {
        // An id that is not among the connected cameras matches nothing and leaves the selection
        // as it was.
        if (option.id != action.id) continue;
        state.selectedCameraID = action.id;
        remap(state);
    }
    return {};
}

auto CameraCaptureReducer::on(State& state, const TargetChosen& action) const -> Effect
{
    // The target is read when the clip is stopped, not when it starts, so changing it midway would
    // send the clip elsewhere. A full videoTrack target may still be chosen here; beginRecording
    // refuses it.
    if (state.isRecording) return {};
    state.target = action.target;
    remap(state);
    return {};
}

auto CameraCaptureReducer::on(State&, const OpenSettingsTapped& action) const -> Effect
{
    return Effect::run([open = dependency<OpenEditorPermissionSettingsUseCase>(), kind = action.kind]() -> Task<> {
        co_await open.execute(kind);
    });
}

auto CameraCaptureReducer::on(State& state, const OnAppear&) const -> Effect
{
    // A repeated appearance must not open the streams twice. SceneFinished clears isObserving but
    // sets isFinished, so a late appearance does not start them again.
    if (state.isObserving || state.isFinished) return {};
    state.isObserving = true;
    remap(state);
    auto cameras = Effect::run([stream = dependency<StreamEditorCamerasUseCase>()](Send<Action> send) -> Task<> {
                       auto lists = stream.execute();
                       // The loop ends when the stream has no further list, or when SceneFinished
                       // cancels the effect by its id.
                       while (auto list = co_await lists.next()) {
                           std::vector<EditorCameraOption> options;
                           for (const auto& device : *list) options.push_back(EditorCameraOption::from(device));
                           send(Internal{DevicesUpdated{std::move(options)}});
                       }
                   }).cancellable(CancelID::cameras, true);
    auto permissions =
        Effect::run([stream = dependency<StreamEditorCapturePermissionsUseCase>()](Send<Action> send) -> Task<> {
            auto values = co_await stream.execute();
            while (auto value = co_await values.next()) send(Internal{PermissionsUpdated{*value}});
        }).cancellable(CancelID::permissions, true);
    return Effect::merge(std::move(cameras), std::move(permissions));
}

auto CameraCaptureReducer::on(State& state, const MicrophoneToggled&) const -> Effect
{
    // The start work took its copy of this choice at the beginning, so a change now would show
    // something the clip does not follow.
    if (state.isRecording) return {};
    state.recordMicrophone = !state.recordMicrophone;
    remap(state);
    return {};
}

auto CameraCaptureReducer::on(State&, const AllowCameraTapped&) const -> Effect
{
    // Asks without recording. The answer takes the same PermissionRequested path as a question
    // asked by the start work.
    return Effect::run([request = dependency<RequestEditorCapturePermissionUseCase>()](Send<Action> send) -> Task<> {
        const bool granted = co_await request.execute(PermissionKind::camera);
        send(Internal{PermissionRequested{PermissionKind::camera, granted}});
    });
}

auto CameraCaptureReducer::on(State& state, const RecordTapped&) const -> Effect
{
    return beginRecording(state);
}

auto CameraCaptureReducer::on(State& state, const StopTapped&) const -> Effect
{
    return finishRecording(state);
}

auto CameraCaptureReducer::beginRecording(State& state) const -> Effect
{
    // The mapper works out the same condition for the view; the two have to agree, or the button
    // would be enabled for a start that is refused here.
    const bool full = state.target == CameraCaptureTarget::videoTrack && !state.canAddVideoTrack;
    // Denied blocks the start but unasked does not, as the start work asks then. The camera id is
    // dereferenced further down, which relies on this check.
    if (state.isRecording || state.isStopping || !state.selectedCameraID ||
        state.permissions.camera == PermissionStatus::denied || full)
        return {};
    // Set before the work runs, so a second press during the permission question does nothing and
    // a stop is already accepted.
    state.isRecording = true;
    state.isStopping = false;
    state.elapsedSeconds = 0;
    state.isPlaybackRunning = false;
    state.hasSeenPlayback = false;
    remap(state);
    CameraCaptureStarting work{dependency<StartEditorCameraCaptureUseCase>(),
                               dependency<BeginEditorCameraCaptureUseCase>(),
                               dependency<RequestEditorCapturePermissionUseCase>(),
                               dependency<GetPlayheadUseCase>(),
                               dependency<SeekUseCase>(),
                               dependency<PlayPlayerUseCase>(),
                               dependency<AwaitPlaybackStartUseCase>(),
                               dependency<TellNoticeUseCase>(),
                               state.permissions.camera,
                               state.permissions.microphone,
                               state.recordMicrophone,
                               state.duration,
                               *state.selectedCameraID};
    // A question overtaken by a stop ends the start quietly: the stop tells what became of the clip.
    return Effect::run([work = std::move(work)](Send<Action> send) -> Task<> {
               try {
                   co_await cameraCaptureStart(work, send);
               } catch (const AsyncKit::CancellationError&) {
               }
           })
        .cancellable(CancelID::work, true);
}

auto CameraCaptureReducer::finishRecording(State& state) const -> Effect
{
    // Reached from StopTapped and from playback ending; whichever comes second finds isStopping
    // set and does nothing. Both flags stay set until CaptureFinished.
    if (!state.isRecording || state.isStopping) return {};
    state.isStopping = true;
    remap(state);
    CameraCaptureStopping work{dependency<PausePlayerUseCase>(),
                               dependency<StopEditorCameraCaptureUseCase>(),
                               dependency<AttachRecordedWebcamUseCase>(),
                               dependency<AttachRecordedAngleUseCase>(),
                               dependency<DiscardEditorCameraFilesUseCase>(),
                               dependency<TellNoticeUseCase>(),
                               state.recordingStartMoment,
                               state.target,
                               state.selectedCameraName().value_or(
                                   std::string(EditorStrings::CameraCapture::fallbackTrackName)),
                               state.id};
    // The stop is a task of its own; this effect only waits for its end to report it, and gives up waiting
    // when cancelled (the scene's end), leaving the stop to finish.
    auto stopping = Effect::run([work = std::move(work)](Send<Action> send) -> Task<> {
                        // The buffer is unbounded so that a stop ending before the wait below
                        // begins does not lose its value.
                        auto [ended, done] = AsyncKit::AsyncStream<bool>::makeStream(AsyncKit::BufferingPolicy::unbounded());
                        AsyncKit::spawn(AsyncKit::mainExecutor(), cameraCaptureStopped(work, done));
                        auto next = ended.next();
                        const auto finished = co_await std::move(next);
                        // A wait that ends without a value reports nothing: the scene's end has
                        // already reset the state.
                        if (finished) send(Internal{CaptureFinished{}});
                    }).cancellable(CancelID::work, true);
    // The timer is cancelled at once, so the shown time stays still while the clip is saved. The
    // stop effect reuses the work id and thereby cancels a start still running.
    return Effect::merge(Effect::cancel(CancelID::tick), std::move(stopping));
}

auto CameraCaptureReducer::on(State& state, const DevicesUpdated& action) const -> Effect
{
    state.devices = action.devices;
    bool kept = false;
    // Without a selection nothing counts as kept, so the first list to arrive selects its first
    // camera. With B chosen and a new list of A and C, the choice moves to A; an empty list clears
    // it.
    for (const auto& option : state.devices) kept = kept || (state.selectedCameraID && option.id == *state.selectedCameraID);
    if (!kept) {
        if (state.devices.empty()) state.selectedCameraID.reset();
        else state.selectedCameraID = state.devices.front().id;
    }
    remap(state);
    return {};
}

auto CameraCaptureReducer::on(State& state, const PermissionsUpdated& action) const -> Effect
{
    state.permissions = action.permissions;
    remap(state);
    return {};
}

auto CameraCaptureReducer::on(State& state, const PermissionRequested& action) const -> Effect
{
    // Sets one status from the answer and leaves the other alone, whereas PermissionsUpdated
    // replaces both.
    const PermissionStatus status = action.granted ? PermissionStatus::allowed : PermissionStatus::denied;
    if (action.kind == PermissionKind::camera) state.permissions.camera = status;
    else state.permissions.microphone = status;
    remap(state);
    return {};
}

auto CameraCaptureReducer::on(State& state, const ContextUpdated& action) const -> Effect
{
    // The duration is copied into the start work when record is pressed; a later change affects
    // the next clip.
    state.canAddVideoTrack = action.canAddVideoTrack;
    state.duration = action.duration;
    remap(state);
    return {};
}

// Playback stopping ends the clip only once it was seen running: the player may not have started yet.
auto CameraCaptureReducer::on(State& state, const PlaybackStateChanged& action) const -> Effect
{
    // No remap here, because the mapper reads neither playback flag.
    state.isPlaybackRunning = action.playing;
    if (action.playing) {
        state.hasSeenPlayback = true;
        return {};
    }
    // A report of not playing before playback was seen is ignored; playing followed by not playing
    // ends the clip just as StopTapped does.
    if (state.isRecording && !state.isStopping && state.hasSeenPlayback) return finishRecording(state);
    return {};
}

// The timer sleeps to whole seconds after the start, so a late wake does not push the next one.
auto CameraCaptureReducer::on(State& state, const CaptureStarted& action) const -> Effect
{
    // A stop may have begun before this action was handled; starting the timer then would leave it
    // running past the cancel that the stop sent.
    if (!state.isRecording || state.isStopping) return {};
    state.recordingStartMoment = action.startMoment;
    return Effect::run([clock = dependency<StoreKit::EffectClock>()](Send<Action> send) -> Task<> {
               const double start = clock->now();
               for (int second = 1;; ++second) {
                   // Counted from the fixed start: with a start at 100.0 and a wake at 101.3, the
                   // next deadline is 102.0 and not 102.3.
                   const double deadline = start + second;
                   const bool due = co_await clock->sleepUntil(deadline);
                   if (!due) co_return;
                   send(Internal{Tick{}});
               }
           })
        .cancellable(CancelID::tick, true);
}

auto CameraCaptureReducer::on(State& state, const Tick&) const -> Effect
{
    // Drops a tick that was sent just before the timer was cancelled.
    if (!state.isRecording || state.isStopping) return {};
    ++state.elapsedSeconds;
    remap(state);
    return {};
}

auto CameraCaptureReducer::on(State& state, const CaptureFinished&) const -> Effect
{
    // Ends a refused camera, a failed start and a completed stop alike, so it must also work when
    // CaptureStarted never came and no timer runs.
    resetRecording(state);
    return Effect::cancel(CancelID::tick);
}

// A stop under way goes on by itself (see the header); only its report back is dropped.
auto CameraCaptureReducer::on(State& state, const SceneFinished&) const -> Effect
{
    // Read before resetRecording, which clears the flag that decides below whether a capture has
    // to be cancelled.
    const bool wasRecording = state.isRecording;
    state.isObserving = false;
    state.isFinished = true;
    resetRecording(state);
    std::vector<Effect> effects{Effect::cancel(CancelID::cameras), Effect::cancel(CancelID::permissions),
                                Effect::cancel(CancelID::tick), Effect::cancel(CancelID::work)};
    if (wasRecording)
        effects.push_back(Effect::run([cancel = dependency<CancelEditorCameraCaptureUseCase>()]() -> Task<> {
            co_await cancel.execute();
        }));
    return Effect::merge(std::move(effects));
}

} // namespace EditorFeature
