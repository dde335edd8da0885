#pragma once

#include "EditorFeature/Domain/UseCase/EditorUseCaseDefaults.h"

#include <AsyncKit/Task.h>
#include <FoundationKit/Uuid.h>

#include <functional>

namespace EditorFeature {

// Writes the recording's take file now.
EDITOR_USE_CASE(SaveRecordingUseCase, AsyncKit::Task<void>(FoundationKit::Uuid),
                UseCaseDefaults::madeOverRepository, UseCaseDefaults::nothing);

} // namespace EditorFeature
