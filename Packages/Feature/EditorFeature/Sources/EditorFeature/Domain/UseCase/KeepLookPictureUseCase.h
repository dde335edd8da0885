#pragma once

#include "EditorFeature/Domain/Model/PanelValues.h"
#include "EditorFeature/Domain/UseCase/EditorUseCaseDefaults.h"

#include <AsyncKit/Task.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace EditorFeature {

// Copies a chosen cursor or backdrop picture into the application's own folder; the copy's path, or none when
// the copy fails.
EDITOR_USE_CASE(KeepLookPictureUseCase,
                AsyncKit::Task<std::optional<std::string>>(std::filesystem::path, LookPictureKind),
                UseCaseDefaults::madeByModule, std::nullopt);

} // namespace EditorFeature
