#pragma once

#include "EditorFeature/Domain/Model/PanelValues.h"
#include "EditorFeature/Domain/UseCase/EditorUseCaseDefaults.h"

#include <AsyncKit/Task.h>

#include <functional>

namespace EditorFeature {

// The current player's time and its now reading; both 0 while the scene has no player.
EDITOR_USE_CASE(GetPlayheadUseCase, AsyncKit::Task<PlayheadMoment>(),
                UseCaseDefaults::fromScenePlayer, PlayheadMoment{});

} // namespace EditorFeature
