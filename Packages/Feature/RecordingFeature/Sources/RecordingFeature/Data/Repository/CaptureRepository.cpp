/*
 * Carries a recording from request to finished take, in coroutines that work on the GUI thread.
 * One standing decides what may happen: a start needs idle, a stop acts on a countdown or a
 * recording, and setStanding passes each change to the readers. A take goes through start, run,
 * perhaps countDown, and begin, then through finish to complete or finishFailed, and backToIdle
 * clears up at the end of good and failed takes. Other work can run during an await, so the steps
 * come back to the GUI thread before they touch shared state.
 */
#include "RecordingFeature/Data/Repository/CaptureRepository.h"

#include "RecordingFeature/Data/Mapper/NewTakeMapper.h"
#include "RecordingFeature/Data/Mapper/SourceTitleMapper.h"
#include "RecordingFeature/Data/Mapper/SourcesMapper.h"
#include "RecordingFeature/Data/LocalDataSource/UnfinishedTakes.h"

#include <AsyncKit/Executor.h>
#include <CaptureKit/CameraTakeRecorder.h>
#include <CaptureKit/HostClock.h>
#include <CaptureKit/Recorder.h>
#include <FoundationKit/Log.h>

#include <utility>

namespace RecordingFeature {

namespace {

const QLoggingCategory& captureRepositoryLog() { return FoundationKit::logCategory("recording"); }

template <class Case>
bool is(const CaptureStanding& standing)
{
    return std::holds_alternative<Case>(standing.value);
}

// The last branch stands for all remaining cases, so a case added to SourceID would count as a
// camera here without a compile error.
SourceKind kindOf(const SourceID& source)
{
    return std::visit(
        [](const auto& id) {
            using Case = std::decay_t<decltype(id)>;
            if constexpr (std::is_same_v<Case, SourceID::Display>) return SourceKind::display;
            else if constexpr (std::is_same_v<Case, SourceID::Window>) return SourceKind::window;
            else if constexpr (std::is_same_v<Case, SourceID::Region>) return SourceKind::region;
            else return SourceKind::camera;
        },
        source.value);
}

// How stopping a recorder went wrong: its message, whether it saw no frame at all, and the movie it kept.
struct StopFailure {
    // Both recorders' failures are copied into this one form, so finishFailed need not know which
    // recorder was running.
    std::string message;
    bool noFrames = false;
    std::optional<CaptureKit::KeptMovie> kept;
};

// The bubble of a camera-only take: wide, in the bottom right corner, mirrored.
const RodeDid::WebcamLook cameraTakeLook{true, RodeDid::WebcamLook::Shape::wide, 0.22, 1.0, 1.0, true};

} // namespace

// The steps of a take, as coroutines that keep the repository alive while they run.
struct CaptureRepository::Steps {
    using Self = std::shared_ptr<CaptureRepository>;

    // The checks come before the first change, so a refusal has nothing to undo. Nothing is
    // awaited between the idle check and the starting standing, so of two starts close together
    // the second finds the standing taken and returns.
    static AsyncKit::Task<void> start(Self self, CaptureRequest request)
    {
        co_await AsyncKit::onMain();
        const auto permissions = self->permissions_->current();
        // Refusals say nothing: the screen sees only that the standing stays idle.
        if (!is<CaptureStanding::Idle>(self->standing_)) co_return;
        // A camera take needs the camera permission alone, any other source the screen permission
        // alone. A camera wished for beside the screen is looked at later, in run, where its
        // absence does not refuse the take.
        const bool camera = std::holds_alternative<SourceID::Camera>(request.source.value);
        if (camera ? permissions.camera != CaptureKit::Permissions::Microphone::allowed : !permissions.screen) co_return;
        const auto listing = SourcesMapper::map(self->sources_->listing(), self->sources_->cameras());
        if (!listing.contains(request.source)) co_return;
        const auto title = SourceTitleMapper::map(request.source, listing);
        if (!title) co_return;

        self->setStanding(CaptureStanding::starting());
        // The keeper leaves the library alone while the take's folder is written.
        self->hold_ = self->takes_->hold();
        // Hidden for screen takes, so our windows are not in the picture; a camera take does not
        // film the screen.
        if (!camera) self->capture_->hideApp();
        self->capture_->enableStopHotKey();
        const auto key = CaptureSourceKey::of(request.source);
        // A task of its own, so that stop can cancel the countdown through starting_ while this
        // coroutine waits for it. The arguments are taken by value and live in the new coroutine's
        // frame.
        const auto run = AsyncKit::spawn(AsyncKit::mainExecutor(), Steps::run(self, request, key, kindOf(request.source), *title));
        self->starting_ = run;
        co_await run;
        co_await AsyncKit::onMain();
        // A stop during the countdown has taken it out already, and a later start may hold its own.
        if (self->starting_ && self->starting_->isFinished()) self->starting_.reset();
    }

