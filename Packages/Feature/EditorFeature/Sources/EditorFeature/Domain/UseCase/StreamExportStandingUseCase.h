#pragma once

#include "EditorFeature/Domain/Model/ExportValues.h"
#include "EditorFeature/Domain/UseCase/EditorUseCaseDefaults.h"

#include <AsyncKit/AsyncStream.h>
#include <AsyncKit/Task.h>

#include <functional>

namespace EditorFeature {

// The export run's standing, the current one first.
EDITOR_USE_CASE(StreamExportStandingUseCase, AsyncKit::Task<AsyncKit::AsyncStream<ExportStanding>>(),
                UseCaseDefaults::madeByModule, UseCaseDefaults::endedStream);

} // namespace EditorFeature
