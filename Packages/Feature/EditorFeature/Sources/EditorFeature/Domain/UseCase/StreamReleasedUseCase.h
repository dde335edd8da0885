#pragma once

#include "EditorFeature/Domain/Model/Carrying.h"
#include "EditorFeature/Domain/UseCase/EditorUseCaseDefaults.h"

#include <AsyncKit/AsyncStream.h>
#include <AsyncKit/Task.h>

#include <functional>

namespace EditorFeature {

// Each carried recording that is let go, with whether it was kept.
EDITOR_USE_CASE(StreamReleasedUseCase, AsyncKit::Task<AsyncKit::AsyncStream<Released>>(),
                UseCaseDefaults::madeByModule, UseCaseDefaults::endedStream);

} // namespace EditorFeature
