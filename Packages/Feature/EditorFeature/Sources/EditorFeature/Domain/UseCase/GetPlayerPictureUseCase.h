#pragma once

#include "EditorFeature/Domain/Model/PanelValues.h"
#include "EditorFeature/Domain/UseCase/EditorUseCaseDefaults.h"

#include <AsyncKit/Task.h>

#include <functional>
#include <optional>

namespace EditorFeature {

// A still of the current player at a moment; none while the scene has no player.
EDITOR_USE_CASE(GetPlayerPictureUseCase, AsyncKit::Task<std::optional<Picture>>(double),
                UseCaseDefaults::fromScenePlayer, std::nullopt);

} // namespace EditorFeature
