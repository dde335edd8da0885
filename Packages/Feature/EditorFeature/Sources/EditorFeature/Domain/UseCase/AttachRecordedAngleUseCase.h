#pragma once

#include "EditorFeature/Domain/Model/CameraValues.h"
#include "EditorFeature/Domain/Model/EditWork.h"
#include "EditorFeature/Domain/UseCase/EditorUseCaseDefaults.h"

#include <AsyncKit/Task.h>
#include <FoundationKit/Uuid.h>

#include <functional>
#include <string>

namespace EditorFeature {

// Adds a camera clip recorded in the editor as an angle with the name.
EDITOR_USE_CASE(AttachRecordedAngleUseCase,
                AsyncKit::Task<AngleOutcome>(RecordedCameraClip, std::string, FoundationKit::Uuid),
                UseCaseDefaults::fromEditsRepository, AngleOutcome::notAdded);

} // namespace EditorFeature
