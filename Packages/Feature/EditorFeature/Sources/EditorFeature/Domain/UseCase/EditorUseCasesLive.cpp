/*
 * Builds the working set of use cases: small coroutines that carry one call each to a repository
 * or data source, and a factory that wraps them in functions. A call from a screen enters a stored
 * lambda, which copies the shared pointers it needs into a coroutine; where the source is bound to
 * the GUI thread, the coroutine moves there before touching it. A few clients answer without a
 * task, and these check the thread instead, because they have no point at which they could move.
 * The lasting state lives in the sources, so copies of the set share it.
 */
#include "EditorFeature/Data/LocalDataSource/CameraDevicesLocalDataSourcing.h"
#include "EditorFeature/Data/LocalDataSource/EditorDefaultsLocalDataSourcing.h"
#include "EditorFeature/Data/LocalDataSource/LookPicturesLocalDataSourcing.h"
#include "EditorFeature/Data/LocalDataSource/PanelTabLocalDataSourcing.h"
#include "EditorFeature/Data/LocalDataSource/PickedFilesLocalDataSourcing.h"
#include "EditorFeature/Data/LocalDataSource/PlayersLocalDataSourcing.h"
#include "EditorFeature/Data/LocalDataSource/PointerButtonsLocalDataSourcing.h"
#include "EditorFeature/Data/LocalDataSource/RecordingsLocalDataSourcing.h"
#include "EditorFeature/Data/LocalDataSource/RefusalSoundLocalDataSourcing.h"
#include "EditorFeature/Data/LocalDataSource/WorkspaceLocalDataSourcing.h"
#include "EditorFeature/Data/Mapper/EditorLayoutMapper.h"
#include "EditorFeature/Data/Repository/CarryRepositoring.h"
#include "EditorFeature/Data/Repository/EditsRepository.h"
#include "EditorFeature/Data/Repository/ExportRepositoring.h"
#include "EditorFeature/Domain/UseCase/EditorUseCases.h"

#include <AsyncKit/Executor.h>
#include <MappingKit/StreamMapping.h>

