#pragma once

#include "RecordingFeature/Data/CaptureMachinery.h"
#include "RecordingFeature/Data/LocalDataSource/SourcesLocalDataSourcing.h"

#include <CaptureKit/CameraMonitor.h>

#include <functional>
#include <memory>

namespace RecordingFeature {

// The sources data source over the machinery's catalog and the connected cameras.
class SourcesLocalDataSource : public SourcesLocalDataSourcing {
public:
    // Where the cameras come from; unset members take the live forms.
    struct Environment {
        std::function<CaptureKit::CameraMonitor::Devices()> devices;
        std::function<AsyncKit::AsyncStream<CaptureKit::CameraMonitor::Devices>()> deviceStream;
    };

    explicit SourcesLocalDataSource(std::shared_ptr<CaptureMachinery> machinery, Environment environment = {});

    AsyncKit::Task<void> refresh() override;
    SourcesDataModel listing() override;
    std::vector<CameraDataModel> cameras() override;
    AsyncKit::AsyncStream<std::vector<CameraDataModel>> cameraStream() override;

    static CameraDataModel map(const CaptureKit::WebcamRecorder::Device& device);

    const std::shared_ptr<CaptureMachinery> machinery;

private:
    Environment environment_;
};

} // namespace RecordingFeature
