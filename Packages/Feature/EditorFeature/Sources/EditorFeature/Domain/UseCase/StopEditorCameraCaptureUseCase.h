#pragma once

#include "EditorFeature/Domain/Model/CameraValues.h"
#include "EditorFeature/Domain/UseCase/EditorUseCaseDefaults.h"

#include <AsyncKit/Task.h>

#include <functional>

namespace EditorFeature {

// Stops the recording and answers the clip placed at the offset (seconds). Can fail; the test value fails with
// the cancellation error.
EDITOR_USE_CASE(StopEditorCameraCaptureUseCase, AsyncKit::Task<RecordedCameraClip>(double),
                UseCaseDefaults::forTheScene, UseCaseDefaults::cancelled);

} // namespace EditorFeature
