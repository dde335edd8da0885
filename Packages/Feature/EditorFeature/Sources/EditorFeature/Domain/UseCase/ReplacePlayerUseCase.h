#pragma once

#include "EditorFeature/Domain/Model/EditedRecording.h"
#include "EditorFeature/Domain/UseCase/EditorUseCaseDefaults.h"

#include <AsyncKit/Task.h>

#include <functional>
#include <optional>

namespace EditorFeature {

// Swaps in a player for the take's new video; true when the swap happened.
EDITOR_USE_CASE(ReplacePlayerUseCase, AsyncKit::Task<bool>(std::optional<VideoReplacement>),
                UseCaseDefaults::fromScenePlayer, false);

} // namespace EditorFeature
