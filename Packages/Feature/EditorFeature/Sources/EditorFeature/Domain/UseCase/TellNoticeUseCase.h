#pragma once

#include "EditorFeature/Domain/Model/EditOutcome.h"
#include "EditorFeature/Domain/UseCase/EditorUseCaseDefaults.h"

#include <AsyncKit/Task.h>

#include <functional>

namespace EditorFeature {

// Sends a notice to every reader of the notice stream.
EDITOR_USE_CASE(TellNoticeUseCase, AsyncKit::Task<void>(EditNotice),
                UseCaseDefaults::madeOverRepository, UseCaseDefaults::nothing);

} // namespace EditorFeature