    // Sets the scene and counts down before begin makes any file, so a dropped countdown leaves no
    // folder behind. A camera take skips the second camera and the outline, and without a
    // countdown it also skips the wait for our windows to leave.
    static AsyncKit::Task<void> run(Self self, CaptureRequest request, CaptureSourceKey key, SourceKind kind, std::string title)
    {
        if (key.isCamera()) {
            // g++ 12 evaluates a co_await beside && again on resuming: the answer is named first.
            if (request.countdown >= 1) {
                const bool counted = co_await countDown(self, request.countdown, key);
                if (!counted) co_return;
            }
            co_await begin(self, request, key, kind, title);
            co_return;
        }
        // The permission is read again here because start checked only the screen permission for
        // this kind of take.
        if (request.cameraID && self->permissions_->current().camera == CaptureKit::Permissions::Microphone::allowed) {
            const bool filming = co_await self->capture_->startCamera(*request.cameraID);
            co_await AsyncKit::onMain();
            // Without the camera the take goes on, and says nothing of it.
            if (filming && is<CaptureStanding::Starting>(self->standing_))
                self->overlays_->showBubble(self->remembered_->looks().webcamLook, key);
        }
        self->overlays_->showOutline(key);
        // Zero or less means no countdown, yet the wait is still needed because hideApp was called
        // only shortly before.
        if (request.countdown < 1) {
            // Time for our windows to leave the screen before the first frame.
            if (!co_await self->clock_->sleep(leavingTime)) co_return;
            co_await AsyncKit::onMain();
            self->setStanding(CaptureStanding::starting());
        } else if (!co_await countDown(self, request.countdown, key)) {
            co_return;
        }
        co_await begin(self, request, key, kind, title);
    }

    // False when a stop cancelled it; the stop has restored everything then.
    static AsyncKit::Task<bool> countDown(Self self, int seconds, CaptureSourceKey key)
    {
        // With 3 seconds the standing and the overlay go through 3, 2 and 1, each for one
        // countStep, and then the standing is starting again.
        for (int left = seconds; left >= 1; --left) {
            self->setStanding(CaptureStanding::countingDown(left));
            self->overlays_->showCountdown(left, key);
            const bool slept = co_await self->clock_->sleep(countStep);
            // Either sign of a cancel ends the countdown: a sleep that was cut short, or a cancel
            // noticed after a full sleep. Nothing is put back here, because stop has already
            // called backToIdle and a change now would disturb the idle standing.
            if (!slept || AsyncKit::isCancelled()) co_return false;
            co_await AsyncKit::onMain();
        }
        // From here until begin sets the recording standing, a stop does nothing, since the
        // standing is no longer a countdown.
        self->setStanding(CaptureStanding::starting());
        self->overlays_->showPanel(self->standing_, key);
        co_return true;
    }

