/*
 * Runs the life of one open recording's editor scene. Building fetches the take, puts a player in
 * the slot, starts a task that feeds later takes to it and hands over the scene. From then on
 * commands go down into the store, and the screens' outputs come back through the relay to the
 * coordinator, which opens or closes the export sheet or tells the host about the picture. The
 * slots are shared by the scene, the store's dependencies, the replacer and the feed, so finishing
 * must stop those users before it empties them.
 */
#include "EditorFeature/UI/Editor/EditorCoordinator.h"

#include "EditorFeature/Domain/UseCase/ReplacePlayerUseCase.h"
#include "EditorFeature/Slots/CameraPreviewSlot.h"
#include "EditorFeature/Slots/PlayerSlot.h"
#include "EditorFeature/UI/Editor/EditorSceneView.h"
#include "EditorFeature/UI/Export/ExportCoordinator.h"
#include "EditorFeature/UI/SceneOutput/EditorSceneDelegate.h"

#include <AsyncKit/Executor.h>
#include <CoordinatorsKit/CoordinatorError.h>
#include <CoordinatorsKit/PresentationSlot.h>
#include <CoordinatorsKit/ScenePlace.h>

namespace EditorFeature {

using EditorFeatureInterface::EditorHost;

namespace {

// Holds the slot only: the coordinator may go while it runs.
AsyncKit::Task<void> feedingTakes(std::shared_ptr<PlayerSlot> slot,
                                  AsyncKit::AsyncStream<std::optional<RodeDid::Take>> takes)
{
    // Two optionals are nested: an empty outer one ends the stream, an empty inner one is a
    // missing take and is skipped, so the player keeps its last one.
    while (auto take = co_await takes.next()) {
        // Checked after each wait, since the task may have been cancelled while it was suspended.
        if (AsyncKit::isCancelled()) co_return;
        if (!*take) continue;
        // The slot gets the take even while it holds no player.
        slot->setTake(**take);
        if (slot->current()) slot->current()->apply(**take);
    }
}

// A free coroutine, not a coroutine lambda: its parameters live in the coroutine's frame, so the
// replacer stays alive until the replacement ends, whatever happens to the closure that started
// it.
AsyncKit::Task<bool> replacing(std::shared_ptr<PlayerReplacer> replacer, std::optional<VideoReplacement> replacement)
{
    co_return co_await replacer->replace(std::move(replacement));
}

} // namespace

std::shared_ptr<EditorCoordinator> EditorCoordinator::make(std::shared_ptr<CoordinatorsKit::ScenePlace> place,
                                                           std::shared_ptr<CoordinatorsKit::PresentationSlot> exportSlot,
                                                           FoundationKit::Uuid recording, EditorHost host,
                                                           EditorSceneKit kit)
{
    auto coordinator = std::make_shared<EditorCoordinator>(Key{}, std::move(place), std::move(exportSlot), recording,
                                                           std::move(host), std::move(kit));
    // Connecting needs a shared pointer to the coordinator, which does not exist yet inside the
    // constructor.
    coordinator->relay_->connect(coordinator);
    return coordinator;
}

EditorCoordinator::EditorCoordinator(Key, std::shared_ptr<CoordinatorsKit::ScenePlace> place,
                                     std::shared_ptr<CoordinatorsKit::PresentationSlot> exportSlot,
                                     FoundationKit::Uuid recording, EditorHost host, EditorSceneKit kit)
    : EditorCoordinator(std::move(place), std::move(exportSlot), recording, std::move(host), std::move(kit),
                        std::make_shared<Relay>(), std::make_shared<PlayerSlot>(), std::make_shared<CameraPreviewSlot>())
{
}

EditorCoordinator::EditorCoordinator(std::shared_ptr<CoordinatorsKit::ScenePlace> place,
                                     std::shared_ptr<CoordinatorsKit::PresentationSlot> exportSlot,
                                     FoundationKit::Uuid recording, EditorHost host, EditorSceneKit kit,
                                     std::shared_ptr<Relay> relay, std::shared_ptr<PlayerSlot> slot,
                                     std::shared_ptr<CameraPreviewSlot> cameraSlot)
    : relay_(relay),
      place_(std::move(place)),
      exportSlot_(std::move(exportSlot)),
      host_(std::move(host)),
      recording_(recording),
      kit_(std::move(kit)),
      layout_(kit_.layout),
      slot_(std::move(slot)),
      cameraSlot_(std::move(cameraSlot)),
      replacer_(PlayerReplacer::make(recording_, slot_, kit_.useCases.getRecording, kit_.useCases.getRecordingPicture,
                                     kit_.replacingPlayer)),
      store_(EditorReducer::State::make(recording_, kit_.layout, kit_.opening), EditorReducer(kit_.stopRecordingKey),
             [this, relay](StoreKit::DependencyValues& values) {
                 kit_.useCases.inject(values);
                 kit_.playback(slot_).inject(values);
                 kit_.cameraCapture(cameraSlot_).inject(values);
                 values.set(ReplacePlayerUseCase{[replacer = replacer_](std::optional<VideoReplacement> replacement) {
                     return replacing(replacer, std::move(replacement));
                 }});
                 // The relay only: the store must not keep its coordinator.
                 values.set(EditorSceneDelegate{[relay](const EditorSceneOutput& output) { relay->send(output); }});
             })
{
}

CoordinatorsKit::StartStrategy EditorCoordinator::build()
{
    const std::optional<RodeDid::Take> take = kit_.useCases.getRecording.execute(recording_);
    // Thrown before the slot is filled or the feed started, so a failed build leaves neither
    // behind.
    if (!take) throw CoordinatorsKit::CoordinatorError(CoordinatorsKit::CoordinatorError::Kind::buildFailed);
    // The player goes in before the feed starts, so the first take fed finds it there.
    slot_->put(kit_.useCases.openPlayer.execute(*take), *take);
    feeding();

    // The scene's closure shares the slots and the store's view but not the coordinator, which
    // would otherwise be kept alive by its own scene.
    CoordinatorsKit::HostedScene scene(
        [view = store_.view(), slot = slot_, cameraSlot = cameraSlot_, exportSlot = exportSlot_] {
            return makeEditorSceneView(view, slot, cameraSlot, exportSlot);
        });
    std::weak_ptr<EditorCoordinator> weak = std::static_pointer_cast<EditorCoordinator>(shared_from_this());
    auto afterStart = [weak] {
        auto self = weak.lock();
        // The store's own report may have come first; then the host has already heard true and is
        // not told twice.
        if (self && self->layout_.alone && self->toldAlone_ != true) self->tellAlone(true);
    };
    return CoordinatorsKit::StartStrategy::sync(
        CoordinatorsKit::DisplayType::scene(std::move(scene), CoordinatorsKit::SceneTransitionStyle::place(place_)),
        std::move(afterStart));
}

void EditorCoordinator::feeding()
{
    auto takes = kit_.useCases.streamTake.execute(recording_);
    // Takes are applied on the main executor, where the rest of this class works. The handle is
    // kept so that finishing can cancel the task.
    feed_ = AsyncKit::spawn(AsyncKit::mainExecutor(), feedingTakes(slot_, std::move(takes)));
}

void EditorCoordinator::perform(EditorFeatureInterface::EditorCommand command)
{
    AsyncKit::expectMainThread("EditorCoordinator::perform");
    if (!isActive()) return;
    store_.send(EditorReducer::Internal{EditorReducer::Commanded{command}});
}

void EditorCoordinator::handle(const EditorSceneOutput& output)
{
    if (const auto* exporting = std::get_if<EditorSceneOutput::ExportVideo>(&output.value)) {
        // Only a toggle closes an open sheet. Any other ask goes on to showExport, which returns
        // at once while a sheet is held.
        if (exporting->ask == EditorExportAsk::toggle && export_) {
            export_->finish(true);
            return;
        }
        showExport();
        return;
    }
    const bool alone = std::get<EditorSceneOutput::PictureAlone>(output.value).alone;
    // None differs from both true and false, so the first report always reaches the host; after
    // that only a change does.
    if (toldAlone_ != alone) tellAlone(alone);
}

void EditorCoordinator::tellAlone(bool alone)
{
    // Noted before the host is called, so a report that comes back during the call compares with
    // the new value.
    toldAlone_ = alone;
    if (host_.pictureAloneChanged) host_.pictureAloneChanged(alone);
}

void EditorCoordinator::showExport()
{
    if (export_) return;
    // The slot can be taken by something other than this coordinator's sheet; the ask is then
    // dropped, not queued.
    if (!exportSlot_ || !exportSlot_->isEmpty()) return;
    auto sheet = std::make_shared<ExportCoordinator>(exportSlot_, recording_, kit_.useCases, kit_.savesExportAtOnce);
    std::weak_ptr<EditorCoordinator> weakSelf = std::static_pointer_cast<EditorCoordinator>(shared_from_this());
    // The sheet stores the callback, so a strong pointer to the sheet in it would be a cycle that
    // never frees.
    std::weak_ptr<ExportCoordinator> weakSheet = sheet;
    sheet->setOnFinished([weakSelf, weakSheet] {
        auto self = weakSelf.lock();
        if (!self) return;
        // A newer sheet held by then stays.
        auto finished = weakSheet.lock();
        if (!finished || self->export_ == finished) self->export_.reset();
    });
    // Held before it is started as a child, so a sheet that finishes during its start still finds
    // itself here and is let go.
    export_ = sheet;
    addChild(sheet, true);
}

void EditorCoordinator::willFinish()
{
    // Sent first, while the player and both slots are still in place for whatever the store does
    // on ending.
    store_.send(EditorReducer::Internal{EditorReducer::SceneFinished{}});
    // The replacer and the feed both work on the slot, so they are stopped before it is cleared
    // below.
    replacer_->finish();
    // There is no feed to cancel when the build threw or never ran.
    if (feed_.isValid()) feed_.cancel();
    feed_ = {};
    // A host last told true is told false, so it does not go on treating the picture as alone; one
    // that never heard true hears nothing.
    if (toldAlone_ == true) tellAlone(false);
    // Closed before the slot is cleared, because the slot is where the player is reached from.
    if (const auto& player = slot_->current()) player->close();
    slot_->clear();
    cameraSlot_->finish();
}

} // namespace EditorFeature
