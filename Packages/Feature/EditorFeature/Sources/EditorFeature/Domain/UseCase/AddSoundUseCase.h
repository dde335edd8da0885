#pragma once

#include "EditorFeature/Domain/Model/EditOutcome.h"
#include "EditorFeature/Domain/UseCase/EditorUseCaseDefaults.h"

#include <AsyncKit/Task.h>
#include <FoundationKit/Uuid.h>

#include <filesystem>
#include <functional>

namespace EditorFeature {

// Adds the sound file as a clip of the recording starting at the moment (seconds).
EDITOR_USE_CASE(AddSoundUseCase, AsyncKit::Task<ChangeOutcome>(std::filesystem::path, FoundationKit::Uuid, double),
                UseCaseDefaults::madeOverRepository, ChangeOutcome::refused(ChangeRefusal::told));

} // namespace EditorFeature
