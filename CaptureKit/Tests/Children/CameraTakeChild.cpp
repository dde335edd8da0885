// Records the synthetic camera into the movie given until it is killed; prints "recording" once the first frame
// is written. Given a sound file as well, the microphone goes into it beside the movie. The camera take tests
// kill it to see what a crash leaves.

#include <CaptureKit/CameraHub.h>
#include <CaptureKit/CameraTakeRecorder.h>
#include <CaptureKit/SyntheticCamera.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <thread>

using namespace CaptureKit;

int main(int argc, char** argv)
{
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: CameraTakeChild movie [sound]\n");
        return 2;
    }
    std::optional<std::filesystem::path> sound;
    if (argc == 3) sound = argv[2];
    SyntheticCamera::Options options;
    options.offers = {{CameraPixelFormat::yuyv, 640, 480, {{1, 30}}}};
    auto camera = std::make_shared<SyntheticCamera>(options);
    CameraHub hub([camera] { return std::vector<std::shared_ptr<CameraSource>>{camera}; });
    CameraTakeRecorder::Environment environment;
    environment.hub = &hub;
    // The sound server's default source is the microphone when a sound file is asked for.
    if (!sound) environment.microphoneAllowed = [] { return false; };
    CameraTakeRecorder recorder(environment);
    try {
        recorder.start(camera->id(), 30, sound.has_value(), argv[1], sound, false);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    while (recorder.framesWritten() == 0) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    std::printf("recording\n");
    std::fflush(stdout);
    while (true) std::this_thread::sleep_for(std::chrono::seconds(1));
}
