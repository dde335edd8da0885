#pragma once

#include "EditorFeature/Domain/UseCase/EditorUseCaseDefaults.h"

#include <AsyncKit/AsyncStream.h>
#include <FoundationKit/Uuid.h>
#include <RodeDid/Take.h>

#include <functional>
#include <optional>

namespace EditorFeature {

// GUI thread: the recording's stored take, again whenever it changes.
EDITOR_USE_CASE(StreamTakeUseCase, AsyncKit::AsyncStream<std::optional<RodeDid::Take>>(FoundationKit::Uuid),
                UseCaseDefaults::madeOutsideReducers, UseCaseDefaults::onMainThread(UseCaseDefaults::endedStream));

} // namespace EditorFeature
