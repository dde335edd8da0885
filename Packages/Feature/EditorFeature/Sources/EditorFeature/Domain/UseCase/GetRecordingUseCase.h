#pragma once

#include "EditorFeature/Domain/UseCase/EditorUseCaseDefaults.h"

#include <FoundationKit/Uuid.h>
#include <RodeDid/Take.h>

#include <functional>
#include <optional>

namespace EditorFeature {

// GUI thread: the recording's current take; none when the take keeper does not list it.
EDITOR_USE_CASE(GetRecordingUseCase, std::optional<RodeDid::Take>(FoundationKit::Uuid),
                UseCaseDefaults::madeOutsideReducers, UseCaseDefaults::onMainThread(std::nullopt));

} // namespace EditorFeature
