#pragma once

#include "IntegrationKit/FinishBeforeQuittingUseCase.h"

namespace IntegrationKit {

// The editor feature as the application reaches it, through the module registry.
class EditorFeatureProtocol {
public:
    virtual ~EditorFeatureProtocol() = default;
    virtual FinishBeforeQuittingUseCase getFinishBeforeQuittingUseCase() = 0;
};

} // namespace IntegrationKit
