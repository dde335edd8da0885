#pragma once

#include "EditorFeature/Domain/UseCase/EditorUseCaseDefaults.h"

#include <AsyncKit/Task.h>

#include <functional>

namespace EditorFeature {

// Abandons a recording under way.
EDITOR_USE_CASE(CancelEditorCameraCaptureUseCase, AsyncKit::Task<void>(),
                UseCaseDefaults::forTheScene, UseCaseDefaults::nothing);

} // namespace EditorFeature
