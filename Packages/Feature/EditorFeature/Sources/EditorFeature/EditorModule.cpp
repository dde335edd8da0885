/*
 * Wires the editor's sources, repositories and use cases together, then hands them out as scene
 * kits, coordinators and closures for the application. The shorter constructor makes the default
 * sources and delegates to the longer one, which builds the repositories first, the use cases over
 * them next, and last the task that shows notices, since that task reads a finished use case. The
 * getters copy a single use case into a closure, and the coroutines near the top turn its domain
 * values into the interface's own types. Scripted values, when present, steer the export
 * destination, the panel tab, the layout and the opening.
 */
#include "EditorFeature/EditorModule.h"

#include "EditorFeature/Data/LocalDataSource/CameraCaptureLocalDataSource.h"
#include "EditorFeature/Data/LocalDataSource/CameraDevicesLocalDataSource.h"
#include "EditorFeature/Data/LocalDataSource/EditorDefaultsLocalDataSource.h"
#include "EditorFeature/Data/LocalDataSource/ExportsLocalDataSource.h"
#include "EditorFeature/Data/LocalDataSource/LookPicturesLocalDataSource.h"
#include "EditorFeature/Data/LocalDataSource/MediaLocalDataSource.h"
#include "EditorFeature/Data/LocalDataSource/PanelTabLocalDataSource.h"
#include "EditorFeature/Data/LocalDataSource/PickedFilesLocalDataSource.h"
#include "EditorFeature/Data/LocalDataSource/PicturesLocalDataSource.h"
#include "EditorFeature/Data/LocalDataSource/PlaybackLocalDataSource.h"
#include "EditorFeature/Data/LocalDataSource/PlayersLocalDataSource.h"
#include "EditorFeature/Data/LocalDataSource/PointerButtonsLocalDataSource.h"
#include "EditorFeature/Data/LocalDataSource/PointerTracksLocalDataSource.h"
#include "EditorFeature/Data/LocalDataSource/RecordingsLocalDataSource.h"
#include "EditorFeature/Data/LocalDataSource/RefusalSoundLocalDataSource.h"
#include "EditorFeature/Data/LocalDataSource/RememberedLooksLocalDataSource.h"
#include "EditorFeature/Data/LocalDataSource/SoundFilesLocalDataSource.h"
#include "EditorFeature/Data/LocalDataSource/WorkspaceLocalDataSource.h"
#include "EditorFeature/Data/Mapper/EditorLayoutMapper.h"
#include "EditorFeature/Data/Mapper/OpeningScriptMapper.h"
#include "EditorFeature/Data/Repository/CarryRepository.h"
#include "EditorFeature/Data/Repository/EditsRepository.h"
#include "EditorFeature/Data/Repository/ExportRepository.h"
#include "EditorFeature/EditorStrings.h"
#include "EditorFeature/UI/Editor/EditorCoordinator.h"
#include "EditorFeature/UI/EmptyEditor/EmptyEditorCoordinator.h"

#include <AsyncKit/ContinuousClock.h>
#include <MediaKit/PartialFile.h>
#include <AsyncKit/Executor.h>
#include <MappingKit/StreamMapping.h>
#include <TakeKeeperKit/TakeKeeper.h>

