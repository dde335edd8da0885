#pragma once

#include "EditorFeature/Domain/UseCase/EditorUseCaseDefaults.h"

#include <AsyncKit/Task.h>

#include <functional>

namespace EditorFeature {

// Moves the player to a moment (seconds).
EDITOR_USE_CASE(SeekUseCase, AsyncKit::Task<void>(double),
                UseCaseDefaults::fromScenePlayer, UseCaseDefaults::nothing);

} // namespace EditorFeature
