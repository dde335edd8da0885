#pragma once

#include "EditorFeature/Domain/UseCase/EditorUseCaseDefaults.h"

#include <AsyncKit/Task.h>

#include <functional>

namespace EditorFeature {

// Starts the player.
EDITOR_USE_CASE(PlayPlayerUseCase, AsyncKit::Task<void>(),
                UseCaseDefaults::fromScenePlayer, UseCaseDefaults::nothing);

} // namespace EditorFeature