    // Makes the folder, starts the pointer and then the screen. Whatever fails, the take is taken
    // apart again and the standing returns to idle before the notice is sent, so a reader of the
    // notice can start anew.
    static AsyncKit::Task<void> begin(Self self, CaptureRequest request, CaptureSourceKey key, SourceKind kind,
                                      std::string title)
    {
        NewTakesLocalDataSourcing::Folder folder;
        try {
            folder = self->takes_->makeFolder();
        } catch (const std::exception& error) {
            self->backToIdle();
            self->tell(CaptureNotice::failed(error.what()));
            co_return;
        }
        RodeDid::Sound sound = self->soundToRecord(request.sound);
        // The pointer starts before the screen, so that it is already being followed at the first
        // frame; finish later hands finishPointer the start and duration that count.
        if (key.isCamera()) sound.system = false;  // a camera take records at most the microphone
        else self->capture_->startPointer(key, folder.url / "cursors");

        // The message is carried out of the handler because C++ allows no co_await inside a catch
        // block, and the clearing up must wait for the GUI thread.
        std::optional<std::string> failure;
        ScreenShapeDataModel shape;
        try {
            shape = co_await self->capture_->startScreen(key, request.fps, sound, folder.url / "screen.mov");
        } catch (const std::exception& error) {
            failure = error.what();
        }
        co_await AsyncKit::onMain();
        if (failure) {
            (void)self->capture_->finishPointer(0, 0);
            // Removed only after finishPointer, because the pointer was given a place inside this
            // folder.
            self->takes_->removeFolder(folder.url);
            self->backToIdle();
            self->tell(CaptureNotice::failed(*failure));
            co_return;
        }
        // Set before the recording standing is sent: finish returns at once without underWay_, so
        // a stop arriving in between would have no effect.
        self->underWay_ = UnderWay{folder.url, folder.name, kind, title, shape, request.fps};
        self->noteUnderWay(*self->underWay_, sound);
        self->setStanding(CaptureStanding::recording(self->now_()));
        self->overlays_->showPanel(self->standing_, key);
        // The camera is the whole picture of such a take, so its bubble has the fixed wide look.
        // For a screen take the bubble, if any, was shown in run, and the outline is lit to mark
        // that recording has begun.
        if (key.isCamera()) self->overlays_->showBubble(cameraTakeLook, key);
        else self->overlays_->lightOutline();
    }

    // What a stop does depends on the standing at the moment it reaches the GUI thread, not on
    // when it was asked for.
    static AsyncKit::Task<void> stop(Self self, bool fromBar)
    {
        co_await AsyncKit::onMain();
        if (is<CaptureStanding::Recording>(self->standing_)) {
            co_await finish(self, fromBar);
        } else if (is<CaptureStanding::CountingDown>(self->standing_)) {
            // Back to idle at once; the countdown ends at its next sleep without beginning.
            auto run = std::exchange(self->starting_, std::nullopt);
            // The task is taken out of starting_ and cancelled first, then everything is restored,
            // and only then is its end awaited. So the readers see idle without waiting for the
            // countdown's sleep to return.
            if (run) run->cancel();
            self->backToIdle();
            if (run) co_await *run;
        }
        // Starting, finishing and idle: nothing to stop.
    }

    // Ends the recorders in a fixed order: the screen first, because its start and duration tell
    // the camera and the pointer where the take ends.
    static AsyncKit::Task<void> finish(Self self, bool fromBar)
    {
        if (!self->underWay_) co_return;
        // A copy, because backToIdle resets underWay_ while the folder is still needed for the log
        // line below.
        const UnderWay under = *self->underWay_;
        // Leaving the recording standing before the first await makes a second stop do nothing.
        // The exchange also empties stopReason_, which is set only when writing failed, so the
        // next take does not show an old reason.
        self->setStanding(CaptureStanding::finishing(std::exchange(self->stopReason_, {})));
        self->overlays_->showPanel(self->standing_, std::nullopt);
        self->overlays_->hideOutline();
        // Read before hideBubble, since the look is known only while the bubble is shown.
        const auto placed = self->overlays_->placedLook();
        self->overlays_->hideBubble();

        // Kept outside the handlers so that finishFailed, which has to be awaited, can run after
        // them.
        std::optional<StopFailure> failure;
        ScreenRecordingDataModel screen;
        try {
            screen = co_await self->capture_->stopScreen();
        } catch (const CaptureKit::Recorder::Failure& error) {
            // Handlers are tried in order, so the two recorder failures come before the general
            // one, which can tell neither whether frames were seen nor what was kept.
            failure = StopFailure{error.what(), error.kind() == CaptureKit::Recorder::Failure::Kind::noFrames, error.kept};
        } catch (const CaptureKit::CameraTakeRecorder::Failure& error) {
            failure = StopFailure{error.what(), error.kind() == CaptureKit::CameraTakeRecorder::Failure::Kind::noFrames,
                                  error.kept};
        } catch (const std::exception& error) {
            failure = StopFailure{error.what(), false, std::nullopt};
        }
        co_await AsyncKit::onMain();
        if (failure) {
            co_await finishFailed(self, under, *failure, placed, fromBar);
            co_return;
        }
        // The camera is told to end where the screen ended, in host-clock seconds: a start of 100
        // and a duration of 12.5 give 112.5.
        const auto camera = co_await self->capture_->finishCamera(screen.start + screen.duration, under.folder);
        co_await AsyncKit::onMain();
        auto pointer = self->capture_->finishPointer(screen.start, screen.duration);
        // The take is added before backToIdle, which forgets the under-way note and lets go of the
        // hold. The other way round, the library could look at the folder before the take is in
        // it.
        self->complete(under, screen, std::move(pointer), camera.webcam, placed, fromBar);
        self->backToIdle();
        // Read and cleared in one step, so the next take does not start with this one's flag.
        const bool endedEarly = std::exchange(self->toldEndedEarly_, false);
        // Told only when more than one picture in a hundred was lost. Of 3000 pictures, 30 lost
        // give 3000 > 3000 and no notice, while 31 give 3100 and a notice. The product also avoids
        // dividing by zero when no pictures were counted.
        if (screen.lost * 100 > screen.pictures) {
            qCWarning(captureRepositoryLog(), "%d of %d pictures of the recording in %s could not be kept.", screen.lost,
                      screen.pictures, under.folder.c_str());
            // A notice replaces the one shown: why the take ended early matters more.
            if (!endedEarly) self->tell(CaptureNotice::picturesLost(screen.lost, screen.pictures));
        }
        // The camera's movie kept as written is the take's camera, as a screen movie kept so is the take.
        if (camera.webcam && camera.failure) self->tell(CaptureNotice::failed(keptTakeNotice(*camera.failure)));
    }

