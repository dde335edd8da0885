/*
 * Tests how a camera hub shares one camera among several readers, using a synthetic camera in
 * place of hardware. HubRig joins the two, and each Reader drains one stream in a task and records
 * what arrives under a mutex. The tests then compare the readers' records with the camera's own
 * start count and the hub's open mode. Frames arrive asynchronously, so conditions that depend on
 * them are waited for with hubWait as the limit.
 */
#include <CaptureKit/CameraHub.h>
#include <CaptureKit/HostClock.h>
#include <CaptureKit/SyntheticCamera.h>

#include <AsyncKit/Executor.h>
#include <AsyncKit/Task.h>
#include <AsyncKit/TaskHandle.h>

#include <TestSupport.h>

#include <gtest/gtest.h>

#include <QImage>

#include <atomic>
#include <mutex>

using namespace CaptureKit;
using namespace AsyncKit;

namespace {

constexpr int hubWait = 30000;

// Reads a camera stream on the main executor, keeping what it saw.
class Reader {
public:
    // The task holds its own reference to Seen, so the record stays valid even if the wait in
    // leave() runs out and the Reader goes first.
    explicit Reader(AsyncStream<CameraFrame> stream) : seen_(std::make_shared<Seen>())
    {
        auto seen = seen_;
        task_ = spawn(mainExecutor(), [stream = std::move(stream), seen]() mutable -> Task<> {
            // An empty result means the stream has ended, which finishes the task; ended() reports
            // that without leave() having been called.
            while (auto frame = co_await stream.next()) {
                std::lock_guard lock(seen->mutex);
                seen->frames.push_back(*frame);
                // Only the latest eight frames are kept, so pictures do not pile up. count goes on
                // rising, which is why waiting uses it and not the size of frames.
                if (seen->frames.size() > 8) seen->frames.erase(seen->frames.begin());
                ++seen->count;
            }
        });
    }
    ~Reader() { leave(); }

    // Cancels and then waits for the task to finish, so the tests can look at the hub and camera
    // afterwards. The destructor calls it again after an explicit leave().
    void leave()
    {
        task_.cancel();
        TestSupport::waitUntil([&] { return task_.isFinished(); }, hubWait);
    }
    bool ended() const { return task_.isFinished(); }
    int count() const
    {
        std::lock_guard lock(seen_->mutex);
        return seen_->count;
    }
    std::optional<CameraFrame> last() const
    {
        std::lock_guard lock(seen_->mutex);
        if (seen_->frames.empty()) return std::nullopt;
        return seen_->frames.back();
    }
    bool waitForFrames(int more)
    {
        // The goal is relative to the frames already seen: with 5 counted and 3 more asked for, it
        // waits for 8. Frames from before the call therefore do not satisfy it.
        const int goal = count() + more;
        return TestSupport::waitUntil([&] { return count() >= goal; }, hubWait);
    }

private:
    struct Seen {
        std::mutex mutex;
        std::vector<CameraFrame> frames;
        int count = 0;
    };
    std::shared_ptr<Seen> seen_;
    TaskHandle<> task_;
};

// The two offers differ in format and size, so a test can tell from the open mode which preset was
// served: medium gives 320 by 240, high gives 1280 by 720.
SyntheticCamera::Options smallCamera()
{
    SyntheticCamera::Options options;
    options.offers = {{CameraPixelFormat::yuyv, 320, 240, {{1, 30}}}, {CameraPixelFormat::nv12, 1280, 720, {{1, 30}}}};
    return options;
}

struct HubRig {
    // Declared before hub because the hub's lambda copies this pointer, and members are
    // initialised in the order they are declared.
    std::shared_ptr<SyntheticCamera> camera;
    CameraHub hub;
    explicit HubRig(SyntheticCamera::Options options = smallCamera())
        : camera(std::make_shared<SyntheticCamera>(std::move(options))),
          hub([camera = camera] {
              std::vector<std::shared_ptr<CameraSource>> list;
              // An unplugged camera is left out of the list, which to the hub looks the same as a
              // camera that does not exist.
              if (!camera->unplugged()) list.push_back(camera);
              return list;
          })
    {
    }
};

// Returns why opening failed. An unexpected success is recorded as a test failure, and the stream
// is dropped as the try block ends.
CameraError::Reason reasonOfOpening(CameraHub& hub, const std::string& id)
{
    try {
        auto stream = hub.open(id, CameraPreset::medium);
    } catch (const CameraError& error) {
        return error.reason();
    }
    ADD_FAILURE() << "opened " << id;
    return CameraError::Reason::other;
}

} // namespace

