#pragma once

#include "EditorFeature/Domain/UseCase/EditorUseCaseDefaults.h"

#include <AsyncKit/Task.h>

#include <functional>

namespace EditorFeature {

// Asks the application to let the user choose files to bring in.
EDITOR_USE_CASE(ChooseFilesToBringInUseCase, AsyncKit::Task<void>(),
                UseCaseDefaults::fromEmptyEditorHost, UseCaseDefaults::nothing);

} // namespace EditorFeature
