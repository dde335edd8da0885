/*
 * Puts the recording feature together and hands out closures over its use cases. The public
 * constructor taking the dependencies makes the machinery, a private one builds the repository and
 * data sources on it, and the last one spawns three tasks on the main executor: one gets the
 * notice stream, one keeps a scripted source kind, one shows notices to the user. Starting a
 * recording and reading the source choice are then wrapped to wait for the first two. The getters
 * copy from useCases_ after that, so what they return needs no module to run.
 */
#include "RecordingFeature/RecordingModule.h"

#include "RecordingFeature/Data/CaptureMachinery.h"
#include "RecordingFeature/Data/LocalDataSource/CaptureChoicesLocalDataSource.h"
#include "RecordingFeature/Data/LocalDataSource/CaptureLocalDataSource.h"
#include "RecordingFeature/Data/LocalDataSource/CaptureOverlaysLocalDataSource.h"
#include "RecordingFeature/Data/LocalDataSource/NewTakesLocalDataSource.h"
#include "RecordingFeature/Data/LocalDataSource/PermissionsLocalDataSource.h"
#include "RecordingFeature/Data/LocalDataSource/RememberedLooksLocalDataSource.h"
#include "RecordingFeature/Data/LocalDataSource/SourcesLocalDataSource.h"
#include "RecordingFeature/Data/Repository/CaptureRepository.h"
#include "RecordingFeature/UI/NewRecording/NewRecordingCoordinator.h"

#include <AsyncKit/ContinuousClock.h>
#include <AsyncKit/Executor.h>
#include <CaptureKit/Permissions.h>
#include <MappingKit/StreamMapping.h>

