// Records the synthetic camera into the file given until it is killed; prints "recording" once the first frame
// is written. The camera take tests kill it to see what a crash leaves.

#include <CaptureKit/CameraHub.h>
#include <CaptureKit/CameraTakeRecorder.h>
#include <CaptureKit/SyntheticCamera.h>

#include <chrono>
#include <cstdio>
#include <thread>

using namespace CaptureKit;

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: CameraTakeChild movie\n");
        return 2;
    }
    SyntheticCamera::Options options;
    options.offers = {{CameraPixelFormat::yuyv, 640, 480, {{1, 30}}}};
    auto camera = std::make_shared<SyntheticCamera>(options);
    CameraHub hub([camera] { return std::vector<std::shared_ptr<CameraSource>>{camera}; });
    CameraTakeRecorder::Environment environment;
    environment.hub = &hub;
    environment.microphoneAllowed = [] { return false; };
    CameraTakeRecorder recorder(environment);
    try {
        recorder.start(camera->id(), 30, false, argv[1], std::nullopt, false);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    while (recorder.framesWritten() == 0) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    std::printf("recording\n");
    std::fflush(stdout);
    while (true) std::this_thread::sleep_for(std::chrono::seconds(1));
}
