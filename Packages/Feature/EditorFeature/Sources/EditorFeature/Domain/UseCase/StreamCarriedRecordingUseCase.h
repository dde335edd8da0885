#pragma once

#include "EditorFeature/Domain/UseCase/EditorUseCaseDefaults.h"

#include <AsyncKit/AsyncStream.h>
#include <AsyncKit/Task.h>
#include <FoundationKit/Uuid.h>

#include <functional>
#include <optional>

namespace EditorFeature {

// Which recording is being carried out of the list; none when none is.
EDITOR_USE_CASE(StreamCarriedRecordingUseCase,
                AsyncKit::Task<AsyncKit::AsyncStream<std::optional<FoundationKit::Uuid>>>(),
                UseCaseDefaults::madeByModule, UseCaseDefaults::endedStream);

} // namespace EditorFeature
