#pragma once

#include "EditorFeature/Domain/UseCase/EditorUseCaseDefaults.h"

#include <AsyncKit/Task.h>
#include <EditorFeatureInterface/EditorCapturePermissions.h>

#include <functional>

namespace EditorFeature {

// Asks for camera or microphone access; true when granted.
EDITOR_USE_CASE(RequestEditorCapturePermissionUseCase,
                AsyncKit::Task<bool>(EditorFeatureInterface::EditorPermissionKind),
                UseCaseDefaults::fromEditorDependencies, false);

} // namespace EditorFeature
