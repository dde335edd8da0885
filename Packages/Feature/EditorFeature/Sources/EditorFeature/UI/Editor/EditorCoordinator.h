#pragma once

#include "EditorFeature/UI/Editor/EditorReducer.h"
#include "EditorFeature/UI/Editor/EditorSceneKit.h"
#include "EditorFeature/UI/SceneOutput/EditorSceneOutput.h"

#include <AsyncKit/TaskHandle.h>
#include <CoordinatorsKit/SceneOutputRelay.h>
#include <EditorFeatureInterface/EditorCommanding.h>
#include <EditorFeatureInterface/EditorHost.h>
#include <StoreKit/Store.h>

#include <memory>
#include <optional>

namespace CoordinatorsKit {
class PresentationSlot;
class ScenePlace;
} // namespace CoordinatorsKit

namespace EditorFeature {

class CameraPreviewSlot;
class ExportCoordinator;
class PlayerSlot;

// Owns one open recording: its player slot and camera slot, the player replacer, the root editor store and,
// while it is shown, the export sheet's coordinator. It takes the menus' commands and the screens' outputs.
//
// It leaves nothing running behind it: finishing ends the store's long work (its last change is saved), drops
// a replacement under way, stops feeding the player, closes the player, empties the slot, cancels a camera
// clip being recorded and deletes the camera's temporary files. The feed task, the after-start action and the
// export sheet's finish action hold it weakly or not at all. GUI thread only.
class EditorCoordinator final : public EditorFeatureInterface::EditorCommandingCoordinator,
                                public CoordinatorsKit::SceneDelegating<EditorSceneOutput> {
    struct Key {};

public:
    using Store = StoreKit::Store<EditorReducer>;

    // Made, connected to its relay, not started.
    static std::shared_ptr<EditorCoordinator> make(std::shared_ptr<CoordinatorsKit::ScenePlace> place,
                                                   std::shared_ptr<CoordinatorsKit::PresentationSlot> exportSlot,
                                                   FoundationKit::Uuid recording, EditorFeatureInterface::EditorHost host,
                                                   EditorSceneKit kit);
    EditorCoordinator(Key, std::shared_ptr<CoordinatorsKit::ScenePlace> place,
                      std::shared_ptr<CoordinatorsKit::PresentationSlot> exportSlot, FoundationKit::Uuid recording,
                      EditorFeatureInterface::EditorHost host, EditorSceneKit kit);

    // Throws CoordinatorError when the keeper no longer has the recording: no player is opened then.
    CoordinatorsKit::StartStrategy build() override;
    void willFinish() override;
    // Ignored once the coordinator is no longer active.
    void perform(EditorFeatureInterface::EditorCommand command) override;
    void handle(const EditorSceneOutput& output) override;

    Store& store() { return store_; }
    const std::shared_ptr<PlayerSlot>& slot() const { return slot_; }
    const std::shared_ptr<CameraPreviewSlot>& cameraSlot() const { return cameraSlot_; }
    const std::shared_ptr<ExportCoordinator>& exportCoordinator() const { return export_; }

private:
    using Relay = CoordinatorsKit::SceneOutputRelay<EditorSceneOutput>;

    EditorCoordinator(std::shared_ptr<CoordinatorsKit::ScenePlace> place,
                      std::shared_ptr<CoordinatorsKit::PresentationSlot> exportSlot, FoundationKit::Uuid recording,
                      EditorFeatureInterface::EditorHost host, EditorSceneKit kit, std::shared_ptr<Relay> relay,
                      std::shared_ptr<PlayerSlot> slot, std::shared_ptr<CameraPreviewSlot> cameraSlot);

    void feeding();
    void showExport();
    void tellAlone(bool alone);

    std::shared_ptr<Relay> relay_;
    std::shared_ptr<CoordinatorsKit::ScenePlace> place_;
    std::shared_ptr<CoordinatorsKit::PresentationSlot> exportSlot_;
    EditorFeatureInterface::EditorHost host_;
    FoundationKit::Uuid recording_;
    EditorSceneKit kit_;
    EditorLayout layout_;
    std::shared_ptr<PlayerSlot> slot_;
    std::shared_ptr<CameraPreviewSlot> cameraSlot_;
    std::shared_ptr<PlayerReplacer> replacer_;
    Store store_;
    std::shared_ptr<ExportCoordinator> export_;
    // What the host was last told about the picture shown alone; none until first told.
    std::optional<bool> toldAlone_;
    AsyncKit::TaskHandle<void> feed_;
};

} // namespace EditorFeature
