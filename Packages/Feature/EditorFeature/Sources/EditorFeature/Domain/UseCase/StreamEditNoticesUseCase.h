#pragma once

#include "EditorFeature/Domain/Model/EditOutcome.h"
#include "EditorFeature/Domain/UseCase/EditorUseCaseDefaults.h"

#include <AsyncKit/AsyncStream.h>

#include <functional>

namespace EditorFeature {

// GUI thread: the notices of edit work told after the call, every one of them.
EDITOR_USE_CASE(StreamEditNoticesUseCase, AsyncKit::AsyncStream<EditNotice>(),
                UseCaseDefaults::madeOverRepository, UseCaseDefaults::onMainThread(UseCaseDefaults::endedStream));

} // namespace EditorFeature
