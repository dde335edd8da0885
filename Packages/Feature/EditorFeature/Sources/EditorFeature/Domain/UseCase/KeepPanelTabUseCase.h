#pragma once

#include "EditorFeature/Domain/Model/PanelValues.h"
#include "EditorFeature/Domain/UseCase/EditorUseCaseDefaults.h"

#include <AsyncKit/Task.h>

#include <functional>

namespace EditorFeature {

// Keeps the inspector tab in memory.
EDITOR_USE_CASE(KeepPanelTabUseCase, AsyncKit::Task<void>(PanelTab),
                UseCaseDefaults::madeInMemory, UseCaseDefaults::nothing);

} // namespace EditorFeature
