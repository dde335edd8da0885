#pragma once

#include "EditorFeature/Domain/UseCase/EditorUseCaseDefaults.h"

#include <AsyncKit/Task.h>

#include <functional>
#include <optional>

namespace EditorFeature {

// Lets the started camera clip be written from a host-clock moment (none: from its next picture).
EDITOR_USE_CASE(BeginEditorCameraCaptureUseCase, AsyncKit::Task<void>(std::optional<double>),
                UseCaseDefaults::forTheScene, UseCaseDefaults::nothing);

} // namespace EditorFeature
