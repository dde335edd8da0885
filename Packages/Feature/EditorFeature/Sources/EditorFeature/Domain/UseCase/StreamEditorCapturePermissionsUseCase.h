#pragma once

#include "EditorFeature/Domain/UseCase/EditorUseCaseDefaults.h"

#include <AsyncKit/AsyncStream.h>
#include <AsyncKit/Task.h>
#include <EditorFeatureInterface/EditorCapturePermissions.h>

#include <functional>

namespace EditorFeature {

// The camera and microphone permissions, again on every change.
EDITOR_USE_CASE(StreamEditorCapturePermissionsUseCase,
                AsyncKit::Task<AsyncKit::AsyncStream<EditorFeatureInterface::EditorCapturePermissions>>(),
                UseCaseDefaults::fromEditorDependencies, UseCaseDefaults::endedStream);

} // namespace EditorFeature
