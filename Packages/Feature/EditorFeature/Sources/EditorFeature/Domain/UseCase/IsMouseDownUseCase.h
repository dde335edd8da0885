#pragma once

#include "EditorFeature/Domain/UseCase/EditorUseCaseDefaults.h"

#include <AsyncKit/Task.h>

#include <functional>

namespace EditorFeature {

// Whether the primary mouse button is held down now.
EDITOR_USE_CASE(IsMouseDownUseCase, AsyncKit::Task<bool>(),
                UseCaseDefaults::madeOverDataSources, false);

} // namespace EditorFeature
