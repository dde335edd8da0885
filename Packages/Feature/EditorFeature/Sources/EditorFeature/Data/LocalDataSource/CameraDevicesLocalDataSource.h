#pragma once

#include "EditorFeature/Data/LocalDataSource/CameraDevicesLocalDataSourcing.h"

#include <CaptureKit/CameraMonitor.h>

#include <functional>

namespace EditorFeature {

// The camera monitor's lists, mapped one to one and in order.
class CameraDevicesLocalDataSource final : public CameraDevicesLocalDataSourcing {
public:
    using Monitor = std::function<AsyncKit::AsyncStream<CaptureKit::CameraMonitor::Devices>()>;

    // Unset: the system's cameras.
    explicit CameraDevicesLocalDataSource(Monitor monitor = {});

    AsyncKit::AsyncStream<std::vector<EditorCameraDevice>> deviceStream() const override;

    static EditorCameraDevice map(const CaptureKit::WebcamRecorder::Device& device);

private:
    Monitor monitor_;
};

} // namespace EditorFeature