namespace EditorFeature {

using AsyncKit::AsyncStream;
using AsyncKit::onMain;
using AsyncKit::Task;
using FoundationKit::Uuid;
using EditorFeatureInterface::EditorPermissionKind;
using Edits = std::shared_ptr<EditsRepository>;
using Carry = std::shared_ptr<CarryRepositoring>;
using Exports = std::shared_ptr<ExportRepositoring>;

namespace {

// Each use case is a coroutine of its own over copies of what it uses, so a call outlives the set it came
// from. The edit engine's operations expect the GUI thread and do not move there themselves, so every row over
// a repository moves first.

Task<AsyncStream<std::optional<EditedRecording>>> editedRecording(Edits edits, Uuid id)
{
    // Until this resumes, the code may be on any thread, so nothing of the engine is touched above
    // it. The same order holds in the coroutines below that begin this way.
    co_await onMain();
    co_return edits->recording(id);
}

Task<AsyncStream<std::vector<AngleCandidate>>> angleCandidates(Edits edits, Uuid id)
{
    co_await onMain();
    co_return edits->candidates(id);
}

Task<AsyncStream<EditWork>> editWork(Edits edits)
{
    co_await onMain();
    co_return edits->work();
}

Task<void> telling(Edits edits, EditNotice notice)
{
    co_await onMain();
    edits->tell(notice);
}

Task<ChangeOutcome> changing(Edits edits, RecordingChange change, Uuid id, EditStep step)
{
    co_await onMain();
    // There is no await around this call, so the change runs in one piece on the GUI thread and
    // two changes sent close together cannot interleave within it.
    co_return edits->apply(change, id, step);
}

Task<bool> undoing(Edits edits, Uuid id)
{
    co_await onMain();
    co_return edits->undo(id);
}

Task<bool> redoing(Edits edits, Uuid id)
{
    co_await onMain();
    co_return edits->redo(id);
}

Task<ChangeOutcome> addingSound(Edits edits, std::filesystem::path file, Uuid id, double at)
{
    co_await onMain();
    // Awaited inside the coroutine, whose frame holds the edits pointer, so the engine stays alive
    // until the file has been added or refused.
    co_return co_await edits->addSound(std::move(file), id, at);
}

Task<AngleOutcome> editorUseCasesLiveAddingAngle(Edits edits, Guest guest, Uuid id, std::optional<double> at, bool showImmediately)
{
    co_await onMain();
    // The moment is passed on even when it is none, so the choice of a place is left to the
    // engine.
    co_return co_await edits->addAngle(std::move(guest), id, at, showImmediately);
}

Task<bool> attachingWebcam(Edits edits, RecordedCameraClip clip, Uuid id)
{
    co_await onMain();
    co_return co_await edits->attachRecordedWebcam(std::move(clip), id);
}

Task<AngleOutcome> attachingAngle(Edits edits, RecordedCameraClip clip, std::string name, Uuid id)
{
    co_await onMain();
    co_return co_await edits->attachRecordedAngle(std::move(clip), std::move(name), id);
}

Task<void> liningUp(Edits edits, std::string file, Uuid id)
{
    co_await onMain();
    // Awaiting without a value keeps the task open until the lining up ends; a bare call would
    // drop the inner task.
    co_await edits->lineUp(std::move(file), id);
}

Task<PutInOutcome> puttingIn(Edits edits, Guest guest, Uuid id, double at)
{
    co_await onMain();
    co_return co_await edits->putIn(std::move(guest), id, at);
}

Task<void> renaming(Edits edits, Uuid id, std::string name)
{
    co_await onMain();
    edits->rename(id, name);
}

Task<void> trashing(Edits edits, Uuid id)
{
    co_await onMain();
    edits->trash(id);
}

// No cancellation check: an editor that is closing still saves its last change.
Task<void> saving(Edits edits, Uuid id)
{
    // The save is begun from the GUI thread, though the writing itself is done elsewhere.
    co_await onMain();
    // Written on the pool: a long take's file takes a frame or more to write, and an edit in a gesture (a drag's
    // step, a slider) asks for a save every few tenths of a second.
    co_await edits->recordings->saveAside(id);
    // The awaited save may resume this coroutine away from the GUI thread, so it moves back before
    // reading the reason and telling the notice. With no reason held, as after a save that went
    // through, nothing is told.
    co_await onMain();
    // Said when it happens, not first at Quit: the user may still copy the work elsewhere.
    if (auto why = edits->recordings->unsavedBecause(id)) edits->tell(EditNotice{EditNotice::ChangesNotSaved{*why}});
}

Task<std::optional<Picture>> recordingPicture(Edits edits, Uuid id)
{
    co_await onMain();
    co_return co_await edits->picture(id);
}

Task<AsyncStream<std::optional<CarriedGuest>>> carriedGuest(Carry carry, Uuid id)
{
    co_await onMain();
    co_return carry->carriedGuest(id);
}

Task<AsyncStream<Released>> released(Carry carry)
{
    co_await onMain();
    co_return carry->released();
}

Task<AsyncStream<std::optional<Uuid>>> editorUseCasesLiveCarried(Carry carry)
{
    co_await onMain();
    co_return carry->carried();
}

Task<AsyncStream<ExportStanding>> editorUseCasesLiveExportStanding(Exports exports)
{
    co_await onMain();
    co_return exports->standing();
}

Task<AsyncStream<EditorFeatureInterface::EditorVideoSaved>> editorUseCasesLiveVideosSaved(Exports exports)
{
    co_await onMain();
    // Wraps a bare path in the interface's event type, so a movie saved at /tmp/a.mov arrives as
    // an EditorVideoSaved with that path.
    auto saved = [](const std::string& path) { return EditorFeatureInterface::EditorVideoSaved{path}; };
    // The buffer has no bound, so a reader that falls behind still gets every saved video; a
    // bounded policy could drop some.
    co_return MappingKit::mapped(exports->saved(), AsyncKit::BufferingPolicy::unbounded(), saved);
}

Task<ExportSettings> exportSettings(Exports exports)
{
    co_await onMain();
    co_return exports->kept();
}

Task<void> keepingExportSettings(Exports exports, ExportSettings settings)
{
    co_await onMain();
    exports->keep(settings);
}

Task<bool> startingExport(Exports exports, Uuid id, ExportSettings settings, std::filesystem::path destination)
{
    co_await onMain();
    // The bool is what start itself returns. The finished movie is not awaited here; its outcome
    // has to be followed through the export streams.
    co_return exports->start(id, settings, destination);
}

Task<void> cancellingExport(Exports exports)
{
    co_await onMain();
    exports->cancel();
}

Task<void> exportOpening(Exports exports, Uuid id)
{
    co_await onMain();
    exports->opened(id);
}

Task<void> editorUseCasesLiveFinishing(Exports exports)
{
    co_await onMain();
    // Awaited so that the caller's task stays open until the export side has finished; quitting
    // has to wait for that task.
    co_await exports->finishBeforeQuitting();
}

// The dialogs are windows: they open on the GUI thread.
Task<std::optional<std::filesystem::path>> choosingFile(std::shared_ptr<PickedFilesLocalDataSourcing> picked,
                                                        PickedFileKind kind)
{
    co_await onMain();
    co_return co_await picked->pick(kind);
}

Task<std::optional<std::filesystem::path>>
choosingDestination(std::shared_ptr<PickedFilesLocalDataSourcing> picked, std::string name)
{
    co_await onMain();
    co_return co_await picked->chooseExportDestination(std::move(name));
}

Task<std::optional<std::string>> keepingLookPicture(std::shared_ptr<LookPicturesLocalDataSourcing> lookPictures,
                                                    std::filesystem::path picture, LookPictureKind kind)
{
    // There is no move here, so the picture is kept on whichever thread runs the task, and the
    // source must allow that.
    co_return lookPictures->keep(picture, kind);
}

Task<EditorLayout> layout(std::shared_ptr<EditorDefaultsLocalDataSourcing> defaults,
                          std::optional<std::string> scriptedWord)
{
    // Both layouts go to the mapper: the kept one and the script's word, which is none when no
    // script gave one. The choice between them is made there.
    co_return EditorLayoutMapper::map(defaults->layout(), scriptedWord);
}

Task<void> keepingLayout(std::shared_ptr<EditorDefaultsLocalDataSourcing> defaults, EditorLayout layout)
{
    defaults->keepLayout(layout);
    // Without a co_ keyword the function would not be a coroutine and would run off its end
    // without returning a task.
    co_return;
}

Task<void> refusing(std::shared_ptr<RefusalSoundLocalDataSourcing> refusal)
{
    co_await onMain();
    refusal->signal();
}

Task<std::optional<std::string>> recordingFolder(std::shared_ptr<RecordingsLocalDataSourcing> recordings, Uuid id)
{
    co_await onMain();
    const std::optional<RodeDid::Take> take = recordings->take(id);
    // An id with no take ends here with none, before the folder is read. For a take whose folder
    // is /takes/7 the answer is the text /takes/7.
    if (!take) co_return std::nullopt;
    co_return take->folder.string();
}

Task<bool> mouseDown(std::shared_ptr<PointerButtonsLocalDataSourcing> buttons)
{
    co_await onMain();
    co_return buttons->isPrimaryDown();
}

Task<void> revealing(std::shared_ptr<WorkspaceLocalDataSourcing> workspace, std::string path)
{
    co_await onMain();
    workspace->reveal(path);
}

Task<PanelTab> panelTabNow(std::shared_ptr<PanelTabLocalDataSourcing> panelTab)
{
    co_return panelTab->tab();
}

Task<void> keepingPanelTab(std::shared_ptr<PanelTabLocalDataSourcing> panelTab, PanelTab tab)
{
    panelTab->keep(tab);
    co_return;
}

} // namespace

// The sources are taken by value and copied into the lambdas, so the set keeps each one alive for
// as long as any copy of it exists. Saving goes through edits->recordings, while reading a take
// uses the recordings argument; both must stand for the same recordings, or screens would not see
// what was saved.
EditorUseCases EditorUseCases::live(Edits edits, Carry carry, Exports exports,
                                    std::shared_ptr<PickedFilesLocalDataSourcing> picked,
                                    std::shared_ptr<LookPicturesLocalDataSourcing> lookPictures,
                                    std::shared_ptr<EditorDefaultsLocalDataSourcing> defaults,
                                    std::shared_ptr<RefusalSoundLocalDataSourcing> refusal,
                                    std::shared_ptr<RecordingsLocalDataSourcing> recordings,
                                    std::shared_ptr<PointerButtonsLocalDataSourcing> buttons,
                                    std::shared_ptr<WorkspaceLocalDataSourcing> workspace,
                                    std::shared_ptr<PlayersLocalDataSourcing> players,
                                    std::shared_ptr<PanelTabLocalDataSourcing> panelTab,
                                    std::shared_ptr<CameraDevicesLocalDataSourcing> cameras,
                                    EditorPermissionsBridge permissions,
                                    std::optional<EditorFeatureInterface::EditorScripted> scripted)
{
    // No script and a script without a layout word both come out as none, so the lambda below
    // captures one optional string instead of the whole script.
    const std::optional<std::string> scriptedLayout = scripted ? scripted->layout : std::nullopt;
    // Each function starts empty. A field added to the struct but not assigned below still
    // compiles, and its first call throws std::bad_function_call.
    EditorUseCases set;
    // The lambda is no coroutine itself: it passes its captures by value to one. Were it a
    // coroutine, its body would read edits through the lambda object, which may be gone by the
    // time the body resumes.
    set.streamEditedRecording = {[edits](Uuid id) { return editedRecording(edits, id); }};
    set.streamAngleCandidates = {[edits](Uuid id) { return angleCandidates(edits, id); }};
    set.streamEditWork = {[edits] { return editWork(edits); }};
    set.streamEditNotices = {[edits] {
        // A check and not a move: the stream is handed back directly, so a reader has it before
        // any later notice is told from the GUI thread.
        AsyncKit::expectMainThread("StreamEditNoticesUseCase");
        return edits->notices();
    }};
    set.tellNotice = {[edits](EditNotice notice) { return telling(edits, std::move(notice)); }};
    set.changeRecording = {[edits](RecordingChange change, Uuid id, EditStep step) {
        return changing(edits, std::move(change), id, std::move(step));
    }};
    set.undo = {[edits](Uuid id) { return undoing(edits, id); }};
    set.redo = {[edits](Uuid id) { return redoing(edits, id); }};
    set.addSound = {[edits](std::filesystem::path file, Uuid id, double at) {
        return addingSound(edits, std::move(file), id, at);
    }};
    set.addAngle = {[edits](Guest guest, Uuid id, std::optional<double> at, bool showImmediately) {
        return editorUseCasesLiveAddingAngle(edits, std::move(guest), id, at, showImmediately);
    }};
    set.attachRecordedWebcam = {
        [edits](RecordedCameraClip clip, Uuid id) { return attachingWebcam(edits, std::move(clip), id); }};
    set.attachRecordedAngle = {[edits](RecordedCameraClip clip, std::string name, Uuid id) {
        return attachingAngle(edits, std::move(clip), std::move(name), id);
    }};
    set.lineUpAngle = {[edits](std::string file, Uuid id) { return liningUp(edits, std::move(file), id); }};
    set.putInRecording = {
        [edits](Guest guest, Uuid id, double at) { return puttingIn(edits, std::move(guest), id, at); }};
    set.renameRecording = {[edits](Uuid id, std::string name) { return renaming(edits, id, std::move(name)); }};
    set.trashRecording = {[edits](Uuid id) { return trashing(edits, id); }};
    set.saveRecording = {[edits](Uuid id) { return saving(edits, id); }};
    set.getRecordingPicture = {[edits](Uuid id) { return recordingPicture(edits, id); }};
    set.getRecording = {[recordings](Uuid id) {
        // Returns the take straight from the source with no suspension, so a caller can read it
        // within one turn of the GUI thread.
        AsyncKit::expectMainThread("GetRecordingUseCase");
        return recordings->take(id);
    }};
    set.streamTake = {[recordings](Uuid id) {
        AsyncKit::expectMainThread("StreamTakeUseCase");
        return recordings->takeStream(id);
    }};
    set.openPlayer = {[players](RodeDid::Take take) {
        AsyncKit::expectMainThread("OpenPlayerUseCase");
        return players->player(take);
    }};
    set.carryRecording = {[carry](Uuid id) {
        AsyncKit::expectMainThread("CarryRecordingUseCase");
        carry->carry(id);
    }};
    set.streamCarriedGuest = {[carry](Uuid id) { return carriedGuest(carry, id); }};
    set.streamReleased = {[carry] { return released(carry); }};
    set.streamCarriedRecording = {[carry] { return editorUseCasesLiveCarried(carry); }};
    set.streamExportStanding = {[exports] { return editorUseCasesLiveExportStanding(exports); }};
    set.streamVideosSaved = {[exports] { return editorUseCasesLiveVideosSaved(exports); }};
    set.getExportSettings = {[exports] { return exportSettings(exports); }};
    set.keepExportSettings = {[exports](ExportSettings settings) { return keepingExportSettings(exports, settings); }};
    set.startExport = {[exports](Uuid id, ExportSettings settings, std::filesystem::path destination) {
        return startingExport(exports, id, settings, std::move(destination));
    }};
    set.cancelExport = {[exports] { return cancellingExport(exports); }};
    set.exportOpened = {[exports](Uuid id) { return exportOpening(exports, id); }};
    set.finishBeforeQuitting = {[exports] { return editorUseCasesLiveFinishing(exports); }};
    set.chooseFile = {[picked](PickedFileKind kind) { return choosingFile(picked, kind); }};
    set.keepLookPicture = {[lookPictures](std::filesystem::path picture, LookPictureKind kind) {
        return keepingLookPicture(lookPictures, std::move(picture), kind);
    }};
    set.chooseExportDestination = {[picked](std::string name) { return choosingDestination(picked, std::move(name)); }};
    // The word is captured once, so later calls see the same script word while the kept layout is
    // read afresh each time.
    set.getEditorLayout = {[defaults, scriptedLayout] { return layout(defaults, scriptedLayout); }};
    // The parameter hides the function of the same name, so layout here is the value to keep.
    set.keepEditorLayout = {[defaults](EditorLayout layout) { return keepingLayout(defaults, layout); }};
    set.signalRefusal = {[refusal] { return refusing(refusal); }};
    set.getRecordingFolder = {[recordings](Uuid id) { return recordingFolder(recordings, id); }};
    set.isMouseDown = {[buttons] { return mouseDown(buttons); }};
    set.revealInFinder = {[workspace](std::string path) { return revealing(workspace, std::move(path)); }};
    set.getPanelTab = {[panelTab] { return panelTabNow(panelTab); }};
    set.keepPanelTab = {[panelTab](PanelTab tab) { return keepingPanelTab(panelTab, tab); }};
    set.streamEditorCameras = {[cameras] { return cameras->deviceStream(); }};
    // Each of these three lambdas holds its own copy of the whole bridge. A function the bridge
    // was given empty throws only when it is called, not while the set is built.
    set.streamCapturePermissions = {[permissions] { return permissions.stream(); }};
    set.requestCapturePermission = {[permissions](EditorPermissionKind kind) { return permissions.request(kind); }};
    set.openPermissionSettings = {[permissions](EditorPermissionKind kind) { return permissions.openSettings(kind); }};
    return set;
}

} // namespace EditorFeature
