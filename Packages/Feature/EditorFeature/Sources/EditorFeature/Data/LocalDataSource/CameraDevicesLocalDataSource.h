#pragma once

#include "EditorFeature/Data/LocalDataSource/CameraDevicesLocalDataSourcing.h"

namespace EditorFeature {

// Relays the camera monitor's lists, each device copied one to one.
class CameraDevicesLocalDataSource final : public CameraDevicesLocalDataSourcing {
public:
    AsyncKit::AsyncStream<std::vector<EditorCameraDevice>> deviceStream() override;
};

} // namespace EditorFeature
