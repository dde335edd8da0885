#pragma once

#include "EditorFeature/Domain/UseCase/EditorUseCaseDefaults.h"

#include <AsyncKit/AsyncStream.h>
#include <AsyncKit/Task.h>
#include <EditorFeatureInterface/EditorFilesUnderWay.h>

#include <functional>
#include <vector>

namespace EditorFeature {

// Each file being brought in, with its name and progress.
EDITOR_USE_CASE(StreamFilesUnderWayUseCase,
                AsyncKit::Task<AsyncKit::AsyncStream<std::vector<EditorFeatureInterface::EditorFilesUnderWay>>>(),
                UseCaseDefaults::fromEmptyEditorHost, UseCaseDefaults::endedStream);

} // namespace EditorFeature
