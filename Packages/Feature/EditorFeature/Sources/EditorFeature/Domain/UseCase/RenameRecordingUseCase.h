#pragma once

#include "EditorFeature/Domain/UseCase/EditorUseCaseDefaults.h"

#include <AsyncKit/Task.h>
#include <FoundationKit/Uuid.h>

#include <functional>
#include <string>

namespace EditorFeature {

// Gives the recording a new name.
EDITOR_USE_CASE(RenameRecordingUseCase, AsyncKit::Task<void>(FoundationKit::Uuid, std::string),
                UseCaseDefaults::madeOverRepository, UseCaseDefaults::nothing);

} // namespace EditorFeature
