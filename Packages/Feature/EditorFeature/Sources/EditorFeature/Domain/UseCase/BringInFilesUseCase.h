#pragma once

#include "EditorFeature/Domain/UseCase/EditorUseCaseDefaults.h"

#include <AsyncKit/Task.h>

#include <filesystem>
#include <functional>
#include <vector>

namespace EditorFeature {

// Hands files dropped on the empty editor to the application's bringing in.
EDITOR_USE_CASE(BringInFilesUseCase, AsyncKit::Task<void>(std::vector<std::filesystem::path>),
                UseCaseDefaults::fromEmptyEditorHost, UseCaseDefaults::nothing);

} // namespace EditorFeature
