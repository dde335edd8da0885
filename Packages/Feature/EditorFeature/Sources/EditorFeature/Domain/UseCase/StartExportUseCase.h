#pragma once

#include "EditorFeature/Domain/Model/ExportValues.h"
#include "EditorFeature/Domain/UseCase/EditorUseCaseDefaults.h"

#include <AsyncKit/Task.h>
#include <FoundationKit/Uuid.h>

#include <filesystem>
#include <functional>

namespace EditorFeature {

// Starts exporting the recording to the destination; false when no export was started.
EDITOR_USE_CASE(StartExportUseCase, AsyncKit::Task<bool>(FoundationKit::Uuid, ExportSettings, std::filesystem::path),
                UseCaseDefaults::madeByModule, false);

} // namespace EditorFeature
