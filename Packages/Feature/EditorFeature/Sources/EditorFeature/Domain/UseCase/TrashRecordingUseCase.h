#pragma once

#include "EditorFeature/Domain/UseCase/EditorUseCaseDefaults.h"

#include <AsyncKit/Task.h>
#include <FoundationKit/Uuid.h>

#include <functional>

namespace EditorFeature {

// Moves the recording to the Trash; a failure comes back as a notice.
EDITOR_USE_CASE(TrashRecordingUseCase, AsyncKit::Task<void>(FoundationKit::Uuid),
                UseCaseDefaults::madeOverRepository, UseCaseDefaults::nothing);

} // namespace EditorFeature
