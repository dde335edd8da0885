#pragma once

#include "EditorFeature/Domain/UseCase/BeginEditorCameraCaptureUseCase.h"
#include "EditorFeature/Domain/UseCase/CancelEditorCameraCaptureUseCase.h"
#include "EditorFeature/Domain/UseCase/DiscardEditorCameraFilesUseCase.h"
#include "EditorFeature/Domain/UseCase/StartEditorCameraCaptureUseCase.h"
#include "EditorFeature/Domain/UseCase/StopEditorCameraCaptureUseCase.h"

#include <memory>

namespace StoreKit {
class DependencyValues;
}

namespace EditorFeature {

class CameraCaptureLocalDataSourcing;

// The five ways a scene records a camera clip. Made once per scene over that scene's camera slot, and written
// into that scene's store only.
struct SceneCameraCaptureUseCases {
    StartEditorCameraCaptureUseCase start;
    BeginEditorCameraCaptureUseCase begin;
    StopEditorCameraCaptureUseCase stop;
    CancelEditorCameraCaptureUseCase cancel;
    DiscardEditorCameraFilesUseCase discard;

    // All five hold the one source. Start, begin and stop leave the caller's executor (the source moves to the GUI
    // thread before it touches the slot) and pass its errors on; cancel and discard move to the GUI thread.
    static SceneCameraCaptureUseCases live(std::shared_ptr<CameraCaptureLocalDataSourcing> capture);

    void inject(StoreKit::DependencyValues& values) const;
};

} // namespace EditorFeature
