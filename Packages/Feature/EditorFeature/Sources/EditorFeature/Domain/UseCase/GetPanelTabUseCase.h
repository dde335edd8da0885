#pragma once

#include "EditorFeature/Domain/Model/PanelValues.h"
#include "EditorFeature/Domain/UseCase/EditorUseCaseDefaults.h"

#include <AsyncKit/Task.h>

#include <functional>

namespace EditorFeature {

// The inspector tab kept in memory.
EDITOR_USE_CASE(GetPanelTabUseCase, AsyncKit::Task<PanelTab>(),
                UseCaseDefaults::madeInMemory, PanelTab::zoom);

} // namespace EditorFeature
