#pragma once

#include "EditorFeature/Domain/Model/EditedRecording.h"
#include "EditorFeature/Domain/UseCase/EditorUseCaseDefaults.h"

#include <AsyncKit/AsyncStream.h>
#include <AsyncKit/Task.h>
#include <FoundationKit/Uuid.h>

#include <functional>
#include <optional>

namespace EditorFeature {

// The recording as the screens read it, again after every change; none while there is no such recording.
EDITOR_USE_CASE(StreamEditedRecordingUseCase,
                AsyncKit::Task<AsyncKit::AsyncStream<std::optional<EditedRecording>>>(FoundationKit::Uuid),
                UseCaseDefaults::madeOverRepository, UseCaseDefaults::endedStream);

} // namespace EditorFeature
