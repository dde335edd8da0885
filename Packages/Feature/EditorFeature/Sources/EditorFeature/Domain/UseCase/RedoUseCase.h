#pragma once

#include "EditorFeature/Domain/UseCase/EditorUseCaseDefaults.h"

#include <AsyncKit/Task.h>
#include <FoundationKit/Uuid.h>

#include <functional>

namespace EditorFeature {

// Redoes the newest undone step; true when a step was redone.
EDITOR_USE_CASE(RedoUseCase, AsyncKit::Task<bool>(FoundationKit::Uuid),
                UseCaseDefaults::madeOverRepository, false);

} // namespace EditorFeature
