#pragma once

#include "EditorFeature/Domain/Model/EditWork.h"
#include "EditorFeature/Domain/UseCase/EditorUseCaseDefaults.h"

#include <AsyncKit/AsyncStream.h>
#include <AsyncKit/Task.h>

#include <functional>

namespace EditorFeature {

// The edit engine's work under way, the current one first.
EDITOR_USE_CASE(StreamEditWorkUseCase, AsyncKit::Task<AsyncKit::AsyncStream<EditWork>>(),
                UseCaseDefaults::madeOverRepository, UseCaseDefaults::endedStream);

} // namespace EditorFeature
