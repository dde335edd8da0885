#pragma once

#include "EditorFeature/Domain/Model/EditWork.h"
#include "EditorFeature/Domain/UseCase/EditorUseCaseDefaults.h"

#include <AsyncKit/Task.h>
#include <FoundationKit/Uuid.h>

#include <functional>

namespace EditorFeature {

// Puts another recording or a video file into the recording at the moment (seconds).
EDITOR_USE_CASE(PutInRecordingUseCase, AsyncKit::Task<PutInOutcome>(Guest, FoundationKit::Uuid, double),
                UseCaseDefaults::madeOverRepository, PutInOutcome::notPutIn());

} // namespace EditorFeature
