// The camera recorder beside a screen take: the synthetic camera at 1280×720 and 1920×1080, 30 fps, for 10 s,
// alone and beside a 1920×1080 60 fps display recording. Prints frames delivered, written and dropped by each
// recorder, the camera movie's codec, and the camera recorder's CPU time against the ffmpeg command encoding
// the same pictures with the same settings in the same run. Goals: no camera frame dropped at 1080p30 beside the
// screen recording; CPU ratio at most 1.3.
//
// The camera recorder's CPU time is the process's CPU time during the take less that of the same span with the
// camera open and nothing recording (and, beside the screen, less that of the screen recording alone).
//
// The runs beside the screen need a 1920×1080 X display, for example:
//   xvfb-run -a -s "-screen 0 1920x1080x24" build/bench/CameraRecordBench [seconds]
// Without DISPLAY only the runs of the camera alone are made.

#include "BenchGoals.h"
#include "BenchSupport.h"

#include <CaptureKit/CameraHub.h>
#include <CaptureKit/CameraPicture.h>
#include <CaptureKit/HostClock.h>
#include <CaptureKit/Recorder.h>
#include <CaptureKit/SyntheticCamera.h>
#include <CaptureKit/WebcamRecorder.h>
#include <CaptureKit/X11Backend.h>

#include <AsyncKit/Executor.h>
#include <AsyncKit/Task.h>
#include <AsyncKit/TaskHandle.h>

#include <QCoreApplication>

#include <atomic>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

using namespace BenchSupport;
using namespace CaptureKit;
using Codec = MediaKit::MediaWriter::Codec;

namespace {

// Frames stamped within a window of host-clock times.
struct Window {
    std::atomic<double> from{1e300};
    std::atomic<double> to{1e300};
    std::atomic<long> count{0};
    void take(double time)
    {
        if (time > from && time <= to) ++count;
    }
};

// The synthetic camera at one size on a hub of its own, with a reader that sees every frame it sends.
struct Camera : SyntheticCameraHub {
    std::atomic<long> seen{0};
    Window sent;
    AsyncKit::TaskHandle<> counter;

