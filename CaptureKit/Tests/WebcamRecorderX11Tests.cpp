#include "MovieProbe.h"

#include <CaptureKit/CameraHub.h>
#include <CaptureKit/HostClock.h>
#include <CaptureKit/Recorder.h>
#include <CaptureKit/SourceCatalog.h>
#include <CaptureKit/SyntheticCamera.h>
#include <CaptureKit/WebcamRecorder.h>

#include <AsyncKit/Executor.h>
#include <AsyncKit/TaskHandle.h>
#include <TestSupport.h>

#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QImage>
#include <QProcess>

#include <algorithm>

using namespace CaptureKit;

namespace {

constexpr int longWait = 60000;

// The picture shown at a movie time, read by the ffmpeg command.
MediaKit::Frame pictureAt(const std::filesystem::path& file, double seconds)
{
    auto png = file.parent_path() / "at.png";
    QProcess::execute("ffmpeg", {"-v", "error", "-y", "-i", QString::fromStdString(file.string()), "-ss",
                                 QString::number(seconds), "-frames:v", "1", QString::fromStdString(png.string())});
    return MediaKit::Frame::fromImage(QImage(QString::fromStdString(png.string())));
}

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
    recorder.onFirst = [&](double first) { webcam.begin(first); };
    auto shape = recorder.start(capture.filter, capture.crop, 60, {}, folder / "screen.mov");
    const std::int64_t screenRate = std::int64_t(shape.pixelWidth) * shape.pixelHeight * 60;
    webcam.setPixelRateBeside(screenRate);
    QDeadlineTimer deadline(3000);
    TestSupport::waitUntil([&] { return deadline.hasExpired(); }, 4000);
    auto summary = recorder.stop();
    const double finishCalled = hostTime();
    auto finishing = AsyncKit::spawn(AsyncKit::poolExecutor(), webcam.finish(summary.start + summary.duration));
    ASSERT_TRUE(TestSupport::waitUntil([&] { return finishing.isFinished(); }, longWait));
    ASSERT_TRUE(finishing.result());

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
    EXPECT_LE(probe.end, std::max(screen, finishCalled - summary.start + 1.0 / 120) + 0.002);

    for (double at : {1.0, 2.0}) {
        auto time = SyntheticCamera::readTime(pictureAt(folder / "camera.mov", at));
        ASSERT_TRUE(time) << at;
        EXPECT_NEAR(*time, summary.start + at, frame + 1.0 / 600) << at;
    }
}