    // What was recorded is kept: read back into a take when the movie holds video, else left in its folder.
    static AsyncKit::Task<void> finishFailed(Self self, UnderWay under, StopFailure failure,
                                             std::optional<RodeDid::WebcamLook> placed, bool fromBar)
    {
        // The same file name that begin gave to startScreen.
        const auto movie = under.folder / "screen.mov";
        // The folder is removed only here, where the recorder saw no frame and kept no movie. In
        // the two outcomes below the folder stays.
        if (!failure.kept && failure.noFrames) {
            // Nothing was recorded at all.
            (void)self->capture_->finishPointer(0, 0);
            self->takes_->removeFolder(under.folder);
            self->backToIdle();
            self->tell(CaptureNotice::failed(failure.message));
            co_return;
        }
        // The recorder gave no duration, so it is read from the movie itself. No length means that
        // the movie cannot become a take.
        const auto length = failure.kept ? self->takes_->videoLength(movie) : std::nullopt;
        if (failure.kept && length) {
            qCCritical(captureRepositoryLog(), "The recording in %s did not finish (%s); the take is made from what was written.",
                       under.folder.c_str(), failure.message.c_str());
            // Start and sound come from the kept movie. The picture counts keep their default of
            // 0, as the failed stop did not report them.
            const ScreenRecordingDataModel screen{failure.kept->start, *length, failure.kept->sound, std::nullopt,
                                                  std::nullopt};
            const auto camera = co_await self->capture_->finishCamera(screen.start + screen.duration, under.folder);
            co_await AsyncKit::onMain();
            auto pointer = self->capture_->finishPointer(screen.start, screen.duration);
            self->complete(under, screen, std::move(pointer), camera.webcam, placed, fromBar);
            self->backToIdle();
            self->tell(CaptureNotice::failed(keptTakeNotice(failure.message)));
            co_return;
        }
        // The movie could not be made into a take, so none is added and no id is sent to the
        // readers; the notice names the folder instead. With no screen end known, the camera is
        // ended at the present host time.
        qCCritical(captureRepositoryLog(), "The recording in %s did not finish (%s); its files are kept there.", under.folder.c_str(),
                   failure.message.c_str());
        (void)co_await self->capture_->finishCamera(CaptureKit::hostTime(), under.folder);
        co_await AsyncKit::onMain();
        (void)self->capture_->finishPointer(0, 0);
        self->backToIdle();
        self->tell(CaptureNotice::failed(keptFilesNotice(failure.message, under.folder)));
    }

