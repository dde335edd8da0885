#pragma once

#include <AsyncKit/Task.h>

#include <functional>

namespace IntegrationKit {

// What a feature does before the application quits (end a recording, save an edit); it reports nothing back.
using FinishBeforeQuittingUseCase = std::function<AsyncKit::Task<void>()>;

} // namespace IntegrationKit
