#pragma once

#include "EditorFeature/Domain/Model/EditWork.h"
#include "EditorFeature/Domain/UseCase/EditorUseCaseDefaults.h"

#include <AsyncKit/Task.h>
#include <FoundationKit/Uuid.h>

#include <functional>
#include <optional>

namespace EditorFeature {

// Adds another recording or a video file as an angle of the recording, at the moment when given, shown at once
// when asked.
EDITOR_USE_CASE(AddAngleUseCase, AsyncKit::Task<AngleOutcome>(Guest, FoundationKit::Uuid, std::optional<double>, bool),
                UseCaseDefaults::madeOverRepository, AngleOutcome::notAdded);

} // namespace EditorFeature
