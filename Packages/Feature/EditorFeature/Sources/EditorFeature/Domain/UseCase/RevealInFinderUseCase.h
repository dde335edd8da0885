#pragma once

#include "EditorFeature/Domain/UseCase/EditorUseCaseDefaults.h"

#include <AsyncKit/Task.h>

#include <functional>
#include <string>

namespace EditorFeature {

// Shows the file or folder at the path in the file manager.
EDITOR_USE_CASE(RevealInFinderUseCase, AsyncKit::Task<void>(std::string),
                UseCaseDefaults::madeOverWorkspace, UseCaseDefaults::nothing);

} // namespace EditorFeature