    Camera(int width, int height) : SyntheticCameraHub(CameraMode{CameraPixelFormat::yuyv, width, height, 30})
    {
        auto stream = hub.open(source->id(), CameraPreset::high, std::nullopt, 64);
        counter = AsyncKit::spawn(AsyncKit::poolExecutor(),
                                  [stream = std::move(stream), this]() mutable -> AsyncKit::Task<> {
                                      while (auto frame = co_await stream.next()) {
                                          ++seen;
                                          sent.take(frame->time);
                                      }
                                  });
        while (seen == 0) sleepFor(0.01);
    }
    ~Camera()
    {
        counter.cancel();
        while (!counter.isFinished()) sleepFor(0.005);
    }
};

struct Screen {
    std::optional<ContentFilter> filter;
    std::int64_t pixelRate = 0;
};

struct ScreenCount {
    int frames = 0;
    int dropped = 0;
};

// Frames stamped after the movie's start and more than 0.1 s before its end: every one must reach the recorder.
struct Take {
    long sent = 0;       // frames the camera sent
    long delivered = 0;  // frames that reached the recorder
    std::int64_t written = 0;
    std::int64_t dropped = 0;
    Codec codec = Codec::h264;
    double cpu = 0;
    std::optional<ScreenCount> screen;
    bool finished = false;
};

// Process CPU time of `span` seconds while nothing records (the camera open).
double idleCpu(double span)
{
    sleepFor(std::min(0.5, span));
    const double before = processCpu();
    sleepFor(span);
    return processCpu() - before;
}

Take record(Camera& camera, const std::filesystem::path& folder, double span, const Screen* screen)
{
    Take take;
    WebcamRecorder webcam(camera.hub);
    Window delivered;
    camera.sent.from = camera.sent.to = 1e300;
    camera.sent.count = 0;
    webcam.start(camera.source->id(), folder / "camera.mov");
    webcam.watch([&](const CameraFrame& frame) { delivered.take(frame.time); });
    const auto mode = camera.hub.openMode(camera.source->id());
    const std::int64_t beside = screen ? screen->pixelRate : 0;
    take.codec = WebcamRecorder::writerSettings(mode->width, mode->height, mode->rate, beside).video->codec;
    webcam.setPixelRateBeside(beside);
    // A moment for the recorder to settle; no longer than a take under half a second (the run that only shows
    // the bench works).
    sleepFor(std::min(0.5, span));

    std::optional<Recorder> recorder;
    auto opening = [&](double zero) {
        delivered.from = camera.sent.from = zero;
        webcam.begin(zero);
    };
    const double before = processCpu();
    double end = 0;
    if (screen) {
        recorder.emplace();
        recorder->onFirst = opening;
        recorder->start(*screen->filter, std::nullopt, 60, {}, folder / "screen.mov");
        sleepFor(span);
        auto summary = recorder->stop();
        take.screen = ScreenCount{summary.frames, summary.dropped};
        end = summary.start + summary.duration;
    } else {
        opening(hostTime());
        sleepFor(span);
        end = hostTime();
    }
    delivered.to = camera.sent.to = end - 0.1;
    auto finishing = AsyncKit::spawn(AsyncKit::poolExecutor(), webcam.finish(end));
    while (!finishing.isFinished()) sleepFor(0.005);
    take.cpu = processCpu() - before;
    take.finished = finishing.result().written;
    take.sent = camera.sent.count;
    take.delivered = delivered.count;
    take.written = webcam.framesWritten();
    take.dropped = webcam.framesDropped();
    return take;
}

// The screen recording alone: its process CPU time over the span.
double screenCpu(const Screen& screen, const std::filesystem::path& folder, double span, ScreenCount& count)
{
    Recorder recorder;
    const double before = processCpu();
    recorder.start(*screen.filter, std::nullopt, 60, {}, folder / "screen.mov");
    sleepFor(span);
    auto summary = recorder.stop();
    count = {summary.frames, summary.dropped};
    return processCpu() - before;
}

// CPU time of the ffmpeg command encoding the camera's pictures of `span` seconds (converted as the camera
// layer converts them, handed over as raw BGRA) with the camera movie's settings.
double ffmpegCpu(int width, int height, Codec codec, double span, const std::filesystem::path& folder)
{
    const CameraMode mode{CameraPixelFormat::yuyv, width, height, 30};
    const auto video = WebcamRecorder::writerSettings(width, height, 30, codec == Codec::h264 ? 1LL << 40 : 0).video;
    const int keyInterval = int(video->maxKeyFrameInterval * video->expectedFrameRate);
    const std::string size = std::to_string(width) + "x" + std::to_string(height);
    std::string command = "ffmpeg -v error -nostdin -y -f rawvideo -pix_fmt bgra -video_size " + size +
                          " -framerate 30 -i - -vf scale=flags=bilinear:out_color_matrix=bt709:out_range=tv"
                          " -pix_fmt yuv420p -b:v " + std::to_string(video->bitRate) + " -g " +
                          std::to_string(keyInterval) + " -preset ultrafast -tune zerolatency";
    if (codec == Codec::hevc)
        command += " -c:v libx265 -tag:v hvc1 -x265-params log-level=error:keyint=" + std::to_string(keyInterval) +
                   ":bframes=0";
    else
        command += " -c:v libx264 -profile:v high -bf 0";
    command += " -color_primaries bt709 -color_trc bt709 -colorspace bt709 '" + (folder / "ffmpeg.mov").string() + "'";

    CameraPicture picture;
    CameraPicture::Layout layout{mode.format, mode.width, mode.height, 0, {}};
    layout.colours.matrix = MediaKit::ColorTags::Matrix::bt601;
    const int frames = int(span * 30);
    const ReferenceRun reference = runReference(command, [&](FILE* pipe) {
        for (int n = 0; n < frames; ++n) {
            const auto raw = SyntheticCamera::draw(mode, 1000 + n / 30.0);
            const MediaKit::Frame frame = picture.convert(raw.data(), raw.size(), layout);
            for (int row = 0; row < frame.height(); ++row)
                std::fwrite(frame.row(row), 1, std::size_t(frame.width()) * 4, pipe);
        }
    });
    if (!reference.started) return 0;
    if (reference.status != 0) std::fprintf(stderr, "ffmpeg failed (%d)\n", reference.status);
    return reference.cpu;
}

const char* codecName(Codec codec) { return codec == Codec::hevc ? "HEVC" : "H.264"; }

} // namespace

