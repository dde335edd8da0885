#pragma once

#include "EditorFeature/Domain/UseCase/EditorUseCaseDefaults.h"

#include <AsyncKit/Task.h>

#include <functional>

namespace EditorFeature {

// Before the application quits: cancels a running export, waits for its follow-up work, then saves the takes at
// once.
EDITOR_USE_CASE(FinishBeforeQuittingUseCase, AsyncKit::Task<void>(),
                UseCaseDefaults::madeByModule, UseCaseDefaults::nothing);

} // namespace EditorFeature
