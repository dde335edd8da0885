/*
 * Tests the camera preview surface and the live camera feed on synthetic cameras held by a hub of
 * the test's own. Each camera adds a line to a shared log once it has started or stopped, and the
 * tests compare that log with the exact lines they expect. A surface is driven by configure, which
 * takes the camera's id, whether to mirror and whether the surface is active; readers and pictures
 * follow in their own time, so the tests wait for them with a limit. The fixture owns the hub and
 * the permission a surface looks at, so it is declared before any surface and outlives it.
 */
#include <CaptureKit/CameraHub.h>
#include <CaptureKit/CameraPreviewSurface.h>
#include <CaptureKit/HostClock.h>
#include <CaptureKit/SyntheticCamera.h>
#include <CaptureKit/WebcamRecorder.h>

#include <AsyncKit/Executor.h>
#include <AsyncKit/TaskHandle.h>

#include <TestSupport.h>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QPainter>

#include <mutex>

using namespace CaptureKit;
using MediaKit::Frame;
using TestSupport::waitUntil;

namespace {

// Milliseconds, and a limit rather than a pause: a wait ends early once its condition holds. The
// 150 ms in settle work the other way, since a condition that never holds uses up the full time.
constexpr int previewWait = 20000;

// A synthetic camera that writes down when it starts and stops streaming.
class LoggedCamera : public SyntheticCamera {
public:
    // The options are made by a static function because they are needed before the base class is
    // built. Both cameras share one log and one mutex, so the order of lines across the two
    // cameras is kept.
    LoggedCamera(std::string id, std::shared_ptr<std::vector<std::string>> log, std::shared_ptr<std::mutex> mutex)
        : SyntheticCamera(options(id)), log_(std::move(log)), mutex_(std::move(mutex))
    {
    }
    void start(const CameraMode& mode, Deliver deliver, Ended ended) override
    {
        // The line is written after the base class has started, so a start that throws leaves no
        // line.
        SyntheticCamera::start(mode, std::move(deliver), std::move(ended));
        note("start " + id());
    }
    void stop() override
    {
        // Read before the base class stops the camera, so that stopping a camera that is not
        // streaming adds no line.
        const bool was = streaming();
        SyntheticCamera::stop();
        if (was) note("stop " + id());
    }

private:
    static Options options(const std::string& id)
    {
        Options options;
        options.id = id;
        options.name = id;
        // Two sizes, each from 1 to 30 pictures a second: the width of the open mode, 640 or 1280,
        // then tells which one a reader was given.
        options.offers = {{CameraPixelFormat::yuyv, 640, 360, {{1, 30}}}, {CameraPixelFormat::yuyv, 1280, 720, {{1, 30}}}};
        return options;
    }
    void note(std::string line)
    {
        // Starts and stops can come from a thread other than the test's, so the log is touched
        // only under this mutex, here and in Fixture::lines.
        std::lock_guard lock(*mutex_);
        log_->push_back(std::move(line));
    }
    std::shared_ptr<std::vector<std::string>> log_;
    std::shared_ptr<std::mutex> mutex_;
};

// Two cameras on a hub of their own, and the camera permission, played by the test.
struct Fixture {
    // The order of these members matters. The cameras copy the log and the mutex, and the hub
    // lists the cameras; as members are torn down in reverse, the hub goes while its cameras still
    // exist.
    std::shared_ptr<std::vector<std::string>> log = std::make_shared<std::vector<std::string>>();
    std::shared_ptr<std::mutex> mutex = std::make_shared<std::mutex>();
    std::shared_ptr<LoggedCamera> a = std::make_shared<LoggedCamera>("cam-a", log, mutex);
    std::shared_ptr<LoggedCamera> b = std::make_shared<LoggedCamera>("cam-b", log, mutex);
    CameraHub hub{[this] { return std::vector<std::shared_ptr<CameraSource>>{a, b}; }};
    // Looked up through a function whenever the surface asks, so a test can change it while the
    // surface lives.
    bool allowed = true;

