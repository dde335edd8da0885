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
    // What a person calls each display, in the order given: the model its screen reports, else the name of the
    // connector it hangs on when the server gives one ("HDMI-1", "DP-2", "eDP-1"), else "Display 1",
    // "Display 2"… by where it stands, left to right, then top to bottom. The server's numbers for displays
    // mean nothing to anyone.
    static std::vector<std::string> displayNames(const std::vector<CaptureKit::Display>& displays,
                                                 const std::vector<std::optional<std::string>>& models);

    const std::shared_ptr<CaptureMachinery> machinery;

private:
    Environment environment_;
};

} // namespace RecordingFeature
