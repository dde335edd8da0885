#pragma once

#include "EditorFeature/Domain/UseCase/EditorUseCaseDefaults.h"

#include <AsyncKit/Task.h>

#include <functional>
#include <optional>

namespace EditorFeature {

// Once the scene's player, just told to play from a moment, shows it moving on: the host-clock time at which
// it showed that moment. None when it stops, is gone, or plays from elsewhere first.
EDITOR_USE_CASE(AwaitPlaybackStartUseCase, AsyncKit::Task<std::optional<double>>(double),
                UseCaseDefaults::fromScenePlayer, std::nullopt);

} // namespace EditorFeature
