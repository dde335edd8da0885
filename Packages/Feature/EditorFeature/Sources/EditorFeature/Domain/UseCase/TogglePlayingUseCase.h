#pragma once

#include "EditorFeature/Domain/UseCase/EditorUseCaseDefaults.h"

#include <AsyncKit/Task.h>

#include <functional>

namespace EditorFeature {

// Plays when paused, pauses when playing.
EDITOR_USE_CASE(TogglePlayingUseCase, AsyncKit::Task<void>(),
                UseCaseDefaults::fromScenePlayer, UseCaseDefaults::nothing);

} // namespace EditorFeature
