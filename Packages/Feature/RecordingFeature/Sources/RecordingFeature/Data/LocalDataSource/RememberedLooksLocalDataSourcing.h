#pragma once

#include "RecordingFeature/Data/Model/RememberedLooksDataModel.h"

#include <RodeDid/WebcamLook.h>

namespace RecordingFeature {

// The looks a new take starts with, and where the user last placed the camera bubble. GUI thread.
class RememberedLooksLocalDataSourcing {
public:
    virtual ~RememberedLooksLocalDataSourcing() = default;

    virtual RememberedLooksDataModel looks() = 0;
    virtual void rememberWebcamLook(RodeDid::WebcamLook look) = 0;
};

} // namespace RecordingFeature
