#pragma once

#include "EditorFeature/Domain/Model/PanelValues.h"
#include "EditorFeature/Domain/UseCase/EditorUseCaseDefaults.h"

#include <AsyncKit/Task.h>

#include <filesystem>
#include <functional>
#include <optional>

namespace EditorFeature {

// An open panel for one file of the kind; none when the user cancels.
EDITOR_USE_CASE(ChooseFileUseCase, AsyncKit::Task<std::optional<std::filesystem::path>>(PickedFileKind),
                UseCaseDefaults::madeByModule, std::nullopt);

} // namespace EditorFeature
