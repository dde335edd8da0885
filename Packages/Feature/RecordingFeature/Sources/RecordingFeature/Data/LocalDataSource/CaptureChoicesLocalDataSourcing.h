#pragma once

#include "RecordingFeature/Data/Model/CaptureChoicesDataModel.h"
#include "RecordingFeature/Domain/Model/CaptureChoice.h"

namespace RecordingFeature {

// The new-recording options kept in the defaults suite. Safe from any thread.
class CaptureChoicesLocalDataSourcing {
public:
    virtual ~CaptureChoicesLocalDataSourcing() = default;

    virtual CaptureChoicesDataModel choices() = 0;
    virtual void keep(CaptureChoice choice) = 0;
};

} // namespace RecordingFeature
