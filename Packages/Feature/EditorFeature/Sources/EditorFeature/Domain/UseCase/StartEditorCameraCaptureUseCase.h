#pragma once

#include "EditorFeature/Domain/UseCase/EditorUseCaseDefaults.h"

#include <AsyncKit/Task.h>

#include <functional>
#include <string>

namespace EditorFeature {

// Starts recording a camera clip from the camera with that id, and a voice track when asked. Can fail.
EDITOR_USE_CASE(StartEditorCameraCaptureUseCase, AsyncKit::Task<void>(std::string, bool),
                UseCaseDefaults::forTheScene, UseCaseDefaults::nothing);

} // namespace EditorFeature
