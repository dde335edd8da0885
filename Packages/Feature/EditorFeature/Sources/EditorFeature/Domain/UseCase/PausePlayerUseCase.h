#pragma once

#include "EditorFeature/Domain/UseCase/EditorUseCaseDefaults.h"

#include <AsyncKit/Task.h>

#include <functional>

namespace EditorFeature {

// Pauses the player.
EDITOR_USE_CASE(PausePlayerUseCase, AsyncKit::Task<void>(),
                UseCaseDefaults::fromScenePlayer, UseCaseDefaults::nothing);

} // namespace EditorFeature
