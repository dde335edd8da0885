/*
 * Records the screen and a synthetic camera together and checks that the two movies agree on the
 * host clock. The Recorder reports the time of its first picture, the webcam recorder begins
 * there, and it finishes at the host time where the screen take ended. The camera is started
 * before the screen recorder, so it is already open when that first time arrives. The finished
 * camera file is then checked for format, length and the time readable from its pictures.
 */
#include "MovieProbe.h"

#include <CaptureKit/CameraHub.h>
#include <CaptureKit/HostClock.h>
#include <CaptureKit/Recorder.h>
#include <CaptureKit/SourceCatalog.h>
#include <CaptureKit/SyntheticCamera.h>
#include <CaptureKit/WebcamRecorder.h>

#include <MediaKit/VideoReader.h>

#include <AsyncKit/Executor.h>
#include <AsyncKit/TaskHandle.h>
#include <TestSupport.h>

#include <gtest/gtest.h>

#include <QDeadlineTimer>

#include <algorithm>
#include <utility>

using namespace CaptureKit;

namespace {

constexpr int x11Wait = 60000;

} // namespace

TEST(X11_WebcamRecorder, TheCameraMovieSharesTheScreenMoviesClock)
{
    auto camera = std::make_shared<SyntheticCamera>();
    CameraHub hub([camera] { return std::vector<std::shared_ptr<CameraSource>>{camera}; });
    SourceCatalog catalog;
    bool refreshed = false;
    catalog.refresh([&] { refreshed = true; });
    ASSERT_TRUE(TestSupport::waitUntil([&] { return refreshed; }, 20000));
    ASSERT_FALSE(catalog.displays().empty());
    auto capture = catalog.capture(CaptureSource::display(catalog.displays().front()));

    auto folder = TestSupport::makeTempFolder("webcam");
    WebcamRecorder webcam(hub);
    webcam.start(camera->id(), folder / "camera.mov");
    auto mode = hub.openMode(camera->id());
    ASSERT_TRUE(mode);

    Recorder recorder;
    // Set before start(), so the time of the first picture cannot go by unheard.
    recorder.onFirst = [&](double first) { webcam.begin(first); };
    auto shape = recorder.start(capture.filter, capture.crop, 60, {}, folder / "screen.mov");
    // Widened before multiplying, so the product is worked out in 64 bits: 1920 by 1080 at 60
    // gives 124416000 pixels a second.
    const std::int64_t screenRate = std::int64_t(shape.pixelWidth) * shape.pixelHeight * 60;
    webcam.setPixelRateBeside(screenRate);
    QDeadlineTimer deadline(3000);
    TestSupport::waitUntil([&] { return deadline.hasExpired(); }, 4000);
    auto summary = recorder.stop();
    const double finishCalled = hostTime();
    auto finishing = AsyncKit::spawn(AsyncKit::poolExecutor(), webcam.finish(summary.start + summary.duration));
    ASSERT_TRUE(TestSupport::waitUntil([&] { return finishing.isFinished(); }, x11Wait));
    ASSERT_EQ(finishing.result(), WebcamRecorder::Ending{true});

    // Asked with the same mode and screen rate the recorder was given, so the expected codec
    // follows the settings instead of being fixed here.
    auto chosen = WebcamRecorder::writerSettings(mode->width, mode->height, mode->rate, screenRate).video->codec;
    auto probe = MovieProbe::read(folder / "camera.mov");
    ASSERT_EQ(probe.streams.size(), 1u) << "one video stream, no sound";
    EXPECT_EQ(probe.streams[0].codecType, "video");
    EXPECT_EQ(probe.streams[0].codecName, chosen == MediaKit::MediaWriter::Codec::hevc ? "hevc" : "h264");
    EXPECT_EQ(probe.streams[0].width % 2, 0);
    EXPECT_EQ(probe.streams[0].height % 2, 0);
    const double frame = 1 / mode->rate;
    // Frames that arrive between the screen's stop and finish() are still written, so the camera movie may run
    // on past the screen movie by that much.
    const double screen = MovieProbe::read(folder / "screen.mov").duration;
    EXPECT_GE(probe.end, screen - frame);
    // If the screen movie lasts 3.000 s and finish() is called 3.020 s after its start, the limit
    // is 3.020 + 0.0083 + 0.002, about 3.030 s.
    EXPECT_LE(probe.end, std::max(screen, finishCalled - summary.start + 1.0 / 120) + 0.002);

    // Every picture sits in the movie where the host clock took it (the first, waiting at the start, at 0). A
    // camera starved by a busy machine leaves gaps, never shifts.
    MediaKit::VideoReader reader(folder / "camera.mov");
    int checked = 0;
    bool first = true;
    while (auto sample = reader.next()) {
        auto time = SyntheticCamera::readTime(sample->frame);
        ASSERT_TRUE(time) << sample->time;
        // exchange() hands back true just once, so only the first picture skips the comparison.
        if (std::exchange(first, false)) continue;
        EXPECT_NEAR(*time - summary.start, sample->time, 1.0 / 600 + 0.001) << "at " << sample->time;
        ++checked;
    }
    // Without this floor, a movie holding nothing past its first picture would go through the loop
    // unchecked and pass.
    EXPECT_GT(checked, 30);
}
