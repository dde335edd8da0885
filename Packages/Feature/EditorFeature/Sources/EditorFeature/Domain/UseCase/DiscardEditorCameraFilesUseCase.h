#pragma once

#include "EditorFeature/Domain/UseCase/EditorUseCaseDefaults.h"

#include <AsyncKit/Task.h>

#include <functional>

namespace EditorFeature {

// Deletes the temporary files of the scene's camera recordings.
EDITOR_USE_CASE(DiscardEditorCameraFilesUseCase, AsyncKit::Task<void>(),
                UseCaseDefaults::forTheScene, UseCaseDefaults::nothing);

} // namespace EditorFeature
