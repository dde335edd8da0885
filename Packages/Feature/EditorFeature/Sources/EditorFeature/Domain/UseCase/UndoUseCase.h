#pragma once

#include "EditorFeature/Domain/UseCase/EditorUseCaseDefaults.h"

#include <AsyncKit/Task.h>
#include <FoundationKit/Uuid.h>

#include <functional>

namespace EditorFeature {

// Undoes the recording's newest step; true when a step was undone.
EDITOR_USE_CASE(UndoUseCase, AsyncKit::Task<bool>(FoundationKit::Uuid),
                UseCaseDefaults::madeOverRepository, false);

} // namespace EditorFeature
