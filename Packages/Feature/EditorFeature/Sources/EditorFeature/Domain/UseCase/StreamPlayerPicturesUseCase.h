#pragma once

#include "EditorFeature/Domain/Model/PanelValues.h"
#include "EditorFeature/Domain/UseCase/EditorUseCaseDefaults.h"

#include <AsyncKit/AsyncStream.h>
#include <AsyncKit/Task.h>

#include <functional>

namespace EditorFeature {

// What the tracks draw from whichever player the scene shows, across player replacements.
EDITOR_USE_CASE(StreamPlayerPicturesUseCase, AsyncKit::Task<AsyncKit::AsyncStream<PlayerPictures>>(),
                UseCaseDefaults::fromScenePlayer, UseCaseDefaults::endedStream);

} // namespace EditorFeature
