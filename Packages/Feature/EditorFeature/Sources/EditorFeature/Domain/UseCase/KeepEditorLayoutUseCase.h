#pragma once

#include "EditorFeature/Domain/Model/EditedRecording.h"
#include "EditorFeature/Domain/UseCase/EditorUseCaseDefaults.h"

#include <AsyncKit/Task.h>

#include <functional>

namespace EditorFeature {

// Remembers the tracks height and fold when the layout says it remembers.
EDITOR_USE_CASE(KeepEditorLayoutUseCase, AsyncKit::Task<void>(EditorLayout),
                UseCaseDefaults::madeByModule, UseCaseDefaults::nothing);

} // namespace EditorFeature
