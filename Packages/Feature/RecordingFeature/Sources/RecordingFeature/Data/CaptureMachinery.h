#pragma once

#include "RecordingFeature/Data/LocalDataSource/KeptRoom.h"
#include "RecordingFeature/Data/Model/CaptureSourceKey.h"

#include <CaptureKit/CameraTakeRecorder.h>
#include <CaptureKit/CaptureBackend.h>
#include <CaptureKit/CaptureSource.h>
#include <CaptureKit/CursorTracker.h>
#include <CaptureKit/Recorder.h>
#include <CaptureKit/RecordingHUD.h>
#include <CaptureKit/RecordingOutline.h>
#include <CaptureKit/SourceCatalog.h>
#include <CaptureKit/StopHotKey.h>
#include <CaptureKit/WebcamBubble.h>
#include <CaptureKit/WebcamRecorder.h>

#include <AsyncKit/TaskHandle.h>

#include <QPointer>
#include <QWidget>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QScreen;

namespace CaptureKit {
class CameraHub;
class Permissions;
}

namespace RecordingFeature {

// The one holder of the feature's capture objects, made once by the module and shared by the data sources;
// its recorders and overlays serve every take. GUI thread only.
class CaptureMachinery {
public:
    // The platform under the machinery; unset members take the live forms.
    struct Environment {
        std::shared_ptr<CaptureKit::CaptureBackend> backend;
        CaptureKit::Recorder::Environment screen;
        // The cameras of both camera recorders and of the camera-only take's size.
        CaptureKit::CameraHub* hub = nullptr;
        CaptureKit::CameraTakeRecorder::Environment cameraTake;
        std::optional<CaptureKit::RecordingOutline::Environment> outline;
        std::optional<CaptureKit::WebcamBubble::Environment> bubble;
        std::optional<CaptureKit::RecordingHUD::Content> hud;
        CaptureKit::StopHotKey* hotKey = nullptr;
        std::function<CaptureKit::CursorTracker::Options()> tracker;
        // Where the camera file beside a screen take is written until it is moved into the take; it outlives
        // the process, so a file that could not be placed is not lost. Unset: "camera" in the cache folder.
        std::filesystem::path cameraFolder;
    };

    explicit CaptureMachinery(CaptureKit::Permissions* permissions);
    CaptureMachinery(CaptureKit::Permissions* permissions, Environment environment);
    ~CaptureMachinery();
    CaptureMachinery(const CaptureMachinery&) = delete;
    CaptureMachinery& operator=(const CaptureMachinery&) = delete;

    CaptureKit::Permissions* const permissions;
    const std::unique_ptr<CaptureKit::SourceCatalog> catalog;
    // The overlays come before the recorders, so the recorders (whose queues may still hand the bubble a
    // picture, and the screen's first frame to the camera) are gone first.
    const std::unique_ptr<CaptureKit::RecordingHUD> hud;
    const std::unique_ptr<CaptureKit::RecordingOutline> outline;
    const std::unique_ptr<CaptureKit::WebcamBubble> bubble;
    const std::unique_ptr<CaptureKit::WebcamRecorder> camera;
    const std::unique_ptr<CaptureKit::CameraTakeRecorder> cameraTake;
    const std::unique_ptr<CaptureKit::Recorder> screen;
    CaptureKit::StopHotKey& hotKey;
    CaptureKit::CameraHub& hub;

    std::unique_ptr<CaptureKit::CursorTracker> tracker;
    std::optional<std::filesystem::path> cameraFile;
    // Room on the take's disk for the camera file and the notes while a screen take records.
    std::unique_ptr<KeptRoom> room;
    bool filming = false;
    bool filmingStandaloneCamera = false;
    // Our windows taken off the screen by hideApp(), in the order they are brought back.
    std::vector<QPointer<QWidget>> hiddenWindows;
    // The catalog refresh the sources data sources run now or ran last; a later one waits for it.
    std::optional<AsyncKit::TaskHandle<void>> catalogRefresh;

    // The listed display, window or region; none for a camera or what is not listed. The catalog is not
    // refreshed here.
    std::optional<CaptureKit::CaptureSource> source(const CaptureSourceKey& key) const;
    // The screen showing the source: a display's own, the one holding a window's centre, the primary one for
    // a camera; none for what is not listed.
    QScreen* displayScreen(const CaptureSourceKey& key) const;
    // The size of a camera-only take: the camera's high preset, sides made even downwards and at least 16;
    // 1920 × 1080 for a camera that is not there.
    std::pair<int, int> cameraDimensions(const std::string& id) const;
    std::filesystem::path cameraFolder() const;
    CaptureKit::CursorTracker::Options trackerOptions() const;

private:
    Environment environment_;
};

} // namespace RecordingFeature