namespace EditorFeature {

using AsyncKit::AsyncStream;
using AsyncKit::Task;
using namespace EditorFeatureInterface;

namespace {

// Reads one optional field of the script, chosen by member pointer. No script and a script without
// that word both answer nullopt, so callers need a single check.
std::optional<std::string> scriptedWord(const std::optional<EditorScripted>& scripted,
                                        std::optional<std::string> EditorScripted::*word)
{
    return scripted ? (*scripted).*word : std::nullopt;
}

// A scripted export path becomes the picker's fixed destination; without one the destination stays
// empty. The prompt function is passed in either way.
std::shared_ptr<PickedFilesLocalDataSourcing> picker(std::shared_ptr<EditorDefaultsLocalDataSourcing> defaults,
                                                     const std::optional<EditorScripted>& scripted)
{
    std::optional<std::filesystem::path> destination;
    if (auto to = scriptedWord(scripted, &EditorScripted::exportsTo)) destination = std::filesystem::path(*to);
    return std::make_shared<PickedFilesLocalDataSource>(std::move(defaults), &PickedFilesLocalDataSource::prompt,
                                                        std::move(destination));
}

// Taken by value so that the function lives in the coroutine's frame. A reference into the
// bridge's closure could dangle once that closure is gone.
Task<AsyncStream<EditorCapturePermissions>> permissionStream(std::function<AsyncStream<EditorCapturePermissions>()> stream)
{
    co_return stream();
}

Task<void> openingSettings(std::function<void(EditorPermissionKind)> open, EditorPermissionKind kind)
{
    // The hop comes before the call, so open runs on the GUI thread whichever executor awaits the
    // task.
    co_await AsyncKit::onMain();
    open(kind);
}

// Asks the dependencies for their functions once, here, and keeps only what they return. The
// closures hold no reference to the dependencies, so the bridge can outlive the argument.
EditorPermissionsBridge bridge(const EditorDependencies& dependencies)
{
    EditorPermissionsBridge bridge;
    bridge.stream = [stream = dependencies.capturePermissions()] { return permissionStream(stream); };
    bridge.request = dependencies.requestCapturePermission();
    bridge.openSettings = [open = dependencies.openPermissionSettings()](EditorPermissionKind kind) {
        return openingSettings(open, kind);
    };
    return bridge;
}

// Shows each notice as it comes, holding the stream and showNotice only.
Task<void> tending(AsyncStream<EditNotice> notices, std::function<void(std::string)> showNotice)
{
    // Ends when the stream does. An empty showNotice would throw std::bad_function_call if called,
    // so it is checked each time, and notices are still drained without it.
    while (auto notice = co_await notices.next()) {
        if (showNotice) showNotice(EditorStrings::Notice::words(*notice));
    }
}

// The wrappers are plain functions: their parameters live in the coroutine's frame, so a closure handed out
// may go before the task it made has ended.
// The guest and the answer are named apart: g++ 12 misplaces the frame of a coroutine awaiting in a switch's
// or an if's condition with a temporary to destroy (the returned task then never runs its body).
Task<EditorAngleOutcome> addingAngle(AddAngleUseCase addAngle, FoundationKit::Uuid guest, FoundationKit::Uuid host)
{
    Guest adding = Guest::recording(guest);
    const AngleOutcome outcome = co_await addAngle.execute(std::move(adding), host, std::nullopt, false);
    // There is no default case, which lets the compiler warn when AngleOutcome gains a value that
    // has no counterpart here.
    switch (outcome) {
    case AngleOutcome::linedUp: co_return EditorAngleOutcome::linedUp;
    case AngleOutcome::notLinedUp: co_return EditorAngleOutcome::notLinedUp;
    case AngleOutcome::notAdded: co_return EditorAngleOutcome::notAdded;
    }
    // Reached only by a value outside the named cases. Without it the coroutine would run off its
    // end with no result, which is undefined behaviour.
    co_return EditorAngleOutcome::notAdded;
}

Task<AsyncStream<std::optional<FoundationKit::Uuid>>> carried(StreamCarriedRecordingUseCase stream)
{
    co_return co_await stream.execute();
}

// Two stages: the await yields the domain stream, then standings wraps it so that each element is
// translated as it is read. The stream is moved because the mapped one takes it over.
Task<AsyncStream<EditorExportStanding>> exportStanding(StreamExportStandingUseCase stream)
{
    auto standings = co_await stream.execute();
    co_return EditorModule::standings(std::move(standings));
}

Task<AsyncStream<EditorPutInStanding>> puttingInStanding(StreamEditWorkUseCase stream)
{
    auto work = co_await stream.execute();
    co_return EditorModule::putInStandings(std::move(work));
}

Task<AsyncStream<EditorVideoSaved>> videosSaved(StreamVideosSavedUseCase stream)
{
    co_return co_await stream.execute();
}

Task<void> finishing(FinishBeforeQuittingUseCase finish)
{
    co_await finish.execute();
}

} // namespace

// Passes a null picker on purpose, so that the other constructor makes one from the same defaults.
// The dependencies are copied rather than moved, because the other arguments read them and
// argument order is unspecified. The body runs after the delegated constructor has finished, so
// defaults_ is already set there.
EditorModule::EditorModule(std::shared_ptr<const EditorDependencies> dependencies)
    : EditorModule(dependencies, std::make_shared<EditorDefaultsLocalDataSource>(dependencies->defaultsSuiteName()),
                   nullptr, std::make_shared<WorkspaceLocalDataSource>(), std::make_shared<PlayersLocalDataSource>(),
                   std::make_shared<ExportsLocalDataSource>(), std::make_shared<PointerButtonsLocalDataSource>(),
                   std::make_shared<PanelTabLocalDataSource>(
                       PanelTabLocalDataSource::opening(scriptedWord(dependencies->scripted(), &EditorScripted::panelTab))),
                   std::make_shared<CameraDevicesLocalDataSource>())
{
    // Exports killed last time left their hidden partial files where the user exports, or where the
    // environment sends the export.
    if (auto folder = defaults_->exportFolder()) MediaKit::PartialFile::removeStale(*folder);
    if (auto to = scriptedWord(dependencies->scripted(), &EditorScripted::exportsTo)) {
        // For "clips/out.mp4" the folder is "clips"; for a bare "out.mp4" it is empty, and the
        // sweep below uses "." for the working directory.
        const auto folder = std::filesystem::path(*to).parent_path();
        // Skips the folder already swept above. Paths compare by their text, so two spellings of
        // one directory are swept twice.
        if (folder != defaults_->exportFolder()) MediaKit::PartialFile::removeStale(folder.empty() ? "." : folder);
    }
}

// The members set in the initialiser list are copies, because defaults and players are passed on
// again in the body. scripted_ must be set before the body, which reads it for the picker and for
// the use cases.
EditorModule::EditorModule(std::shared_ptr<const EditorDependencies> dependencies,
                           std::shared_ptr<EditorDefaultsLocalDataSourcing> defaults,
                           std::shared_ptr<PickedFilesLocalDataSourcing> picked,
                           std::shared_ptr<WorkspaceLocalDataSourcing> workspace,
                           std::shared_ptr<PlayersLocalDataSourcing> players,
                           std::shared_ptr<ExportsLocalDataSourcing> exports,
                           std::shared_ptr<PointerButtonsLocalDataSourcing> buttons,
                           std::shared_ptr<PanelTabLocalDataSourcing> panelTab,
                           std::shared_ptr<CameraDevicesLocalDataSourcing> cameras)
    : defaults_(defaults), scripted_(dependencies->scripted()), stopRecordingKey_(dependencies->stopRecordingKey()),
      players_(players)
{
    // The picker of the application's own defaults, unless a test gave one.
    if (!picked) picked = picker(defaults, scripted_);
    const std::shared_ptr<TakeKeeperKit::TakeKeeper> keeper = dependencies->keeper();
    // Every source over the keeper holds it too: the keeper outlives them.
    auto recordings = [keeper]() -> std::shared_ptr<RecordingsLocalDataSourcing> {
        // Members are destroyed in reverse order, so the source goes before the keeper it was
        // built over. Swapping these two would let the keeper go first.
        struct Held {
            std::shared_ptr<TakeKeeperKit::TakeKeeper> keeper;
            RecordingsLocalDataSource source;
        };
        auto held = std::make_shared<Held>(Held{keeper, RecordingsLocalDataSource(*keeper)});
        // An aliasing shared_ptr: it points at the source but shares ownership of the whole Held,
        // so the keeper stays alive as long as anyone holds the source. Each call of this lambda
        // makes a separate source over the one keeper.
        return {held, &held->source};
    };
    auto clock = std::make_shared<AsyncKit::ContinuousClock>();
    // The same buttons source goes to the use cases below, and the same clock to the edits
    // repository, so they are copied here and not moved.
    auto carry = std::make_shared<CarryRepository>(recordings(), buttons, clock);
    auto remembered = std::make_shared<RememberedLooksLocalDataSource>();
    auto edits = EditsRepository::make(recordings(), std::make_shared<MediaLocalDataSource>(), remembered,
                                       std::make_shared<PointerTracksLocalDataSource>(),
                                       std::make_shared<PicturesLocalDataSource>(),
                                       std::make_shared<SoundFilesLocalDataSource>(), clock);
    auto exporting = ExportRepository::make(recordings(), std::move(exports));
    auto lookPictures = std::make_shared<LookPicturesLocalDataSource>(LookPicturesLocalDataSource::applicationSupport());
    // The last use of picked, workspace, panelTab and cameras, hence the moves; players and
    // defaults are copied. Everything the use cases need must exist by this point.
    useCases_ = EditorUseCases::live(edits, carry, exporting, std::move(picked), lookPictures, defaults,
                                     std::make_shared<RefusalSoundLocalDataSource>(), recordings(), buttons,
                                     std::move(workspace), players, std::move(panelTab), std::move(cameras),
                                     bridge(*dependencies), scripted_);

    // The reader is open before the task's first turn, so a notice sent meanwhile waits in its buffer.
    tending_ = AsyncKit::spawn(AsyncKit::mainExecutor(),
                               tending(useCases_.streamEditNotices.execute(), dependencies->showNotice()));
}

// The task's coroutine owns its stream and its showNotice function and reads no member of the
// module, so it does not depend on the module's members while it winds down.
EditorModule::~EditorModule()
{
    tending_.cancel();
}

// Builds a new value on each call. Its closures capture nothing or a shared pointer, never this,
// so a kit may outlive the module.
EditorSceneKit EditorModule::kit() const
{
    EditorSceneKit kit;
    kit.useCases = useCases_;
    // The slot belongs to a scene that does not exist yet, so the kit carries a factory and not
    // finished use cases. Each call makes a new source over the slot it is given, and must come
    // from the GUI thread.
    kit.playback = [](std::shared_ptr<PlayerSlot> slot) {
        AsyncKit::expectMainThread("EditorSceneKit::playback");
        return PlaybackUseCases::live(std::make_shared<PlaybackLocalDataSource>(std::move(slot)));
    };
    kit.cameraCapture = [](std::shared_ptr<CameraPreviewSlot> slot) {
        AsyncKit::expectMainThread("EditorSceneKit::cameraCapture");
        return SceneCameraCaptureUseCases::live(std::make_shared<CameraCaptureLocalDataSource>(std::move(slot)));
    };
    kit.replacingPlayer = [players = players_](const RodeDid::Take& take, std::optional<ScenePlayer::Legacy> after) {
        return players->player(take, std::move(after));
    };
    // Hands the mapper both the remembered layout and the scripted word, if any; which one counts
    // is decided there.
    kit.layout = EditorLayoutMapper::map(defaults_->layout(), scriptedWord(scripted_, &EditorScripted::layout));
    if (scripted_) kit.opening = OpeningScriptMapper::map(*scripted_);
    kit.stopRecordingKey = stopRecordingKey_;
    // True only when a script names an export destination, the same word that fixes the
    // destination in picker.
    kit.savesExportAtOnce = scripted_ && scripted_->exportsTo.has_value();
    return kit;
}

std::shared_ptr<EditorCommandingCoordinator>
EditorModule::getEditorCoordinator(std::shared_ptr<CoordinatorsKit::ScenePlace> place,
                                   std::shared_ptr<CoordinatorsKit::PresentationSlot> exportSlot,
                                   FoundationKit::Uuid recording, EditorHost host)
{
    // The kit is made at this call, so an editor opened later sees a layout remembered in the
    // meantime.
    return EditorCoordinator::make(std::move(place), std::move(exportSlot), recording, std::move(host), kit());
}

std::shared_ptr<CoordinatorsKit::Coordinator>
EditorModule::getEmptyEditorCoordinator(std::shared_ptr<CoordinatorsKit::ScenePlace> place, EditorHost host)
{
    return EmptyEditorCoordinator::make(std::move(place), std::move(host));
}

EditorFeatureInterface::AddAngleUseCase EditorModule::getAddAngleUseCase()
{
    return [addAngle = useCases_.addAngle](FoundationKit::Uuid guest, FoundationKit::Uuid host) {
        return addingAngle(addAngle, guest, host);
    };
}

// Calls execute straight from the closure and returns nothing; the other getters go through a
// coroutine above and return its task.
EditorFeatureInterface::CarryRecordingUseCase EditorModule::getCarryRecordingUseCase()
{
    return [carry = useCases_.carryRecording](FoundationKit::Uuid id) { carry.execute(id); };
}

EditorFeatureInterface::StreamCarriedRecordingUseCase EditorModule::getStreamCarriedRecordingUseCase()
{
    return [stream = useCases_.streamCarriedRecording] { return carried(stream); };
}

EditorFeatureInterface::StreamExportStandingUseCase EditorModule::getStreamExportStandingUseCase()
{
    return [stream = useCases_.streamExportStanding] { return exportStanding(stream); };
}

// Built on the edit work stream, since a put-in is one part of that work; putInStandings picks it
// out.
EditorFeatureInterface::StreamPutInStandingUseCase EditorModule::getStreamPutInStandingUseCase()
{
    return [stream = useCases_.streamEditWork] { return puttingInStanding(stream); };
}

EditorFeatureInterface::StreamVideosSavedUseCase EditorModule::getStreamVideosSavedUseCase()
{
    return [stream = useCases_.streamVideosSaved] { return videosSaved(stream); };
}

EditorFeatureInterface::FinishBeforeQuittingUseCase EditorModule::getFinishBeforeQuittingUseCase()
{
    return [finish = useCases_.finishBeforeQuitting] { return finishing(finish); };
}

EditorExportStanding EditorModule::standing(const ExportStanding& standing)
{
    // get_if answers null for any other alternative, so this never throws. Running with fraction
    // 0.25 becomes exporting(0.25).
    if (const auto* running = std::get_if<ExportStanding::Running>(&standing.value))
        return EditorExportStanding::exporting(running->fraction);
    return EditorExportStanding::idle();
}

AsyncStream<EditorExportStanding> EditorModule::standings(AsyncStream<ExportStanding> standings)
{
    // A buffer of one suits a standing, where only the latest matters: if 0.1, 0.2 and 0.3 arrive
    // before a read, the reader gets 0.3.
    return MappingKit::mapped(std::move(standings), AsyncKit::BufferingPolicy::newest(1), &EditorModule::standing);
}

EditorPutInStanding EditorModule::putInStanding(const EditWork& work)
{
    // puttingIn must be checked before the fields below are read from it.
    if (!work.puttingIn) return EditorPutInStanding::idle();
    return EditorPutInStanding::puttingIn(work.puttingIn->name, work.puttingIn->importing, work.puttingIn->progress);
}

AsyncStream<EditorPutInStanding> EditorModule::putInStandings(AsyncStream<EditWork> work)
{
    // Angling alone changes nothing the window shows.
    auto standings = MappingKit::mapped(std::move(work), AsyncKit::BufferingPolicy::newest(1), &EditorModule::putInStanding);
    // Repeats are removed after the mapping, not before. Two works that differ only in their
    // angling are unequal as EditWork but map to equal standings, say the same name at 0.5 twice,
    // and just the first goes through.
    return MappingKit::removingRepeats(std::move(standings));
}

} // namespace EditorFeature
