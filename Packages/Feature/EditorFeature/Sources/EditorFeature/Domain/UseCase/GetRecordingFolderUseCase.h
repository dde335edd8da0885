#pragma once

#include "EditorFeature/Domain/UseCase/EditorUseCaseDefaults.h"

#include <AsyncKit/Task.h>
#include <FoundationKit/Uuid.h>

#include <functional>
#include <optional>
#include <string>

namespace EditorFeature {

// The path of the recording's folder; none when the recording is not found.
EDITOR_USE_CASE(GetRecordingFolderUseCase, AsyncKit::Task<std::optional<std::string>>(FoundationKit::Uuid),
                UseCaseDefaults::madeOverDataSources, std::nullopt);

} // namespace EditorFeature