namespace RecordingFeature {

using RecordingFeatureInterface::RecordingDependencies;
using RecordingFeatureInterface::RecordingHost;
using RecordingFeatureInterface::RecordingSourceKind;
using RecordingFeatureInterface::RecordingStanding;
using AsyncKit::AsyncStream;
using AsyncKit::Task;

namespace {

SourceKind sourceKind(RecordingSourceKind kind)
{
    switch (kind) {
    case RecordingSourceKind::display: return SourceKind::display;
    case RecordingSourceKind::window: return SourceKind::window;
    case RecordingSourceKind::region: return SourceKind::region;
    case RecordingSourceKind::camera: return SourceKind::camera;
    }
    // Reached only by a value outside the four named kinds, which then counts as a display.
    return SourceKind::display;
}

std::shared_ptr<CaptureMachinery> makeMachinery(const RecordingDependencies& dependencies)
{
    // A null here means that the dependencies bring no permissions of their own, and the shared
    // ones are used.
    auto* permissions = dependencies.permissions();
    return std::make_shared<CaptureMachinery>(permissions ? permissions : &CaptureKit::Permissions::shared());
}

// The sources and permissions objects made here are separate from those the module gives to the
// use cases; what the two sets have in common is the machinery, so that must be the same one for
// both.
std::shared_ptr<CaptureRepositoring> makeRepository(const std::shared_ptr<CaptureMachinery>& machinery,
                                                    const RecordingDependencies& dependencies)
{
    return CaptureRepository::make(
        std::make_shared<CaptureLocalDataSource>(machinery), std::make_shared<CaptureOverlaysLocalDataSource>(machinery),
        std::make_shared<SourcesLocalDataSource>(machinery), std::make_shared<PermissionsLocalDataSource>(machinery),
        std::make_shared<NewTakesLocalDataSource>(dependencies.keeper()), std::make_shared<RememberedLooksLocalDataSource>(),
        std::make_shared<AsyncKit::ContinuousClock>());
}

// The wrappers are plain functions: their parameters live in the coroutine's frame, so a closure handed out
// may go before the task it made has ended.
Task<> startAfter(AsyncKit::TaskHandle<void> reading, StartRecordingUseCase start, CaptureRequest request)
{
    // Until this wait ends no start reaches the repository, so a start asked for right after
    // construction is held back rather than refused.
    co_await reading;
    co_await start.execute(std::move(request));
}

Task<SourceChoice> sourceChoiceAfter(AsyncKit::TaskHandle<void> keeping, GetSourceChoiceUseCase get)
{
    co_await keeping;
    co_return co_await get.execute();
}

Task<> run(std::function<Task<>()> execute)
{
    // execute stays in this frame until the inner task ends, which keeps the repository captured
    // by the live lambda within reach each time that lambda resumes.
    co_await execute();
}

template <class T>
Task<AsyncStream<T>> stream(std::function<Task<AsyncStream<T>>()> execute)
{
    co_return co_await execute();
}

Task<AsyncStream<RecordingStanding>> standingStream(StreamCaptureStandingUseCase stream)
{
    auto source = co_await stream.execute();
    // Only the newest standing is kept: if countingDown 3 and then 2 arrive before the reader
    // asks, it gets 2.
    co_return MappingKit::mapped(std::move(source), AsyncKit::BufferingPolicy::newest(1),
                                 [](const CaptureStanding& standing) { return RecordingModule::standing(standing); });
}

} // namespace

// The pointer must not be null, as it is dereferenced at once. The module does not store it: the
// dependencies are read while constructing.
RecordingModule::RecordingModule(std::shared_ptr<const RecordingDependencies> dependencies)
    : RecordingModule(makeMachinery(*dependencies), *dependencies)
{
}

// Takes the machinery by name so that the repository and the data sources are all built on the
// same one. The body runs after the constructor it delegates to, so the use cases are set and the
// three tasks spawned by the time the recovery below begins.
RecordingModule::RecordingModule(const std::shared_ptr<CaptureMachinery>& machinery,
                                 const RecordingDependencies& dependencies)
    : RecordingModule(makeRepository(machinery, dependencies), std::make_shared<SourcesLocalDataSource>(machinery),
                      std::make_shared<CaptureChoicesLocalDataSource>(dependencies.defaultsSuiteName()),
                      std::make_shared<PermissionsLocalDataSource>(machinery), dependencies.scriptedStart(),
                      dependencies.scriptedSourceKind(), dependencies.showNotice())
{
    // What a run that ended while recording left behind is a take again before anyone looks at the library.
    NewTakesLocalDataSource(dependencies.keeper()).recoverUnfinished(machinery->cameraFolder());
    // A stored choice that is not offered is set right at start-up, so the window says so with the rest of what
    // it found in the settings, and once.
    CaptureChoicesLocalDataSource(dependencies.defaultsSuiteName()).choices();
}

// Takes ready-made parts, so it can also be called directly with other implementations. The tasks
// it spawns capture shared pointers and handles, never this.
RecordingModule::RecordingModule(std::shared_ptr<CaptureRepositoring> repository,
                                 std::shared_ptr<SourcesLocalDataSourcing> sources,
                                 std::shared_ptr<CaptureChoicesLocalDataSourcing> choices,
                                 std::shared_ptr<PermissionsLocalDataSourcing> permissions, bool scriptedStart,
                                 std::optional<RecordingSourceKind> scriptedSourceKind, ShowNotice showNotice)
{
    auto& main = AsyncKit::mainExecutor();
    // The notice reader, registered by the repository before any start can tell a notice.
    auto notices = std::make_shared<std::optional<AsyncStream<CaptureNotice>>>();
    // The handle carries no value, so the stream passes through the shared box to the task that
    // shows notices.
    auto reading = AsyncKit::spawn(main, [repository, notices]() -> Task<> {
        *notices = co_await repository->notices();
    });
    auto keeping = AsyncKit::spawn(main, [repository, scriptedSourceKind]() -> Task<> {
        // Without a scripted kind the task ends here, leaves the kept choice alone and lets the
        // first source-choice read go on.
        if (!scriptedSourceKind) co_return;
        SourceChoice choice{sourceKind(*scriptedSourceKind), std::nullopt};
        co_await repository->keepSourceChoice(std::move(choice));
    });

    useCases_ = RecordingUseCases::live(repository, std::move(sources), std::move(choices), std::move(permissions));
    // The capture copies the live use case before the assignment replaces it, so the wrapper calls
    // the live one and not itself. The lambda is no coroutine: it passes copies to startAfter,
    // whose frame then owns them.
    useCases_.startRecording = {[start = useCases_.startRecording, reading](CaptureRequest request) {
        return startAfter(reading, start, std::move(request));
    }};
    useCases_.getSourceChoice = {[get = useCases_.getSourceChoice, keeping] { return sourceChoiceAfter(keeping, get); }};
    scriptedStart_ = scriptedStart;

    // Kept in a member so that the destructor can cancel it.
    tending_ = AsyncKit::spawn(main, [reading, notices, showNotice = std::move(showNotice)]() -> Task<> {
        co_await reading;
        // The box is empty if the first task ended without storing a stream; there is then nothing
        // to read.
        if (!*notices) co_return;
        // The stream moves into this task's frame and the box is emptied, so from here on this
        // task alone holds it.
        auto stream = std::move(**notices);
        notices->reset();
        while (auto notice = co_await stream.next()) {
            // Without a function to show them, notices are still taken from the stream, so they do
            // not pile up in it.
            if (!showNotice) continue;
            // A failure's reason is shown as it stands, while the other two kinds are worded by
            // the functions below. A notice of a further kind would pass without a message.
            if (auto* failed = std::get_if<CaptureNotice::Failed>(&notice->value)) showNotice(failed->reason);
            else if (auto* early = std::get_if<CaptureNotice::EndedEarly>(&notice->value))
                showNotice(endedEarlyNotice(early->reason));
            else if (auto* lost = std::get_if<CaptureNotice::PicturesLost>(&notice->value))
                showNotice(picturesLostNotice(lost->lost, lost->pictures));
        }
    });
}

RecordingModule::~RecordingModule()
{
    // Only the notice task is cancelled. The other two are left to finish, because use cases
    // already handed out may still be waiting on them.
    tending_.cancel();
}

std::shared_ptr<CoordinatorsKit::Coordinator>
RecordingModule::getNewRecordingCoordinator(std::shared_ptr<CoordinatorsKit::ScenePlace> place, RecordingHost host)
{
    // useCases_ already holds the wrapped versions, so a start made from this screen waits for the
    // notice reader too.
    return NewRecordingCoordinator::make(std::move(place), std::move(host), useCases_, scriptedStart_);
}

RecordingFeatureInterface::IsRecordingUseCase RecordingModule::getIsRecordingUseCase()
{
    // Copies the use case instead of capturing this, so the closure may outlive the module. It
    // must be called on the main thread, which the live use case checks.
    return [isRecording = useCases_.isRecording] { return isRecording.execute(); };
}

RecordingFeatureInterface::StreamRecordingStandingUseCase RecordingModule::getStreamRecordingStandingUseCase()
{
    return [stream = useCases_.streamCaptureStanding] { return standingStream(stream); };
}

RecordingFeatureInterface::StreamRecordingsMadeUseCase RecordingModule::getStreamRecordingsMadeUseCase()
{
    return [made = useCases_.streamRecordingsMade.execute] { return stream(made); };
}

RecordingFeatureInterface::StopRecordingUseCase RecordingModule::getStopRecordingUseCase()
{
    // run takes its own copy of stop, so the returned closure may be destroyed while the task is
    // still under way.
    return [stop = useCases_.stopRecording.execute] { return run(stop); };
}

RecordingFeatureInterface::FinishBeforeQuittingUseCase RecordingModule::getFinishBeforeQuittingUseCase()
{
    return [finish = useCases_.finishBeforeQuitting.execute] { return run(finish); };
}

RecordingStanding RecordingModule::standing(const CaptureStanding& standing)
{
    return std::visit(
        [](const auto& value) -> RecordingStanding {
            using T = std::decay_t<decltype(value)>;
            // The last branch takes whatever the others do not name, so a case added to
            // CaptureStanding would compile and show as finishing until it gets a branch here.
            // CountingDown with 3 seconds becomes countingDown(3).
            if constexpr (std::is_same_v<T, CaptureStanding::CountingDown>) return RecordingStanding::countingDown(value.seconds);
            else if constexpr (std::is_same_v<T, CaptureStanding::Recording>) return RecordingStanding::recording(value.since);
            else if constexpr (std::is_same_v<T, CaptureStanding::Idle>) return RecordingStanding::idle();
            else if constexpr (std::is_same_v<T, CaptureStanding::Starting>) return RecordingStanding::starting();
            else return RecordingStanding::finishing();
        },
        standing.value);
}

// The numbers go in as given, and the wording does not change for one: 1 of 300 reads "1 of 300
// pictures".
std::string RecordingModule::picturesLostNotice(int lost, int pictures)
{
    return "The computer was too busy to keep up: " + std::to_string(lost) + " of " + std::to_string(pictures)
        + " pictures of the recording could not be kept.";
}

std::string RecordingModule::endedEarlyNotice(const std::string& reason)
{
    return "The recording ended early: " + reason;
}

} // namespace RecordingFeature
