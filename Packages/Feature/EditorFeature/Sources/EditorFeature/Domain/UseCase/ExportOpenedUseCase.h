#pragma once

#include "EditorFeature/Domain/UseCase/EditorUseCaseDefaults.h"

#include <AsyncKit/Task.h>
#include <FoundationKit/Uuid.h>

#include <functional>

namespace EditorFeature {

// Told when an editor opens a recording: a finished standing of another recording goes back to idle.
EDITOR_USE_CASE(ExportOpenedUseCase, AsyncKit::Task<void>(FoundationKit::Uuid),
                UseCaseDefaults::madeByModule, UseCaseDefaults::nothing);

} // namespace EditorFeature
