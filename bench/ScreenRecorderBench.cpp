// The screen recorder under load: 10 s of a 1920x1080 display at 60 fps while a window moves every frame.
// Prints frames written and dropped, and the recorder's CPU time against the ffmpeg command recording the same
// display with x11grab into the same encoder settings (a live recording's: ultrafast, zero latency) for the
// same time (goal: at most 1.2). A second
// measure finds how many pixels a second the live HEVC encoder keeps up with, which sets the recorder's
// HEVC limit. Needs an X display (run it under the test command's Xvfb, or DISPLAY=... by hand).
// SCREEN_RECORDER_BENCH_SECONDS sets the recording's length (default 10); the HEVC measure feeds 18 pictures a
// second of it.

#include "BenchGoalsMain.h"
#include "BenchSupport.h"

#include <CaptureKit/Recorder.h>
#include <CaptureKit/X11Backend.h>
#include <MediaKit/MediaWriter.h>

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

namespace {

double recordingSeconds()
{
    const char* given = std::getenv("SCREEN_RECORDER_BENCH_SECONDS");
    return given && std::atof(given) > 0 ? std::atof(given) : 10;
}

void RecordDisplayWhileAWindowMoves(benchmark::State& state)
{
    if (!std::getenv("DISPLAY")) {
        state.SkipWithError("needs an X display");
        return;
    }
    int argc = 0;
    static QCoreApplication* app = new QCoreApplication(argc, nullptr);
    (void)app;
    const double span = recordingSeconds();
    const auto folder = BenchSupport::scratch();
    BenchSupport::MovingWindow moving;
    for (auto _ : state) {
        auto content = CaptureKit::X11Backend::shared()->shareableContent();
        CaptureKit::ContentFilter filter{CaptureKit::ContentFilter::DisplayContent{content.displays.front(), {}}};
        CaptureKit::Recorder recorder;
        double before = BenchSupport::processCpu();
        recorder.start(filter, std::nullopt, 60, {}, folder / "screen.mov");
        BenchSupport::sleepFor(span);
        auto summary = recorder.stop();
        double ours = BenchSupport::processCpu() - before;

        const int width = int(content.displays.front().frame.width()) & ~1;
        const int height = int(content.displays.front().frame.height()) & ~1;
        const std::string command = "ffmpeg -v error -nostdin -y -f x11grab -framerate 60 -video_size "
            + std::to_string(width) + "x" + std::to_string(height) + " -i '" + std::getenv("DISPLAY")
            + "' -t " + std::to_string(span)
            + " -c:v libx264 -preset ultrafast -tune zerolatency -profile:v high -bf 0 -g 120 -b:v "
            + std::to_string(CaptureKit::Recorder::bitRate(width, height, 60))
            + " -pix_fmt yuv420p -color_primaries bt709 -color_trc bt709 -colorspace bt709 '"
            + (folder / "ffmpeg.mov").string() + "'";
        const auto reference = BenchSupport::runReference(command);
        if (reference.status != 0) state.SkipWithError("ffmpeg failed");
        double theirs = reference.cpu;

        state.counters["frames"] = summary.frames;
        state.counters["dropped"] = summary.dropped;
        state.counters["cpu_ours_s"] = ours;
        state.counters["cpu_ffmpeg_s"] = theirs;
        state.counters["cpu_ratio"] = theirs > 0 ? ours / theirs : -1;
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(RecordDisplayWhileAWindowMoves)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

// Frames a second the live HEVC settings encode at a size, when fed as fast as they are taken.
void LiveHevcPixelRate(benchmark::State& state)
{
    const int width = int(state.range(0));
    const int height = int(state.range(1));
    const auto folder = BenchSupport::scratch();
    for (auto _ : state) {
        auto settings = CaptureKit::Recorder::writerSettings(width, height, 60, false, false);
        settings.video->codec = MediaKit::MediaWriter::Codec::hevc;
        MediaKit::MediaWriter writer(folder / "hevc.mov", settings);
        MediaKit::Frame frame(width, height);
        writer.startSession(0.0);
        const int frames = std::max(2, int(18 * recordingSeconds()));
        auto start = std::chrono::steady_clock::now();
        for (int n = 0; n < frames; ++n) {
            frame.fill(std::uint8_t(n * 3), std::uint8_t(n * 5), std::uint8_t(255 - n), 255);
            while (!writer.isReadyForVideo()) std::this_thread::sleep_for(std::chrono::microseconds(200));
            writer.appendVideo(frame.copy(), n / 60.0);
        }
        writer.endSession(frames / 60.0);
        writer.finish();
        double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.counters["fps"] = frames / elapsed;
        state.counters["megapixels_per_s"] = frames * double(width) * height / elapsed / 1e6;
        state.counters["limit_megapixels_per_s"] = double(CaptureKit::Recorder::hevcPixelRateLimit) / 1e6;
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(LiveHevcPixelRate)->Args({1280, 720})->Args({1920, 1080})->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    return BenchGoalsMain::run(argc, argv, "ScreenRecorderBench",
                               {{"RecordDisplayWhileAWindowMoves", "recorder CPU / ffmpeg's",
                                 [](const auto& run) { return BenchGoalsMain::counter(run, "cpu_ratio"); }, true, 1.2}});
}
