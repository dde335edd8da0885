#pragma once

#include "EditorFeature/Domain/Model/EditOutcome.h"
#include "EditorFeature/Domain/Model/RecordingChange.h"
#include "EditorFeature/Domain/UseCase/EditorUseCaseDefaults.h"

#include <AsyncKit/Task.h>
#include <FoundationKit/Uuid.h>

#include <functional>

namespace EditorFeature {

// Applies one change to the recording; every change of one gesture carries the same step, so the gesture is one
// undo step. Answers what to select and where the player should look, or why nothing changed.
EDITOR_USE_CASE(ChangeRecordingUseCase, AsyncKit::Task<ChangeOutcome>(RecordingChange, FoundationKit::Uuid, EditStep),
                UseCaseDefaults::madeOverRepository, ChangeOutcome::refused(ChangeRefusal::nothingThere));

} // namespace EditorFeature
