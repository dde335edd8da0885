#pragma once

#include "EditorFeature/Domain/UseCase/EditorUseCaseDefaults.h"

#include <AsyncKit/Task.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace EditorFeature {

// The save panel for the exported movie, given a suggested name; none when the user cancels.
EDITOR_USE_CASE(ChooseExportDestinationUseCase, AsyncKit::Task<std::optional<std::filesystem::path>>(std::string),
                UseCaseDefaults::madeByModule, std::nullopt);

} // namespace EditorFeature