int main(int argc, char** argv)
{
    BenchGoals goals("CameraRecordBench");
    const double span = argc > 1 ? std::atof(argv[1]) : 10.0;
    QCoreApplication app(argc, argv);
    const std::filesystem::path folder = scratch();

    Screen screen;
    std::optional<MovingWindow> moving;
    if (std::getenv("DISPLAY")) {
        auto content = X11Backend::shared()->shareableContent();
        if (!content.displays.empty()) {
            const auto& display = content.displays.front();
            screen.filter = ContentFilter{ContentFilter::DisplayContent{display, {}}};
            screen.pixelRate = std::int64_t(int(display.frame.width()) & ~1) * (int(display.frame.height()) & ~1) * 60;
            moving.emplace();
        }
    }
    if (!screen.filter) std::printf("no X display: the runs beside a screen recording are left out\n");

    double screenAlone = 0;
    ScreenCount screenOnly;
    if (screen.filter) {
        screenAlone = screenCpu(screen, folder, span, screenOnly);
        std::printf("screen recording alone:  %d frames written, %d dropped, %.2f s CPU\n", screenOnly.frames,
                    screenOnly.dropped, screenAlone);
    }

    struct Size {
        int width, height;
    };
    for (const Size size : {Size{1280, 720}, Size{1920, 1080}}) {
        Camera camera(size.width, size.height);
        const double idle = idleCpu(span);
        for (const bool beside : {false, true}) {
            if (beside && !screen.filter) continue;
            const Take take = record(camera, folder, span, beside ? &screen : nullptr);
            const double ours = take.cpu - idle - (beside ? screenAlone : 0);
            const double theirs = ffmpegCpu(size.width, size.height, take.codec, span, folder);
            std::printf("\ncamera %dx%d at 30 fps, %s, %.0f s:%s\n", size.width, size.height,
                        beside ? "beside the screen recording" : "alone", span, take.finished ? "" : " NOT FINISHED");
            std::printf("  camera: %ld sent, %ld delivered (from the start to 0.1 s before the end); %lld written, "
                        "%lld dropped; codec %s\n", take.sent,
                        take.delivered, (long long)take.written, (long long)take.dropped, codecName(take.codec));
            if (take.screen)
                std::printf("  screen: %d written, %d dropped\n", take.screen->frames, take.screen->dropped);
            std::printf("  CPU: camera recorder %.2f s (take %.2f s less camera open %.2f s, less screen alone %.2f s), "
                        "ffmpeg %.2f s, ratio %.2f (goal: at most 1.3)\n",
                        ours, take.cpu, idle, beside ? screenAlone : 0.0, theirs, theirs > 0 ? ours / theirs : 0);
            const std::string what = "camera " + std::to_string(size.width) + "x" + std::to_string(size.height) +
                                     (beside ? " beside the screen" : " alone");
            goals.atMost(what + ": CPU of the camera recorder / ffmpeg's", theirs > 0 ? ours / theirs : -1, 1.3);
            if (beside && size.width == 1920) {
                goals.atMost(what + ": camera frames dropped", double(take.dropped), 0);
                goals.atMost(what + ": camera frames sent but not delivered", double(take.sent - take.delivered), 0);
            }
        }
    }
    std::filesystem::remove_all(folder);
    return goals.end();
}
