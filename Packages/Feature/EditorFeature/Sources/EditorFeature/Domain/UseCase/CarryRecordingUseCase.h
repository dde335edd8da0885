#pragma once

#include "EditorFeature/Domain/UseCase/EditorUseCaseDefaults.h"

#include <FoundationKit/Uuid.h>

#include <functional>

namespace EditorFeature {

// GUI thread: starts carrying a recording out of the recordings list.
EDITOR_USE_CASE(CarryRecordingUseCase, void(FoundationKit::Uuid),
                UseCaseDefaults::madeByModule, UseCaseDefaults::onMainThread(UseCaseDefaults::nothing));

} // namespace EditorFeature
