#pragma once

#include "EditorFeature/Domain/Model/EditedRecording.h"
#include "EditorFeature/Domain/UseCase/EditorUseCaseDefaults.h"

#include <AsyncKit/Task.h>

#include <functional>

namespace EditorFeature {

// The remembered tracks height and fold, or a self-check script's layout, which is never remembered.
EDITOR_USE_CASE(GetEditorLayoutUseCase, AsyncKit::Task<EditorLayout>(),
                UseCaseDefaults::madeByModule, EditorLayout{});

} // namespace EditorFeature
