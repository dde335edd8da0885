#pragma once

#include "EditorFeature/Domain/UseCase/EditorUseCaseDefaults.h"

#include <AsyncKit/Task.h>

#include <functional>

namespace EditorFeature {

// Plays once the stretch between two output moments of the edited recording.
EDITOR_USE_CASE(PreviewRangeUseCase, AsyncKit::Task<void>(double, double),
                UseCaseDefaults::fromScenePlayer, UseCaseDefaults::nothing);

} // namespace EditorFeature
