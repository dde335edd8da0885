#pragma once

#include "EditorFeature/Domain/Model/Carrying.h"
#include "EditorFeature/Domain/UseCase/EditorUseCaseDefaults.h"

#include <AsyncKit/AsyncStream.h>
#include <AsyncKit/Task.h>
#include <FoundationKit/Uuid.h>

#include <functional>
#include <vector>

namespace EditorFeature {

// The other recordings that could become angles of this one, again whenever they change.
EDITOR_USE_CASE(StreamAngleCandidatesUseCase,
                AsyncKit::Task<AsyncKit::AsyncStream<std::vector<AngleCandidate>>>(FoundationKit::Uuid),
                UseCaseDefaults::madeOverRepository, UseCaseDefaults::endedStream);

} // namespace EditorFeature