    std::unique_ptr<CameraPreviewSurface> surface()
    {
        // The surface gets a pointer to the hub and a function that reads this fixture, so it has
        // to be destroyed before the fixture and the fixture must not move.
        auto made = std::make_unique<CameraPreviewSurface>(
            CameraPreviewSurface::Environment{&hub, [this] { return allowed; }});
        made->resize(160, 90);
        made->show();
        return made;
    }
    std::vector<std::string> lines() const
    {
        // Returns a copy made under the lock, so the caller compares a list that no camera can
        // append to meanwhile.
        std::lock_guard lock(*mutex);
        return *log;
    }
    bool waitForLines(std::vector<std::string> expected) const
    {
        // The whole log has to match, in order. A stray extra line makes the wait run out, where a
        // search for the expected lines would still pass.
        return waitUntil([&] { return lines() == expected; }, previewWait);
    }
    // Lets anything queued run; for checks that nothing happened.
    static void settle() { waitUntil([] { return false; }, 150); }
    static bool waitForPicture(CameraPreviewSurface& surface)
    {
        return waitUntil([&] { return !surface.pictureView()->picture().isNull(); }, previewWait);
    }
};

} // namespace

TEST(CameraPreviewSurface, StartsNoReaderWhileInactiveOrWithoutACamera)
{
    Fixture f;
    auto surface = f.surface();
    // First an active surface without a camera, then a camera on an inactive surface, mirrored and
    // plain.
    surface->configure(std::nullopt, true, true);
    surface->configure("cam-a", true, false);
    surface->configure("cam-a", false, false);
    Fixture::settle();
    EXPECT_TRUE(f.lines().empty());
    EXPECT_FALSE(surface->isShowing());
    EXPECT_TRUE(surface->pictureView()->picture().isNull());
}

TEST(CameraPreviewSurface, ShowsTheCameraAndMirroringDoesNotRestartIt)
{
    Fixture f;
    auto surface = f.surface();
    surface->configure("cam-a", false, true);
    ASSERT_TRUE(Fixture::waitForPicture(*surface));
    EXPECT_EQ(f.hub.readerCount("cam-a"), 1u);
    EXPECT_EQ(f.hub.openMode("cam-a")->width, 640) << "a preview reads at the medium preset";
    EXPECT_FALSE(surface->pictureView()->isMirrored());

    surface->configure("cam-a", true, true);
    // The repeat has the same arguments, so it also shows that configuring twice does not open a
    // second reader.
    surface->configure("cam-a", true, true);
    EXPECT_TRUE(surface->pictureView()->isMirrored());
    Fixture::settle();
    EXPECT_EQ(f.lines(), std::vector<std::string>{"start cam-a"});
    EXPECT_EQ(f.hub.readerCount("cam-a"), 1u);
}

TEST(CameraPreviewSurface, ASwitchStopsTheOldReaderBeforeTheNewOneStarts)
{
    Fixture f;
    auto surface = f.surface();
    surface->configure("cam-a", true, true);
    // Without this wait the switch could come before cam-a had started, and there would be no old
    // reader to see stopped.
    ASSERT_TRUE(f.waitForLines({"start cam-a"}));
    surface->configure("cam-b", true, true);
    EXPECT_EQ(surface->currentDeviceID(), "cam-b");
    EXPECT_TRUE(f.waitForLines({"start cam-a", "stop cam-a", "start cam-b"}));
    EXPECT_TRUE(Fixture::waitForPicture(*surface));
}

TEST(CameraPreviewSurface, InactiveThenActiveMakesAFreshReader)
{
    Fixture f;
    auto surface = f.surface();
    surface->configure("cam-a", true, true);
    // A picture has to be on show first, or the null check after the next configure would hold
    // without anything having been blanked.
    ASSERT_TRUE(Fixture::waitForPicture(*surface));
    surface->configure("cam-a", true, false);
    EXPECT_TRUE(surface->pictureView()->picture().isNull()) << "an idle surface shows nothing";
    surface->configure("cam-a", true, true);
    EXPECT_TRUE(f.waitForLines({"start cam-a", "stop cam-a", "start cam-a"}));
    EXPECT_EQ(f.hub.readerCount("cam-a"), 1u);
}

TEST(CameraPreviewSurface, WithoutCameraAccessStaysEmptyUntilAConfigureFindsIt)
{
    Fixture f;
    f.allowed = false;
    auto surface = f.surface();
    surface->configure("cam-a", true, true);
    Fixture::settle();
    EXPECT_FALSE(surface->isShowing());
    EXPECT_TRUE(f.lines().empty());

    // Access alone changes nothing: the status is read at the next configure.
    f.allowed = true;
    Fixture::settle();
    EXPECT_TRUE(f.lines().empty());
    surface->configure("cam-a", true, true);
    EXPECT_TRUE(surface->isShowing());
    ASSERT_TRUE(f.waitForLines({"start cam-a"}));

    // Access taken away is noticed at the next configure too.
    f.allowed = false;
    // The arguments are those of the last call; only the permission differs.
    surface->configure("cam-a", true, true);
    EXPECT_FALSE(surface->isShowing());
    EXPECT_TRUE(f.waitForLines({"start cam-a", "stop cam-a"}));
}

