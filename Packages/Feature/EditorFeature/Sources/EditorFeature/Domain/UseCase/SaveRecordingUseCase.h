#pragma once

#include "EditorFeature/Domain/UseCase/EditorUseCaseDefaults.h"

#include <AsyncKit/Task.h>
#include <FoundationKit/Uuid.h>

#include <functional>

namespace EditorFeature {

// Writes the recording's take file now. Runs to its end even in a cancelled task, and holds nothing of a
// scene: the history's save when an editor closes runs after the editor's store is gone.
EDITOR_USE_CASE(SaveRecordingUseCase, AsyncKit::Task<void>(FoundationKit::Uuid),
                UseCaseDefaults::madeOverRepository, UseCaseDefaults::nothing);

} // namespace EditorFeature
