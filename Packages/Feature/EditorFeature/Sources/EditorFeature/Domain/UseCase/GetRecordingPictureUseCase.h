#pragma once

#include "EditorFeature/Domain/Model/PanelValues.h"
#include "EditorFeature/Domain/UseCase/EditorUseCaseDefaults.h"

#include <AsyncKit/Task.h>
#include <FoundationKit/Uuid.h>

#include <functional>
#include <optional>

namespace EditorFeature {

// A still picture of the recording; none when there is none.
EDITOR_USE_CASE(GetRecordingPictureUseCase, AsyncKit::Task<std::optional<Picture>>(FoundationKit::Uuid),
                UseCaseDefaults::madeOverRepository, std::nullopt);

} // namespace EditorFeature
