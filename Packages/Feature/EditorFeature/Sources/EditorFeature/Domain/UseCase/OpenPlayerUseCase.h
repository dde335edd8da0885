#pragma once

#include "EditorFeature/Domain/UseCase/EditorUseCaseDefaults.h"

#include <RodeDid/Take.h>

#include <functional>
#include <memory>

namespace EditorFeature {

class ScenePlayer;

// GUI thread: makes the player that shows the take. Its test value stops the program: there is no neutral player.
EDITOR_USE_CASE(OpenPlayerUseCase, std::shared_ptr<ScenePlayer>(RodeDid::Take),
                UseCaseDefaults::madeOutsideReducers, UseCaseDefaults::onMainThread(UseCaseDefaults::stops));

} // namespace EditorFeature
