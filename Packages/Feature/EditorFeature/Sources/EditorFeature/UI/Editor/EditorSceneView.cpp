/*
 * Builds the editor's widget over the scene's store and its three slots.
 */
#include "EditorFeature/UI/Editor/EditorSceneView.h"

#include "EditorFeature/Slots/CameraPreviewSlot.h"
#include "EditorFeature/Slots/PlayerSlot.h"
#include "EditorFeature/UI/Editor/EditorView.h"

#include <CoordinatorsKit/PresentationSlot.h>

namespace EditorFeature {

QWidget* makeEditorSceneView(StoreKit::ScopedStore<EditorReducer::State, EditorReducer::Action> store,
                             std::shared_ptr<PlayerSlot> slot, std::shared_ptr<CameraPreviewSlot> cameraSlot,
                             std::shared_ptr<CoordinatorsKit::PresentationSlot> exportSlot)
{
    // Only plain pointers go on, and the shares held here end on return, so the slots live on only
    // through their other owners.
    return new EditorView(std::move(store), slot.get(), cameraSlot.get(), exportSlot.get());
}

} // namespace EditorFeature