TEST(CameraHub, ReadersShareOneOpenAndTheLastToLeaveClosesIt)
{
    HubRig rig;
    auto first = std::make_unique<Reader>(rig.hub.open("synthetic-camera", CameraPreset::medium));
    auto second = std::make_unique<Reader>(rig.hub.open("synthetic-camera", CameraPreset::medium));
    ASSERT_TRUE(first->waitForFrames(3));
    ASSERT_TRUE(second->waitForFrames(3));
    EXPECT_EQ(rig.camera->starts(), 1);
    EXPECT_EQ(rig.hub.readerCount("synthetic-camera"), 2u);

    // Both see the same frames: one picture, shared, not converted twice.
    ASSERT_TRUE(TestSupport::waitUntil([&] {
        // The readers may be a frame apart at any one moment, so this waits until their latest
        // frames coincide. Equal data pointers then show that the pixels are shared and not merely
        // alike.
        auto a = first->last(), b = second->last();
        return a && b && a->time == b->time && a->picture.data() == b->picture.data();
    }, hubWait));

    first->leave();
    EXPECT_TRUE(rig.camera->streaming());
    EXPECT_TRUE(second->waitForFrames(2)) << "the other reader goes on";
    second->leave();
    // The camera may stop a little after the last reader's task has finished, so this is waited
    // for.
    EXPECT_TRUE(TestSupport::waitUntil([&] { return !rig.camera->streaming(); }, hubWait));
    EXPECT_FALSE(rig.hub.openMode("synthetic-camera"));

    // A later reader opens it again.
    Reader third(rig.hub.open("synthetic-camera", CameraPreset::medium));
    EXPECT_TRUE(third.waitForFrames(1));
    EXPECT_EQ(rig.camera->starts(), 2);
}

TEST(CameraHub, AHighReaderJoiningAMediumStreamRestartsItAtHigh)
{
    HubRig rig;
    Reader preview(rig.hub.open("synthetic-camera", CameraPreset::medium));
    ASSERT_TRUE(preview.waitForFrames(1));
    EXPECT_EQ(rig.hub.openMode("synthetic-camera"), (CameraMode{CameraPixelFormat::yuyv, 320, 240, 30}));

    // Asks for 20 frames a second where the offer goes up to 30, so the mode expected below ends
    // in 20.
    Reader recorder(rig.hub.open("synthetic-camera", CameraPreset::high, 20.0));
    // Checked with no wait, so the restart has to be complete by the time open() returns.
    EXPECT_EQ(rig.camera->starts(), 2);
    EXPECT_EQ(rig.hub.openMode("synthetic-camera"), (CameraMode{CameraPixelFormat::nv12, 1280, 720, 20}));
    // The preview reader was never reopened; its existing stream has to carry on across the
    // restart and deliver the larger pictures.
    for (Reader* reader : {&preview, &recorder})
        EXPECT_TRUE(TestSupport::waitUntil([&] { auto f = reader->last(); return f && f->picture.width() == 1280; }, hubWait));

    // Another medium reader, and the recorder leaving, keep it where it is.
    Reader another(rig.hub.open("synthetic-camera", CameraPreset::medium));
    recorder.leave();
    // The count staying at 2 shows that the hub does not drop back to the medium mode while medium
    // readers remain.
    EXPECT_EQ(rig.camera->starts(), 2);
    EXPECT_EQ(rig.hub.openMode("synthetic-camera")->width, 1280);
}

TEST(CameraHub, FramesAreStampedWithTheirCaptureTimeOnTheHostClock)
{
    HubRig rig;
    // Taken before opening and again after the last wait, the two readings bracket the time of any
    // frame seen between them.
    const double before = hostTime();
    Reader reader(rig.hub.open("synthetic-camera", CameraPreset::high, std::nullopt, 4));
    ASSERT_TRUE(reader.waitForFrames(4));
    const double after = hostTime();
    auto frame = reader.last();
    ASSERT_TRUE(frame);
    // The camera offers only yuyv and nv12 here, so bgra8 shows that the frame was converted on
    // its way to the reader.
    EXPECT_EQ(frame->picture.format(), MediaKit::Frame::Format::bgra8);
    EXPECT_GE(frame->time, before);
    EXPECT_LE(frame->time, after);
    // The camera writes the time into the picture itself, so agreement with frame->time shows that
    // the stamp belongs to these very pixels.
    auto written = SyntheticCamera::readTime(frame->picture);
    ASSERT_TRUE(written) << "the block row reads back";
    EXPECT_NEAR(*written, frame->time, 1e-6);
    EXPECT_FALSE(SyntheticCamera::readsMirrored(frame->picture));

    // Flips left to right only, which reverses the row of blocks.
    const QImage mirrored = frame->picture.image().mirrored(true, false);
    const auto flipped = MediaKit::Frame::fromImage(mirrored);
    EXPECT_TRUE(SyntheticCamera::readsMirrored(flipped));
    EXPECT_FALSE(SyntheticCamera::readTime(flipped)) << "a mirrored picture does not read as a time";
}

