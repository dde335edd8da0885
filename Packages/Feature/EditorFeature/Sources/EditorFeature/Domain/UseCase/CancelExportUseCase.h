#pragma once

#include "EditorFeature/Domain/UseCase/EditorUseCaseDefaults.h"

#include <AsyncKit/Task.h>

#include <functional>

namespace EditorFeature {

// Cancels the running export, if any.
EDITOR_USE_CASE(CancelExportUseCase, AsyncKit::Task<void>(),
                UseCaseDefaults::madeByModule, UseCaseDefaults::nothing);

} // namespace EditorFeature
