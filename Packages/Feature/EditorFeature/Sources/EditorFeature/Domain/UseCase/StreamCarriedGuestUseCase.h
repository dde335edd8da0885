#pragma once

#include "EditorFeature/Domain/Model/Carrying.h"
#include "EditorFeature/Domain/UseCase/EditorUseCaseDefaults.h"

#include <AsyncKit/AsyncStream.h>
#include <AsyncKit/Task.h>
#include <FoundationKit/Uuid.h>

#include <functional>
#include <optional>

namespace EditorFeature {

// The recording carried from the list while it is over this recording's editor; none when none is.
EDITOR_USE_CASE(StreamCarriedGuestUseCase,
                AsyncKit::Task<AsyncKit::AsyncStream<std::optional<CarriedGuest>>>(FoundationKit::Uuid),
                UseCaseDefaults::madeByModule, UseCaseDefaults::endedStream);

} // namespace EditorFeature
