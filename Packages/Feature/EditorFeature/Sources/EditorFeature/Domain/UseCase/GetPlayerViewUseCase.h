#pragma once

#include "EditorFeature/Domain/Model/PanelValues.h"
#include "EditorFeature/Domain/UseCase/EditorUseCaseDefaults.h"

#include <AsyncKit/Task.h>

#include <functional>

namespace EditorFeature {

// The picture centre and scale shown at a moment; centre (0.5, 0.5) at scale 1 without a player.
EDITOR_USE_CASE(GetPlayerViewUseCase, AsyncKit::Task<PlayerView>(double),
                UseCaseDefaults::fromScenePlayer, PlayerView{});

} // namespace EditorFeature
