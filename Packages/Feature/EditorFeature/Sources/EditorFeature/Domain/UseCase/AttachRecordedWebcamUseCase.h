#pragma once

#include "EditorFeature/Domain/Model/CameraValues.h"
#include "EditorFeature/Domain/UseCase/EditorUseCaseDefaults.h"

#include <AsyncKit/Task.h>
#include <FoundationKit/Uuid.h>

#include <functional>

namespace EditorFeature {

// Puts a camera clip recorded in the editor on the recording as its camera picture; true when attached.
EDITOR_USE_CASE(AttachRecordedWebcamUseCase, AsyncKit::Task<bool>(RecordedCameraClip, FoundationKit::Uuid),
                UseCaseDefaults::fromEditsRepository, false);

} // namespace EditorFeature
