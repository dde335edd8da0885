#pragma once

#include "EditorFeature/Domain/Model/ExportValues.h"
#include "EditorFeature/Domain/UseCase/EditorUseCaseDefaults.h"

#include <AsyncKit/Task.h>

#include <functional>

namespace EditorFeature {

// Replaces the kept export choices.
EDITOR_USE_CASE(KeepExportSettingsUseCase, AsyncKit::Task<void>(ExportSettings),
                UseCaseDefaults::madeByModule, UseCaseDefaults::nothing);

} // namespace EditorFeature