TEST(CameraPreviewSurface, DestroyingItStopsItsReader)
{
    Fixture f;
    auto surface = f.surface();
    surface->configure("cam-a", true, true);
    ASSERT_TRUE(Fixture::waitForPicture(*surface));
    // The hub belongs to the fixture and outlives the surface, so its reader count can still be
    // asked for.
    surface.reset();
    EXPECT_TRUE(f.waitForLines({"start cam-a", "stop cam-a"}));
    EXPECT_EQ(f.hub.readerCount("cam-a"), 0u);
}

TEST(CameraPreviewSurface, ACameraThatCannotOpenLeavesItEmptyWithoutRetryingTheSameId)
{
    Fixture f;
    auto surface = f.surface();
    // cam-a is refused as busy, and the hub has no camera called "gone". Neither gets as far as a
    // log line, which is why the log is still empty further down.
    f.a->setBusy(true);
    surface->configure("cam-a", true, true);
    surface->configure("gone", true, true);
    Fixture::settle();
    EXPECT_TRUE(surface->isShowing()) << "wanted, just empty";
    EXPECT_TRUE(surface->pictureView()->picture().isNull());

    // The same id does not retry; another one, or a pass through inactive, does.
    f.a->setBusy(false);
    surface->configure("gone", true, true);
    Fixture::settle();
    EXPECT_TRUE(f.lines().empty());
    // The id differs from the last one configured, so it is tried again although cam-a was refused
    // earlier.
    surface->configure("cam-a", true, true);
    EXPECT_TRUE(f.waitForLines({"start cam-a"}));
}

TEST(CameraPreviewSurface, SharesTheCameraWithARecorder)
{
    Fixture f;
    const auto folder = TestSupport::makeTempFolder("preview-and-recorder");
    // Each order makes the other party the one that joins a camera already open. The two passes
    // share a folder, hence the two file names.
    for (bool previewFirst : {true, false}) {
        SCOPED_TRACE(previewFirst ? "preview first" : "recorder first");
        auto surface = f.surface();
        WebcamRecorder recorder(f.hub);
        if (previewFirst) {
            surface->configure("cam-a", true, true);
            ASSERT_TRUE(Fixture::waitForPicture(*surface));
        }
        EXPECT_NO_THROW(recorder.start("cam-a", folder / (previewFirst ? "one.mov" : "two.mov")));
        if (!previewFirst) surface->configure("cam-a", true, true);
        recorder.begin(hostTime());
        ASSERT_TRUE(waitUntil([&] { return f.hub.readerCount("cam-a") == 2; }, previewWait));

        // Both go on getting pictures.
        ASSERT_TRUE(Fixture::waitForPicture(*surface));
        // The cache key changes when another picture is put on show, so a new key means that
        // pictures still arrive while the recorder reads too.
        const qint64 shown = surface->pictureView()->picture().cacheKey();
        EXPECT_TRUE(waitUntil([&] { return surface->pictureView()->picture().cacheKey() != shown; }, previewWait));
        EXPECT_TRUE(waitUntil([&] { return recorder.framesWritten() >= 5; }, previewWait));

        // finish runs on the pool while this thread stays in waitUntil, so work queued for the
        // surface goes on.
        auto finished = AsyncKit::spawn(AsyncKit::poolExecutor(), recorder.finish(hostTime()));
        ASSERT_TRUE(waitUntil([&] { return finished.isFinished(); }, previewWait));
        EXPECT_TRUE(finished.result().written);
        surface.reset();
        // The next pass counts up to two readers, so both of this pass have to be gone before it
        // begins.
        EXPECT_TRUE(waitUntil([&] { return f.hub.readerCount("cam-a") == 0; }, previewWait));
    }
}

