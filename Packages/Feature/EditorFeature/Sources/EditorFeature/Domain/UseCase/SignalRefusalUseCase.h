#pragma once

#include "EditorFeature/Domain/UseCase/EditorUseCaseDefaults.h"

#include <AsyncKit/Task.h>

#include <functional>

namespace EditorFeature {

// Plays the refusal sound.
EDITOR_USE_CASE(SignalRefusalUseCase, AsyncKit::Task<void>(),
                UseCaseDefaults::madeByModule, UseCaseDefaults::nothing);

} // namespace EditorFeature
