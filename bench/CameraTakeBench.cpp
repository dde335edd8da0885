// The camera take recorder under load: the synthetic camera at 1920×1080, 30 fps, with the microphone (the
// test sound server's stand-in; run under its PulseAudio, else the take has no sound) for 10 s. Prints frames
// the camera sent, written and dropped (goal: none dropped) and the recorder's CPU time against the ffmpeg
// command encoding the same frames and a tone into the same settings in the same run (goal: at most 1.3).
// The synthetic camera draws its pictures in this process; that drawing stands in for the camera's own work
// and is taken off the recorder's side (and done by this process, not ffmpeg, for ffmpeg's input).
//
//   CameraTakeBench [seconds]   (10 unless given)

#include "BenchExit.h"
#include "BenchGoals.h"
#include "BenchSupport.h"

#include <CaptureKit/CameraHub.h>
#include <CaptureKit/CameraTakeRecorder.h>
#include <CaptureKit/HostClock.h>
#include <CaptureKit/PulseSoundCapture.h>
#include <CaptureKit/SyntheticCamera.h>

#include <AsyncKit/Executor.h>
#include <AsyncKit/TaskHandle.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

using namespace BenchSupport;
using namespace CaptureKit;

namespace {

const CameraMode mode{CameraPixelFormat::yuyv, 1920, 1080, 30};

} // namespace

int main(int argc, char** argv)
{
    const double seconds = argc > 1 ? std::atof(argv[1]) : 10.0;
    const auto folder = scratch();

    SyntheticCameraHub camera(mode);
    CameraTakeRecorder::Environment environment;
    environment.hub = &camera.hub;
    CameraTakeRecorder recorder(environment);

    std::atomic<long> sent = 0;
    recorder.watch([&](const CameraFrame&) { ++sent; });
    recorder.start(camera.source->id(), 30, true, folder / "screen.mov", std::nullopt, false);
    while (recorder.framesWritten() == 0) sleepFor(0.002);
    const long sentBefore = sent;
    const long writtenBefore = long(recorder.framesWritten());
    const double cpuBefore = processCpu();
    sleepFor(seconds);
    auto stopping = AsyncKit::spawn(AsyncKit::poolExecutor(), recorder.stop());
    while (!stopping.isFinished()) sleepFor(0.002);
    const double ours = processCpu() - cpuBefore;
    const auto summary = stopping.result();
    const long camera_sent = sent - sentBefore;
    const long written = summary.frames - writtenBefore;
    const long dropped = long(recorder.framesDropped());

    // The same number of frames, drawn here and piped to ffmpeg, with as much of a tone.
    const long frames = camera_sent;
    const std::string command =
        "ffmpeg -v error -nostdin -y -f rawvideo -pix_fmt yuyv422 -video_size 1920x1080 -framerate 30 -i pipe:0"
        " -f lavfi -i sine=frequency=440:sample_rate=48000:duration=" + std::to_string(double(frames) / 30)
        + " -map 0:v -map 1:a -c:v libx264 -preset ultrafast -tune zerolatency -profile:v high -bf 0 -g 60 -b:v "
        + std::to_string(CameraTakeRecorder::bitRate(1920, 1080, 30))
        + " -pix_fmt yuv420p -c:a aac -b:a 128k -ac 1 -ar 48000 -frag_duration 500000 '"
        + (folder / "ffmpeg.mov").string() + "'";
    double drawing = 0;
    const ReferenceRun reference = runReference(command, [&](FILE* pipe) {
        for (long i = 0; i < frames; ++i) {
            const double start = threadCpu();
            const auto raw = SyntheticCamera::draw(mode, 1000 + double(i) / 30);
            drawing += threadCpu() - start;
            if (std::fwrite(raw.data(), 1, raw.size(), pipe) != raw.size()) break;
        }
    });
    if (!reference.started) {
        std::fprintf(stderr, "ffmpeg could not be started\n");
        return BenchExit::broken;
    }
    const double theirs = reference.cpu;
    const double drawingPerFrame = frames > 0 ? drawing / double(frames) : 0;
    const double oursNet = ours - drawingPerFrame * double(camera_sent);

    std::printf("microphone:                %s\n", summary.sound.microphone ? "in the movie" : "none (no sound server source)");
    std::printf("frames:                    %ld reached the recorder in %.1f s (%.0f due at 30 fps), %ld written, "
                "%ld dropped (goal: none)\n",
                camera_sent, seconds, seconds * 30, written, camera_sent - written);
    std::printf("  of which the encoder was busy for %ld\n", dropped);
    std::printf("recorder CPU:              %.2f s (%.2f s with the camera's drawing, %.2f ms a frame)\n", oursNet, ours,
                drawingPerFrame * 1000);
    std::printf("ffmpeg CPU:                %.2f s%s\n", theirs, reference.status == 0 ? "" : " (ffmpeg failed)");
    std::printf("ratio:                     %.2f (goal: at most 1.3)\n", theirs > 0 ? oursNet / theirs : 0);
    BenchGoals goals("CameraTakeBench");
    goals.atMost("frames dropped", double(camera_sent - written), 0);
    goals.atMost("recorder CPU / ffmpeg's", theirs > 0 ? oursNet / theirs : -1, 1.3);
    std::filesystem::remove_all(folder);
    return goals.end();
}
