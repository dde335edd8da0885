// Records the whole display at 60 fps with the computer's sound, and the synthetic camera beside it, into the
// folder given until it is killed; prints "recording" at the first screen frame. The display tests kill it to
// see what a crash leaves.

#include <CaptureKit/CameraHub.h>
#include <CaptureKit/Recorder.h>
#include <CaptureKit/SyntheticCamera.h>
#include <CaptureKit/WebcamRecorder.h>
#include <CaptureKit/X11Backend.h>

#include <QCoreApplication>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <thread>

using namespace CaptureKit;

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: ScreenTakeChild folder\n");
        return 2;
    }
    QCoreApplication app(argc, argv);
    const std::filesystem::path folder = argv[1];
    SyntheticCamera::Options options;
    options.offers = {{CameraPixelFormat::yuyv, 640, 480, {{1, 30}}}};
    auto camera = std::make_shared<SyntheticCamera>(options);
    CameraHub hub([camera] { return std::vector<std::shared_ptr<CameraSource>>{camera}; });
    WebcamRecorder webcam(hub);
    Recorder recorder;
    try {
        webcam.start(camera->id(), folder / "camera.mov");
        recorder.onFirst = [&webcam](double zero) {
            webcam.begin(zero);
            std::printf("recording\n");
            std::fflush(stdout);
        };
        auto content = X11Backend::shared()->shareableContent();
        if (content.displays.empty()) throw std::runtime_error("no display");
        ContentFilter filter{ContentFilter::DisplayContent{content.displays.front(), {}}};
        RodeDid::Sound sound;
        sound.system = true;
        recorder.start(filter, std::nullopt, 60, sound, folder / "screen.mov");
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    while (true) std::this_thread::sleep_for(std::chrono::seconds(1));
}