TEST(LiveCameraFeed, ShowsFramesFromAnyThreadAndFlushBlanksIt)
{
    auto feed = std::make_shared<LiveCameraFeed>();
    LiveCameraFeedView view(feed, true);
    view.resize(120, 90);
    view.show();
    ASSERT_EQ(view.hostedView(), feed->pictureView());
    EXPECT_TRUE(feed->pictureView()->isMirrored());
    EXPECT_EQ(feed->pictureView()->size(), QSize(120, 90));

    // A frame without a picture changes nothing.
    feed->enqueue(CameraFrame{});
    Fixture::settle();
    EXPECT_TRUE(feed->pictureView()->picture().isNull());

    Frame picture(640, 480);
    picture.fill(0, 0, 255);
    // Joined at once, so the delivering thread has ended before the picture is looked for.
    std::thread([&] { feed->enqueue(CameraFrame{picture, 1.0}); }).join();
    ASSERT_TRUE(waitUntil([&] { return !feed->pictureView()->picture().isNull(); }));
    feed->flush();
    EXPECT_TRUE(feed->pictureView()->picture().isNull());
    feed->enqueue(CameraFrame{picture, 2.0});
    EXPECT_TRUE(waitUntil([&] { return !feed->pictureView()->picture().isNull(); }));
}

TEST(LiveCameraFeed, IsShownInOneViewAtATime)
{
    auto feed = std::make_shared<LiveCameraFeed>();
    auto other = std::make_shared<LiveCameraFeed>();
    LiveCameraFeedView first(feed, true);
    LiveCameraFeedView second(other, false);
    first.resize(100, 100);
    second.resize(200, 100);

    // Another feed moves into the view and the old one leaves it.
    first.configure(other, false);
    EXPECT_EQ(first.hostedView(), other->pictureView());
    EXPECT_EQ(second.hostedView(), nullptr) << "the feed moved from the second view to the first";
    EXPECT_EQ(feed->pictureView()->parentWidget(), nullptr);
    EXPECT_EQ(other->pictureView()->size(), QSize(100, 100));

    // The same feed again leaves its view in place.
    CameraPictureView* hosted = first.hostedView();
    first.configure(other, true);
    EXPECT_EQ(first.hostedView(), hosted);
    EXPECT_TRUE(hosted->isMirrored());

    // A host that goes leaves the feed's view to the feed.
    {
        // A QWidget deletes its children when it is destroyed, so the feed's picture view outlives
        // this block only if the host lets go of it first.
        LiveCameraFeedView third(feed, true);
        EXPECT_EQ(third.hostedView(), feed->pictureView());
    }
    ASSERT_NE(feed->pictureView(), nullptr);
    EXPECT_EQ(feed->pictureView()->parentWidget(), nullptr);
    // No feed empties the view.
    first.configure(nullptr, true);
    EXPECT_EQ(first.hostedView(), nullptr);
}

// Writes camera-preview-sheet.png beside the test program, for a person to judge: the synthetic camera at
// 192×108 and 420×236, plain and mirrored (the mark in the corner reads backwards when mirrored).
TEST(CameraPreviewSurface, DrawsASheetOfPreviews)
{
    Fixture f;
    const QSize sizes[] = {{192, 108}, {420, 236}};
    // Two columns as wide as the larger preview and one row for each size, with 10 pixels around
    // and between: 10 + 420 + 10 + 420 + 10 = 870 wide and 10 + 108 + 10 + 236 + 10 = 374 high.
    QImage sheet(2 * 420 + 30, 108 + 236 + 30, QImage::Format_ARGB32_Premultiplied);
    sheet.fill(QColor(40, 40, 40));
    QPainter painter(&sheet);
    int y = 10;
    for (const QSize& size : sizes) {
        int x = 10;
        for (bool mirrored : {false, true}) {
            auto surface = f.surface();
            surface->resize(size);
            surface->configure("cam-a", mirrored, true);
            // A null picture has an empty size, so this waits for the first picture and for the
            // right size in one condition.
            ASSERT_TRUE(waitUntil([&] { return surface->pictureView()->picture().size() == size; }, previewWait));
            const QImage shown = surface->pictureView()->picture();
            // Judged from the pixels on show, not from the flag that was passed in.
            EXPECT_EQ(SyntheticCamera::readsMirrored(Frame::fromImage(shown)), mirrored)
                << size.width() << "x" << size.height();
            painter.drawImage(x, y, surface->grab().toImage());
            // The step is the larger width for both sizes, so the small previews line up with the
            // columns below them.
            x += 420 + 10;
        }
        y += size.height() + 10;
    }
    painter.end();
    const QString path = QDir(QCoreApplication::applicationDirPath()).filePath("camera-preview-sheet.png");
    EXPECT_TRUE(sheet.save(path, "PNG")) << path.toStdString();
}
