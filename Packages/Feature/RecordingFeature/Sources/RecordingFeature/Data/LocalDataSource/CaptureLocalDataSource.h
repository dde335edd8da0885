#pragma once

#include "RecordingFeature/Data/CaptureMachinery.h"
#include "RecordingFeature/Data/LocalDataSource/CaptureLocalDataSourcing.h"

#include <memory>

namespace RecordingFeature {

// The capture data source over the machinery. Recorder starts and stops, which block, run on the pool while
// the caller waits; everything the machinery keeps is changed on the GUI thread only.
class CaptureLocalDataSource : public CaptureLocalDataSourcing {
public:
    explicit CaptureLocalDataSource(std::shared_ptr<CaptureMachinery> machinery) : machinery(std::move(machinery)) {}

    AsyncKit::AsyncStream<std::monostate> stopHotKeyPresses() override;
    AsyncKit::AsyncStream<InterruptionDataModel> interruptions() override;
    void enableStopHotKey() override;
    void disableStopHotKey() override;
    void hideApp() override;
    void showApp() override;
    AsyncKit::Task<bool> startCamera(std::string id) override;
    void startPointer(CaptureSourceKey key, std::filesystem::path cursors) override;
    AsyncKit::Task<ScreenShapeDataModel> startScreen(CaptureSourceKey key, int fps, RodeDid::Sound sound,
                                                     std::filesystem::path file) override;
    AsyncKit::Task<ScreenRecordingDataModel> stopScreen() override;
    AsyncKit::Task<CameraFileDataModel> finishCamera(double at, std::filesystem::path folder) override;
    void cancelCamera() override;
    std::optional<PointerDataModel> finishPointer(double start, double duration) override;
    std::optional<std::filesystem::path> cameraFile() const override;

    // Puts the camera file into the take as "camera.mov": renamed, else copied and then removed. Nothing
    // happens to it when "camera.mov" is there already or the copy fails; false then.
    static bool place(const std::filesystem::path& file, const std::filesystem::path& folder);

    const std::shared_ptr<CaptureMachinery> machinery;
};

} // namespace RecordingFeature
