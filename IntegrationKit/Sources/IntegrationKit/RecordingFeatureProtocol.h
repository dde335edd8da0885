#pragma once

#include "IntegrationKit/FinishBeforeQuittingUseCase.h"

namespace IntegrationKit {

// The recording feature as the application reaches it, through the module registry.
class RecordingFeatureProtocol {
public:
    virtual ~RecordingFeatureProtocol() = default;
    virtual FinishBeforeQuittingUseCase getFinishBeforeQuittingUseCase() = 0;
};

} // namespace IntegrationKit
