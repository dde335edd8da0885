#pragma once

#include "EditorFeature/Domain/UseCase/EditorUseCaseDefaults.h"

#include <AsyncKit/Task.h>
#include <EditorFeatureInterface/EditorCapturePermissions.h>

#include <functional>

namespace EditorFeature {

// Opens the settings page of that permission.
EDITOR_USE_CASE(OpenEditorPermissionSettingsUseCase, AsyncKit::Task<void>(EditorFeatureInterface::EditorPermissionKind),
                UseCaseDefaults::fromEditorDependencies, UseCaseDefaults::nothing);

} // namespace EditorFeature
