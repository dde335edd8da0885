#pragma once

#include "RecordingFeature/Data/Model/CameraFileDataModel.h"
#include "RecordingFeature/Data/Model/CaptureSourceKey.h"
#include "RecordingFeature/Data/Model/InterruptionDataModel.h"
#include "RecordingFeature/Data/Model/PointerDataModel.h"
#include "RecordingFeature/Data/Model/ScreenRecordingDataModel.h"
#include "RecordingFeature/Data/Model/ScreenShapeDataModel.h"

#include <AsyncKit/AsyncStream.h>
#include <AsyncKit/Task.h>
#include <RodeDid/Sound.h>
#include <RodeDid/Webcam.h>

#include <filesystem>
#include <optional>
#include <string>
#include <variant>

namespace RecordingFeature {

// The recorders (screen, camera beside a screen take, camera alone, pointer), the signals that stop a take,
// and hiding our windows while one is recorded. GUI thread; the tasks switch to it when they begin and
// finish there.
class CaptureLocalDataSourcing {
public:
    virtual ~CaptureLocalDataSourcing() = default;

    // One element per press of the stop hot key; only the newest stream made hears anything.
    virtual AsyncKit::AsyncStream<std::monostate> stopHotKeyPresses() = 0;
    // Each stream that stopped by itself; only the newest stream made hears anything.
    virtual AsyncKit::AsyncStream<InterruptionDataModel> interruptions() = 0;
    virtual void enableStopHotKey() = 0;
    virtual void disableStopHotKey() = 0;
    // Takes our visible windows off the screen (never the recording's overlays) and remembers them.
    virtual void hideApp() = 0;
    // Brings the remembered windows back and activates the main window.
    virtual void showApp() = 0;
    // Opens the camera beside a screen take into a file of its own; false when it cannot be used.
    virtual AsyncKit::Task<bool> startCamera(std::string id) = 0;
    virtual void startPointer(CaptureSourceKey key, std::filesystem::path cursors) = 0;
    // Starts the screen recording, or the camera-only one for a camera key. Throws the recorders' failures.
    virtual AsyncKit::Task<ScreenShapeDataModel> startScreen(CaptureSourceKey key, int fps, RodeDid::Sound sound,
                                                             std::filesystem::path file) = 0;
    // Stops whichever recording startScreen began; the recorders' failures pass unchanged (a failure that kept
    // the movie as written says so in its `kept`).
    virtual AsyncKit::Task<ScreenRecordingDataModel> stopScreen() = 0;
    // Ends the camera file at that host-clock moment and moves it into the take's folder as "camera.mov"; a file
    // whose writer failed goes there as written, and says why.
    virtual AsyncKit::Task<CameraFileDataModel> finishCamera(double at, std::filesystem::path folder) = 0;
    virtual void cancelCamera() = 0;
    // None when no sampler runs.
    virtual std::optional<PointerDataModel> finishPointer(double start, double duration) = 0;
    // The file the camera beside the take is written to while it films; none otherwise.
    virtual std::optional<std::filesystem::path> cameraFile() const { return std::nullopt; }
};

} // namespace RecordingFeature
