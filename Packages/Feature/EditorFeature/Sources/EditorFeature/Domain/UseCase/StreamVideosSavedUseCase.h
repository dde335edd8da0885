#pragma once

#include "EditorFeature/Domain/UseCase/EditorUseCaseDefaults.h"

#include <AsyncKit/AsyncStream.h>
#include <AsyncKit/Task.h>
#include <EditorFeatureInterface/EditorVideoSaved.h>

#include <functional>

namespace EditorFeature {

// One value with the written file's path for each finished export.
EDITOR_USE_CASE(StreamVideosSavedUseCase,
                AsyncKit::Task<AsyncKit::AsyncStream<EditorFeatureInterface::EditorVideoSaved>>(),
                UseCaseDefaults::madeByModule, UseCaseDefaults::endedStream);

} // namespace EditorFeature
