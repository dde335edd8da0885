#pragma once

#include "EditorFeature/Domain/UseCase/EditorUseCaseDefaults.h"

#include <AsyncKit/Task.h>
#include <FoundationKit/Uuid.h>

#include <functional>
#include <string>

namespace EditorFeature {

// Lines the angle (by its file name) up with the recording by sound once more.
EDITOR_USE_CASE(LineUpAngleUseCase, AsyncKit::Task<void>(std::string, FoundationKit::Uuid),
                UseCaseDefaults::madeOverRepository, UseCaseDefaults::nothing);

} // namespace EditorFeature
