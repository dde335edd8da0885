#pragma once

#include "EditorFeature/Domain/Model/ExportValues.h"
#include "EditorFeature/Domain/UseCase/EditorUseCaseDefaults.h"

#include <AsyncKit/Task.h>

#include <functional>

namespace EditorFeature {

// The export choices kept in memory.
EDITOR_USE_CASE(GetExportSettingsUseCase, AsyncKit::Task<ExportSettings>(),
                UseCaseDefaults::madeByModule, ExportSettings{});

} // namespace EditorFeature
