#pragma once

#include "EditorFeature/UI/Editor/EditorReducer.h"

#include <StoreKit/Store.h>

#include <memory>

class QWidget;

namespace CoordinatorsKit {
class PresentationSlot;
}

namespace EditorFeature {

class CameraPreviewSlot;
class PlayerSlot;

// The widget an editor scene shows: the whole editor over the store and the scene's slots.
QWidget* makeEditorSceneView(StoreKit::ScopedStore<EditorReducer::State, EditorReducer::Action> store,
                             std::shared_ptr<PlayerSlot> slot, std::shared_ptr<CameraPreviewSlot> cameraSlot,
                             std::shared_ptr<CoordinatorsKit::PresentationSlot> exportSlot);

} // namespace EditorFeature
