#pragma once

#include "EditorFeature/Domain/Model/PanelValues.h"
#include "EditorFeature/Domain/UseCase/EditorUseCaseDefaults.h"

#include <AsyncKit/AsyncStream.h>
#include <AsyncKit/Task.h>

#include <functional>

namespace EditorFeature {

// Time and playing of whichever player the scene shows, across player replacements.
EDITOR_USE_CASE(StreamPlayerStandingUseCase, AsyncKit::Task<AsyncKit::AsyncStream<PlayerStanding>>(),
                UseCaseDefaults::fromScenePlayer, UseCaseDefaults::endedStream);

} // namespace EditorFeature