    // Follows the standing like any other reader, beginning with the present one, so it returns at
    // once when idle. Starting and finishing are only waited for: a start that turns into a
    // recording comes round the loop again and is then stopped. With one element buffered, the
    // idle standing sent during stop is waiting for the next turn.
    static AsyncKit::Task<void> finishBeforeQuitting(Self self)
    {
        co_await AsyncKit::onMain();
        auto standings = self->standingReaders_.stream(AsyncKit::BufferingPolicy::newest(1), self->standing_);
        while (auto standing = co_await standings.next()) {
            if (is<CaptureStanding::Idle>(*standing)) co_return;
            if (is<CaptureStanding::CountingDown>(*standing) || is<CaptureStanding::Recording>(*standing))
                co_await stop(self, false);
        }
    }
};

// Listening begins after construction because weak_from_this gives a usable pointer only once a
// shared_ptr owns the repository.
std::shared_ptr<CaptureRepository> CaptureRepository::make(std::shared_ptr<CaptureLocalDataSourcing> capture,
                                                           std::shared_ptr<CaptureOverlaysLocalDataSourcing> overlays,
                                                           std::shared_ptr<SourcesLocalDataSourcing> sources,
                                                           std::shared_ptr<PermissionsLocalDataSourcing> permissions,
                                                           std::shared_ptr<NewTakesLocalDataSourcing> takes,
                                                           std::shared_ptr<RememberedLooksLocalDataSourcing> remembered,
                                                           std::shared_ptr<AsyncKit::Clock> clock, Now now)
{
    std::shared_ptr<CaptureRepository> repository(new CaptureRepository(std::move(capture), std::move(overlays),
                                                                        std::move(sources), std::move(permissions),
                                                                        std::move(takes), std::move(remembered),
                                                                        std::move(clock), std::move(now)));
    repository->listen();
    return repository;
}

// An empty now is replaced by the system's date, so now_ can be called without a check.
CaptureRepository::CaptureRepository(std::shared_ptr<CaptureLocalDataSourcing> capture,
                                     std::shared_ptr<CaptureOverlaysLocalDataSourcing> overlays,
                                     std::shared_ptr<SourcesLocalDataSourcing> sources,
                                     std::shared_ptr<PermissionsLocalDataSourcing> permissions,
                                     std::shared_ptr<NewTakesLocalDataSourcing> takes,
                                     std::shared_ptr<RememberedLooksLocalDataSourcing> remembered,
                                     std::shared_ptr<AsyncKit::Clock> clock, Now now)
    : capture_(std::move(capture)),
      overlays_(std::move(overlays)),
      sources_(std::move(sources)),
      permissions_(std::move(permissions)),
      takes_(std::move(takes)),
      remembered_(std::move(remembered)),
      clock_(std::move(clock)),
      now_(now ? std::move(now) : Now(&FoundationKit::Date::now))
{
}

// Reached because the listeners hold only weak pointers between elements; cancelling ends those
// still waiting for one.
CaptureRepository::~CaptureRepository()
{
    for (const auto& listener : listeners_) listener.cancel();
}

// Starts one loop for each way a recording can be ended from outside the use cases: the hot key,
// the bar and an interruption. All three end in Steps::stop.
void CaptureRepository::listen()
{
    // A strong pointer here would keep the repository alive as long as its own listeners run. Each
    // loop locks the weak one for a single element and drops it before waiting again.
    const std::weak_ptr<CaptureRepository> weak = weak_from_this();
    listeners_.push_back(AsyncKit::spawn(AsyncKit::mainExecutor(),
                                         [weak, presses = capture_->stopHotKeyPresses()]() mutable -> AsyncKit::Task<void> {
        while (co_await presses.next()) {
            auto self = weak.lock();
            if (!self) co_return;
            co_await Steps::stop(self, false);
        }
    }));
    // Each element is the fromBar flag, which goes through finish and complete into the take's
    // stoppedFromBar.
    listeners_.push_back(AsyncKit::spawn(AsyncKit::mainExecutor(),
                                         [weak, presses = overlays_->barPresses()]() mutable -> AsyncKit::Task<void> {
        while (auto fromBar = co_await presses.next()) {
            auto self = weak.lock();
            if (!self) co_return;
            co_await Steps::stop(self, *fromBar);
        }
    }));
    listeners_.push_back(AsyncKit::spawn(AsyncKit::mainExecutor(),
                                         [weak, interruptions = capture_->interruptions()]() mutable -> AsyncKit::Task<void> {
        while (auto interruption = co_await interruptions.next()) {
            auto self = weak.lock();
            if (!self) co_return;
            // Outside a recording there is nothing to end, and a screen that cannot start is told
            // of by begin. The loop goes on listening for later takes.
            if (!is<CaptureStanding::Recording>(self->standing_)) continue;
            if (interruption->writeFailed && self->underWay_) {
                // Said at once, on the bar and in the window; the take keeps what was written, and its name says
                // that it was cut off, as a take read back after a crash does.
                self->tell(CaptureNotice::failed(interruption->reason));
                // Makes finish leave out the notice about lost pictures, which would replace this
                // one.
                self->toldEndedEarly_ = true;
                self->stopReason_ = interruption->reason;
                // Must come before the stop below, because finish copies underWay_ at its
                // beginning and would miss the new name.
                self->underWay_->name += UnfinishedTakes::endedEarly;
            } else if (!interruption->stoppedByUser) {
                // A stop from the system's controls skips the notice, but the take is still
                // finished by the stop below.
                self->tell(CaptureNotice::endedEarly(interruption->reason));
                self->toldEndedEarly_ = true;
            }
            co_await Steps::stop(self, false);
        }
    }));
}

bool CaptureRepository::isRecording() const { return !is<CaptureStanding::Idle>(standing_); }

AsyncKit::Task<void> CaptureRepository::start(CaptureRequest request) { return Steps::start(shared_from_this(), std::move(request)); }

AsyncKit::Task<void> CaptureRepository::stop(bool fromBar) { return Steps::stop(shared_from_this(), fromBar); }

AsyncKit::Task<void> CaptureRepository::finishBeforeQuitting() { return Steps::finishBeforeQuitting(shared_from_this()); }

namespace {

// The maker is taken by value, so it and the repository it holds stay in the coroutine's frame
// while it waits for the GUI thread.
template <class T>
AsyncKit::Task<AsyncKit::AsyncStream<T>> readerOf(std::function<AsyncKit::AsyncStream<T>()> make)
{
    co_await AsyncKit::onMain();
    co_return make();
}

} // namespace

AsyncKit::Task<AsyncKit::AsyncStream<CaptureStanding>> CaptureRepository::standing()
{
    auto self = shared_from_this();
    // Made on the GUI thread, so the first element is the standing at that moment and no change slips between.
    return readerOf<CaptureStanding>([self] {
        return self->standingReaders_.stream(AsyncKit::BufferingPolicy::newest(1), self->standing_);
    });
}

// Unbounded, so a slow reader still gets each id; the standing keeps only its newest because older
// ones no longer matter.
AsyncKit::Task<AsyncKit::AsyncStream<FoundationKit::Uuid>> CaptureRepository::made()
{
    auto self = shared_from_this();
    return readerOf<FoundationKit::Uuid>([self] { return self->madeReaders_.stream(AsyncKit::BufferingPolicy::unbounded()); });
}

AsyncKit::Task<AsyncKit::AsyncStream<CaptureNotice>> CaptureRepository::notices()
{
    auto self = shared_from_this();
    return readerOf<CaptureNotice>([self] { return self->noticeReaders_.stream(AsyncKit::BufferingPolicy::unbounded()); });
}

// The strong pointer is taken before the first await, so the repository cannot go away while the
// user draws.
AsyncKit::Task<std::optional<FoundationKit::Rect>> CaptureRepository::pickRegion(std::uint32_t display,
                                                                                 std::optional<FoundationKit::Rect> current)
{
    auto self = shared_from_this();
    co_await AsyncKit::onMain();
    if (!is<CaptureStanding::Idle>(self->standing_)) co_return std::nullopt;
    co_return co_await self->overlays_->pickRegion(display, current);
}

AsyncKit::Task<SourceChoice> CaptureRepository::sourceChoice()
{
    auto self = shared_from_this();
    co_await AsyncKit::onMain();
    co_return self->keptSource_;
}

AsyncKit::Task<void> CaptureRepository::keepSourceChoice(SourceChoice choice)
{
    auto self = shared_from_this();
    co_await AsyncKit::onMain();
    self->keptSource_ = std::move(choice);
}

// An equal standing is not sent again, so setting starting twice on the way to a recording reaches
// the readers once.
void CaptureRepository::setStanding(CaptureStanding standing)
{
    if (standing == standing_) return;
    standing_ = std::move(standing);
    standingReaders_.send(standing_);
}

// A microphone that may not be recorded is left out without refusing the take: the choice of both
// with a denied microphone gives computer sound alone.
RodeDid::Sound CaptureRepository::soundToRecord(SoundChoice choice) const
{
    const auto permissions = permissions_->current();
    const bool computer = choice == SoundChoice::computer || choice == SoundChoice::both;
    const bool microphone = permissions.canRecordMicrophone
        && (choice == SoundChoice::microphone || choice == SoundChoice::both)
        && permissions.microphone == CaptureKit::Permissions::Microphone::allowed;
    return {computer, microphone};
}

// Writes the pointer file, adds the take and only then sends its id, so that a reader who looks
// the take up finds it added. The look is remembered only when the take has a camera file and the
// bubble was shown at the end.
void CaptureRepository::complete(const UnderWay& under, const ScreenRecordingDataModel& screen,
                                 std::optional<PointerDataModel> pointer, std::optional<RodeDid::Webcam> webcam,
                                 std::optional<RodeDid::WebcamLook> placed, bool fromBar)
{
    // The values are matched to the fields by position, so a field added to CapturedTakeDataModel
    // has to be added here and in noteUnderWay at the same place.
    const CapturedTakeDataModel captured{FoundationKit::Uuid::random(), now_(), under.folder, under.name, under.kind,
                                         under.title, under.shape, screen, under.fps, pointer, fromBar, webcam, placed,
                                         remembered_->looks()};
    const RodeDid::Take take = NewTakeMapper::map(captured);
    // A take without a pointer record (a camera take) still gets its file: an empty track.
    takes_->writePointer(pointer ? pointer->track : RodeDid::CursorTrack{}, take.folder / take.trackFile.value_or("cursor.json"));
    takes_->add(take);
    if (webcam && placed) remembered_->rememberWebcamLook(*placed);
    madeReaders_.send(take.id);
}

// The one way back to idle, for finished takes, failures and dropped countdowns alike. It is
// called from different depths of a take, so each part is hidden or ended whether or not it was
// shown or started.
void CaptureRepository::backToIdle()
{
    overlays_->hideBubble();
    capture_->cancelCamera();
    capture_->disableStopHotKey();
    capture_->showApp();
    overlays_->hidePanel();
    overlays_->hideOutline();
    // Before the reset, which would lose the folder. After a dropped countdown there is no
    // underWay_ and nothing to forget.
    if (underWay_) takes_->forgetUnderWay(underWay_->folder);
    underWay_.reset();
    setStanding(CaptureStanding::idle());
    // Let go last, when no step of this take has work left in its folder.
    hold_.reset();
}

// Describes the running recording in the form of a finished take, with start and duration at 0 and
// no pointer record, as these are not known yet. Its id is not the final one, since complete draws
// another.
void CaptureRepository::noteUnderWay(const UnderWay& under, RodeDid::Sound sound)
{
    const auto cameraFile = capture_->cameraFile();
    std::optional<RodeDid::Webcam> webcam;
    if (cameraFile) webcam = RodeDid::Webcam{"camera.mov", 0};
    const ScreenRecordingDataModel screen{0, 0, sound, std::nullopt, std::nullopt};
    const CapturedTakeDataModel captured{FoundationKit::Uuid::random(), now_(), under.folder, under.name, under.kind,
                                         under.title, under.shape, screen, under.fps, std::nullopt, false, webcam,
                                         overlays_->placedLook(), remembered_->looks()};
    takes_->noteUnderWay(NewTakeMapper::map(captured), cameraFile);
}

void CaptureRepository::tell(CaptureNotice notice) { noticeReaders_.send(notice); }

// The sentence is appended after a space, so the message should bring its own full stop: "The disk
// is full." becomes "The disk is full. What was recorded up to then is kept."
std::string CaptureRepository::keptTakeNotice(const std::string& message)
{
    return message + " What was recorded up to then is kept.";
}

std::string CaptureRepository::keptFilesNotice(const std::string& message, const std::filesystem::path& folder)
{
    return message + " The recorded files are kept in " + folder.string() + ".";
}

} // namespace RecordingFeature