TEST(CameraHub, EveryFormatOfTheSyntheticCameraReadsBack)
{
    for (auto format : {CameraPixelFormat::yuyv, CameraPixelFormat::nv12, CameraPixelFormat::mjpeg}) {
        SyntheticCamera::Options options;
        // With a single offer the high preset has no other mode to choose, so each pass really
        // goes through the format under test.
        options.offers = {{format, 320, 240, {{30, 30}}}};
        HubRig rig(options);
        Reader reader(rig.hub.open("synthetic-camera", CameraPreset::high));
        ASSERT_TRUE(reader.waitForFrames(2)) << int(format);
        auto frame = reader.last();
        ASSERT_TRUE(frame);
        EXPECT_EQ(frame->picture.width(), 320);
        auto written = SyntheticCamera::readTime(frame->picture);
        ASSERT_TRUE(written) << int(format);
        // The same tolerance holds for mjpeg, so the written time has to survive lossy
        // compression. The format number in the message tells which pass failed.
        EXPECT_NEAR(*written, frame->time, 1e-6) << int(format);
    }
}

TEST(CameraHub, FailuresToOpen)
{
    HubRig rig;
    EXPECT_EQ(reasonOfOpening(rig.hub, "no-such-camera"), CameraError::Reason::gone);
    EXPECT_THROW(rig.hub.mode("no-such-camera", CameraPreset::high), CameraError);

    rig.camera->setBusy(true);
    EXPECT_EQ(reasonOfOpening(rig.hub, "synthetic-camera"), CameraError::Reason::inUse);
    // A failed open must not leave a reader behind, or the hub would count one that never got a
    // stream.
    EXPECT_EQ(rig.hub.readerCount("synthetic-camera"), 0u);
    // Cleared before unplugging, so the next failure has only one possible cause.
    rig.camera->setBusy(false);

    rig.camera->setUnplugged(true);
    EXPECT_EQ(reasonOfOpening(rig.hub, "synthetic-camera"), CameraError::Reason::gone);

    EXPECT_EQ(CameraError(CameraError::Reason::gone).message(), "The camera is no longer there.");
    EXPECT_EQ(CameraError(CameraError::Reason::inUse).message(), "The camera could not be used: it is in use");
    // For other, the detail text takes the place of the fixed reason after the colon.
    EXPECT_EQ(CameraError(CameraError::Reason::other, "No space left on device").message(),
              "The camera could not be used: No space left on device");
}

TEST(CameraHub, UnpluggingEndsTheFramesAndPluggingInAgainOpensAfresh)
{
    HubRig rig;
    Reader first(rig.hub.open("synthetic-camera", CameraPreset::medium));
    Reader second(rig.hub.open("synthetic-camera", CameraPreset::medium));
    ASSERT_TRUE(first.waitForFrames(1));
    rig.camera->setUnplugged(true);
    // Neither reader has called leave(), so both tasks can finish only because the hub ended their
    // streams.
    EXPECT_TRUE(TestSupport::waitUntil([&] { return first.ended() && second.ended(); }, hubWait));
    EXPECT_FALSE(rig.hub.openMode("synthetic-camera"));

    rig.camera->setUnplugged(false);
    Reader again(rig.hub.open("synthetic-camera", CameraPreset::medium));
    EXPECT_TRUE(again.waitForFrames(1));
    // One start for the two first readers together and one for the reader after plugging in again.
    EXPECT_EQ(rig.camera->starts(), 2);
}

TEST(CameraHub, TheHighModeIsKnownWithoutStreaming)
{
    HubRig rig;
    EXPECT_EQ(rig.hub.mode("synthetic-camera", CameraPreset::high), (CameraMode{CameraPixelFormat::nv12, 1280, 720, 30}));
    // No start at all shows that the mode was worked out from the camera's offers and not from a
    // running stream.
    EXPECT_EQ(rig.camera->starts(), 0);
}
