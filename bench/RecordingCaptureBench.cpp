// A take through the recording feature's capture data sources: a 1920×1080 display at 60 fps with the synthetic
// camera at 1920×1080 30 fps beside it, once bare and once with what is shown over the screen during a take (the
// lit outline, the stop bar and the camera bubble fed with the camera's pictures), in one run. Prints the frames
// written and dropped by the screen and camera recorders in each, and the process's CPU time with the overlays
// against the bare take. Goals: no more frames dropped than bare; CPU ratio at most 1.1.
//
// The takes start and the camera file ends through the data source; the screen recorder is stopped on the
// machinery itself, whose summary counts the frames. A window moved 60 times a second keeps every screen frame
// new. Needs a 1920×1080 X display, for example:
//   xvfb-run -a -s "-screen 0 1920x1080x24" build/bench/RecordingCaptureBench [seconds] [outline,panel,bubble]
// The second argument shows only the overlays named, to find what costs.

#include "BenchExit.h"
#include "BenchGoals.h"
#include "BenchSupport.h"

#include <RecordingFeature/Data/LocalDataSource/CaptureLocalDataSource.h>
#include <RecordingFeature/Data/LocalDataSource/CaptureOverlaysLocalDataSource.h>

#include <AsyncKit/Cores.h>
#include <AsyncKit/Executor.h>
#include <AsyncKit/TaskHandle.h>

#include <CaptureKit/HostClock.h>

#include <QApplication>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

using namespace BenchSupport;
using namespace RecordingFeature;

namespace {

struct Shown {
    bool outline = true;
    bool panel = true;
    bool bubble = true;
    bool any() const { return outline || panel || bubble; }
};

struct Outcome {
    int screenWritten = 0;
    int screenDropped = 0;
    std::int64_t cameraWritten = 0;
    std::int64_t cameraDropped = 0;
    double cpu = 0;
    bool cameraPlaced = false;
};

// Runs the event loop while waiting, so the overlays draw as they would in the program.
void turn(double seconds)
{
    const double until = CaptureKit::hostTime() + seconds;
    while (CaptureKit::hostTime() < until) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        sleepFor(0.001);
    }
}

template <class T>
T await(AsyncKit::Task<T> task)
{
    auto handle = AsyncKit::spawn(AsyncKit::mainExecutor(), std::move(task));
    while (!handle.isFinished()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        sleepFor(0.001);
    }
    return handle.result();
}

Outcome take(CaptureMachinery& machinery, const std::shared_ptr<CaptureMachinery>& shared, const CaptureSourceKey& key,
             const std::filesystem::path& folder, double span, Shown shown)
{
    CaptureLocalDataSource capture(shared);
    CaptureOverlaysLocalDataSource drawn(shared);
    // The pause before and after a take: no longer than a take under half a second, the run that only shows
    // the bench works.
    const double rest = std::min(0.5, span);
    std::filesystem::create_directories(folder);
    Outcome outcome;
    if (!await(capture.startCamera("synthetic-camera"))) {
        std::printf("the synthetic camera did not start\n");
        std::exit(BenchExit::broken);
    }
    if (shown.outline) drawn.showOutline(key);
    if (shown.bubble) drawn.showBubble(RodeDid::WebcamLook{}, key);
    turn(rest);
    const double before = processCpu();
    await(capture.startScreen(key, 60, {}, folder / "screen.mov"));
    if (shown.outline) drawn.lightOutline();
    if (shown.panel) drawn.showPanel(CaptureStanding::recording(FoundationKit::Date::now()), key);
    turn(span);
    const auto summary = machinery.screen->stop();
    const auto webcam = await(capture.finishCamera(summary.start + summary.duration, folder)).webcam;
    outcome.cpu = processCpu() - before;
    outcome.screenWritten = summary.frames;
    outcome.screenDropped = summary.dropped;
    outcome.cameraWritten = machinery.camera->framesWritten();
    outcome.cameraDropped = machinery.camera->framesDropped();
    outcome.cameraPlaced = webcam.has_value();
    if (shown.any()) {
        drawn.hidePanel();
        drawn.hideBubble();
        drawn.hideOutline();
        turn(rest);
    }
    return outcome;
}

void print(const char* name, const Outcome& outcome)
{
    std::printf("%-9s screen written %5d dropped %4d | camera written %4lld dropped %3lld%s | CPU %.2f s\n", name,
                outcome.screenWritten, outcome.screenDropped, static_cast<long long>(outcome.cameraWritten),
                static_cast<long long>(outcome.cameraDropped), outcome.cameraPlaced ? "" : " (no camera file)",
                outcome.cpu);
}

} // namespace

int main(int argc, char** argv)
{
    const double span = argc > 1 ? std::atof(argv[1]) : 10;
    Shown shown;
    if (argc > 2) {
        const std::string names = argv[2];
        shown = {names.find("outline") != std::string::npos, names.find("panel") != std::string::npos,
                 names.find("bubble") != std::string::npos};
    }
    if (!std::getenv("DISPLAY")) {
        std::printf("needs an X display of 1920x1080\n");
        return BenchExit::broken;
    }
    QApplication app(argc, argv);
    SyntheticCameraHub camera(CaptureKit::CameraMode{CaptureKit::CameraPixelFormat::yuyv, 1920, 1080, 30});
    const auto folder = scratch();
    CaptureMachinery::Environment environment;
    environment.hub = &camera.hub;
    environment.cameraFolder = folder / "camera-cache";
    auto machinery = std::make_shared<CaptureMachinery>(nullptr, environment);
    bool listed = false;
    machinery->catalog->refresh([&] { listed = true; });
    while (!listed) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        sleepFor(0.001);
    }
    if (machinery->catalog->displays().empty()) {
        std::printf("no display listed\n");
        return BenchExit::broken;
    }
    const auto key = CaptureSourceKey::display(machinery->catalog->displays().front().displayID);
    MovingWindow moving;

    take(*machinery, machinery, key, folder / "warm", std::min(2.0, span), shown);
    const Outcome bare = take(*machinery, machinery, key, folder / "bare", span, Shown{false, false, false});
    const Outcome drawn = take(*machinery, machinery, key, folder / "drawn", span, shown);
    std::printf("%.0f s at 1920x1080 60 fps, synthetic camera 1920x1080 30 fps, cores %d; overlays:%s%s%s\n", span,
                AsyncKit::usableCores(), shown.outline ? " outline" : "", shown.panel ? " panel" : "",
                shown.bubble ? " bubble" : "");
    print("bare", bare);
    print("overlays", drawn);
    const double ratio = bare.cpu > 0 ? drawn.cpu / bare.cpu : 0;
    const bool drops = drawn.screenDropped <= bare.screenDropped && drawn.cameraDropped <= bare.cameraDropped;
    std::printf("CPU with overlays / bare: %.3f (goal at most 1.1): %s\n", ratio, ratio <= 1.1 ? "met" : "NOT met");
    std::printf("drops with overlays no more than bare: %s\n", drops ? "met" : "NOT met");
    BenchGoals goals("RecordingCaptureBench");
    goals.atMost("CPU with overlays / bare", bare.cpu > 0 ? ratio : -1, 1.1);
    goals.atMost("screen drops with overlays - bare", std::max(0.0, double(drawn.screenDropped) - double(bare.screenDropped)), 0);
    goals.atMost("camera drops with overlays - bare", std::max(0.0, double(drawn.cameraDropped) - double(bare.cameraDropped)), 0);
    std::filesystem::remove_all(folder);
    return goals.end();
}
