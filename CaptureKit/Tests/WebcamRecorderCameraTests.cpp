/*
 * Here WebcamRecorder opens a synthetic camera by its id through a CameraHub, on the real host
 * clock. A take runs start, then begin with the time that becomes the movie's zero, then finish
 * with the end time; finish is a task that runs on the pool while the test polls. The finished
 * files are read back with MovieProbe and, in the last test, through FaceSource as an export
 * would.
 */
#include <CaptureKit/CameraHub.h>
#include <CaptureKit/HostClock.h>
#include <CaptureKit/SyntheticCamera.h>
#include <CaptureKit/WebcamRecorder.h>

#include <AsyncKit/Executor.h>
#include <AsyncKit/TaskHandle.h>
#include <TestSupport.h>

#include "MovieProbe.h"

#include <MediaKit/FaceSource.h>

#include <gtest/gtest.h>

#include <atomic>

using namespace CaptureKit;

namespace {

constexpr int cameraWait = 60000;

struct CameraRig {
    // Declared before the hub because members are initialised in that order, and the hub's
    // callback copies this pointer. Both then share one camera, so a test can unplug it or make it
    // busy behind the hub's back.
    std::shared_ptr<SyntheticCamera> camera;
    CameraHub hub;
    CameraRig()
        : camera(std::make_shared<SyntheticCamera>(smallCamera())),
          hub([camera = camera] {
              std::vector<std::shared_ptr<CameraSource>> list;
              if (!camera->unplugged()) list.push_back(camera);
              return list;
          })
    {
    }
    static SyntheticCamera::Options smallCamera()
    {
        SyntheticCamera::Options options;
        // A single offer leaves the mode no choice, so the tests can expect exactly 320 by 240.
        options.offers = {{CameraPixelFormat::yuyv, 320, 240, {{1, 30}}}};
        return options;
    }
};

// If start throws nothing, this records a failure and returns an empty text, so the caller's
// comparison fails too.
std::string failureText(WebcamRecorder& recorder, const std::string& id, const std::filesystem::path& file)
{
    try {
        recorder.start(id, file);
    } catch (const WebcamRecorder::Failure& failure) {
        return failure.what();
    }
    ADD_FAILURE() << "started " << id;
    return {};
}

bool finishCameraNow(WebcamRecorder& recorder, double end)
{
    auto handle = AsyncKit::spawn(AsyncKit::poolExecutor(), recorder.finish(end));
    EXPECT_TRUE(TestSupport::waitUntil([&] { return handle.isFinished(); }, cameraWait));
    // The result is read only once the task has finished; after a timeout the first operand is
    // false and the result is left alone.
    return handle.isFinished() && handle.result().written;
}

} // namespace

TEST(WebcamRecorderCamera, AnUnknownOrBusyCameraIsRefusedWithItsText)
{
    CameraRig rig;
    WebcamRecorder recorder(rig.hub);
    auto file = TestSupport::makeTempFolder("webcam") / "camera.mov";
    EXPECT_EQ(failureText(recorder, "no-such-camera", file), "The camera is no longer there.");
    rig.camera->setBusy(true);
    EXPECT_EQ(failureText(recorder, "synthetic-camera", file), "The camera could not be used: it is in use");
    // A refused start must not leave a reader registered on the camera.
    EXPECT_EQ(rig.hub.readerCount("synthetic-camera"), 0u);
}

TEST(WebcamRecorderCamera, ACameraUnpluggedMidTakeStillFinishesLastingToTheEndGiven)
{
    CameraRig rig;
    WebcamRecorder recorder(rig.hub);
    auto file = TestSupport::makeTempFolder("webcam") / "camera.mov";
    std::atomic<int> watched = 0;
    recorder.start("synthetic-camera", file);
    // Watching starts before begin: frames reach the watcher although the movie has no zero yet.
    recorder.watch([&](const CameraFrame&) { ++watched; });
    ASSERT_TRUE(TestSupport::waitUntil([&] { return watched > 0; }, cameraWait)) << "the watcher sees frames at once";
    const double zero = hostTime();
    recorder.begin(zero);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return recorder.framesWritten() >= 5; }, cameraWait));
    rig.camera->setUnplugged(true);
    // No frames come after the unplugging, yet the movie must last to this moment a second later.
    const double end = hostTime() + 1;
    ASSERT_TRUE(finishCameraNow(recorder, end));
    EXPECT_TRUE(TestSupport::waitUntil([&] { return rig.hub.readerCount("synthetic-camera") == 0; }, cameraWait))
        << "finish closes the camera";

    auto probe = MovieProbe::read(file);
    ASSERT_EQ(probe.streams.size(), 1u) << "one video track, no sound";
    EXPECT_EQ(probe.streams[0].codecType, "video");
    EXPECT_EQ(probe.streams[0].codecName, "hevc") << "320×240 at 30 fps is well within the budget";
    EXPECT_EQ(probe.streams[0].width, 320);
    EXPECT_EQ(probe.streams[0].height, 240);
    // Allows one tick of the 1/600 s time base plus a millisecond.
    EXPECT_NEAR(probe.end, end - zero, 1.0 / 600 + 1e-3);
}

TEST(WebcamRecorderCamera, ANewTakeAfterFinishStartsAfresh)
{
    CameraRig rig;
    WebcamRecorder recorder(rig.hub);
    auto folder = TestSupport::makeTempFolder("webcam");
    // One recorder makes both movies, so anything left from the first take would disturb the
    // second.
    for (const char* name : {"first.mov", "second.mov"}) {
        recorder.start("synthetic-camera", folder / name);
        recorder.begin(hostTime());
        ASSERT_TRUE(TestSupport::waitUntil([&] { return recorder.framesWritten() >= 3; }, cameraWait)) << name;
        ASSERT_TRUE(finishCameraNow(recorder, hostTime())) << name;
        EXPECT_EQ(MovieProbe::read(folder / name).streams.size(), 1u) << name;
    }
}

TEST(WebcamRecorderCamera, ItsMovieShowsPicturesToItsEndForAnExport)
{
    // Recorded in fragments, the movie cannot know its length when it writes its edit list.
    CameraRig rig;
    WebcamRecorder recorder(rig.hub);
    RodeDid::Take take;
    take.folder = TestSupport::makeTempFolder("webcam");
    take.webcam = RodeDid::Webcam{"camera.mov", 0};
    recorder.start("synthetic-camera", take.folder / "camera.mov");
    const double zero = hostTime();
    recorder.begin(zero);
    // At 30 frames a second this is at least about 1.3 s, longer than one fragment.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return recorder.framesWritten() >= 40; }, cameraWait));
    const double end = hostTime();
    ASSERT_TRUE(finishCameraNow(recorder, end));

    const auto face = MediaKit::FaceSource::of(take, {1280, 720});
    ASSERT_TRUE(face);
    // One unbroken span is expected, from the movie's start to its end, give or take 0.1 s or
    // three frames.
    ASSERT_EQ(face->spans.size(), 1u);
    EXPECT_NEAR(face->spans[0].lower, 0, 0.1);
    EXPECT_NEAR(face->spans[0].upper, end - zero, 0.1);
    EXPECT_TRUE(face->shows((end - zero) / 2));
}
