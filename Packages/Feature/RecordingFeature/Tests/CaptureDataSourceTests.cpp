/*
 * Tests the data sources that drive screen capture, camera takes, the stop hot key and the
 * overlays, on the real capture machinery with a fake window server and synthetic cameras. Each
 * test that needs the machinery builds its own Rig, which has already refreshed the catalog, so
 * display 1 and window 42 resolve from the start. Tasks run on the main executor while the test
 * waits for them. Camera files are really written, in a temporary folder, but no screen stream can
 * start.
 */
#include <RecordingFeature/Data/LocalDataSource/CaptureLocalDataSource.h>
#include <RecordingFeature/Data/LocalDataSource/CaptureOverlaysLocalDataSource.h>

#include <AsyncKit/Executor.h>
#include <AsyncKit/TaskHandle.h>
#include <CaptureKit/CameraHub.h>
#include <CaptureKit/CaptureError.h>
#include <CaptureKit/HostClock.h>
#include <CaptureKit/SyntheticCamera.h>
#include <FoundationKit/Log.h>

#include <TestSupport.h>

#include <gtest/gtest.h>

#include <QMainWindow>

#include <fstream>
#include <thread>

using namespace RecordingFeature;
using namespace CaptureKit;
namespace fs = std::filesystem;

namespace {

// Ties window 42 to the listed application: both carry this process number.
constexpr std::int64_t otherProcess = 777;

// The window server as the catalog sees it; what it lists can change between refreshes.
class FakeBackend : public CaptureBackend {
public:
    // Tests edit this directly; the catalog is brought up to date by a refresh afterwards.
    ShareableContent content;
    ShareableContent shareableContent() override { return content; }
    std::optional<QImage> screenshot(const ContentFilter&, int, int) override { return std::nullopt; }
};

// The name repeats the id. A width of 0 leaves the offers at the synthetic camera's defaults;
// otherwise the camera offers exactly one size.
std::shared_ptr<SyntheticCamera> camera(std::string id, int width, int height)
{
    SyntheticCamera::Options options;
    options.id = std::move(id);
    options.name = options.id;
    if (width > 0) options.offers = {{CameraPixelFormat::yuyv, width, height, {{30, 30}}}};
    return std::make_shared<SyntheticCamera>(options);
}

// Waits for the task and hands back its result. An exception from the task comes out of this call,
// which the tests with try blocks rely on. The check is an EXPECT because ASSERT cannot be used in
// a function that returns a value.
template <class T>
T run(AsyncKit::Task<T> task)
{
    auto handle = AsyncKit::spawn(AsyncKit::mainExecutor(), std::move(task));
    EXPECT_TRUE(TestSupport::waitUntil([&] { return handle.isFinished(); }, 20000));
    return handle.result();
}

// The order of the members matters. make() reads backend, hub, hotKey and folder, so they must be
// declared before machinery, and the two data sources after it. Destruction runs the other way, so
// the Rig lets go of the machinery before the hub and hot key to which it holds plain pointers.
struct Rig {
    std::shared_ptr<FakeBackend> backend = std::make_shared<FakeBackend>();
    // "odd" and "tiny" exist for the size rules: one has odd sides, the other is below the
    // minimum.
    std::vector<std::shared_ptr<CameraSource>> cameras{camera("synthetic", 0, 0), camera("odd", 1279, 719),
                                                       camera("tiny", 15, 9)};
    // The hub asks through the Rig's address, so a Rig must stay where it was built.
    CameraHub hub{[this] { return cameras; }};
    StopHotKey hotKey{nullptr};
    fs::path folder = TestSupport::makeTempFolder("capture");
    std::shared_ptr<CaptureMachinery> machinery = make();
    CaptureLocalDataSource capture{machinery};
    CaptureOverlaysLocalDataSource overlays{machinery};

    // Without this first refresh the keys of the listed display and window would have nothing to
    // resolve against.
    Rig() { refresh(); }

    std::shared_ptr<CaptureMachinery> make()
    {
        backend->content.applications = {{otherProcess, "Files"}};
        backend->content.displays = {{1, {0, 0, 1920, 1080}, "screen"}};
        backend->content.windows = {{42, {100, 100, 800, 600}, 0, true, Application{otherProcess, "Files"}, "Home"}};
        CaptureMachinery::Environment environment;
        environment.backend = backend;
        environment.hub = &hub;
        // Fixed to no, so the takes do not depend on the microphone permission of the machine that
        // runs them.
        environment.cameraTake.microphoneAllowed = [] { return false; };
        environment.hotKey = &hotKey;
        // No screen is recorded here: the stream refuses to start.
        environment.screen.makeStream = [](const ContentFilter&, const StreamConfiguration&) -> std::unique_ptr<CaptureStream> {
            throw CaptureError("No screen here.");
        };
        environment.cameraFolder = folder / "cache" / "camera";
        return std::make_shared<CaptureMachinery>(nullptr, environment);
    }

    // Returns once the catalog has reported back, so a test can resolve keys on the next line.
    // Call it after changing the backend's content.
    void refresh()
    {
        bool done = false;
        machinery->catalog->refresh([&] { done = true; });
        EXPECT_TRUE(TestSupport::waitUntil([&] { return done; }));
    }

    // A camera beside a screen take that has written a second of frames.
    void filmFor(double seconds)
    {
        // A failing ASSERT leaves only this function, not the test that called it.
        ASSERT_TRUE(run(capture.startCamera("synthetic")));
        // startCamera alone writes no movie; the take begins here. A test below leaves this step
        // out to get a camera without a file.
        machinery->camera->begin(hostTime());
        std::this_thread::sleep_for(std::chrono::milliseconds(int(seconds * 1000)));
        // A loaded machine may not have written a frame yet: the movie needs some.
        ASSERT_TRUE(TestSupport::waitUntil([this] { return machinery->camera->framesWritten() >= 2; }, 20000));
    }
};

// A missing folder counts as empty, since the cache folder need not exist. A default-made iterator
// marks the end of the folder.
std::size_t filesIn(const fs::path& folder)
{
    std::error_code ignored;
    if (!fs::exists(folder, ignored)) return 0;
    return std::distance(fs::directory_iterator(folder), fs::directory_iterator());
}

} // namespace

// Odd sides go down to the next even number, 1279 by 719 to 1278 by 718. Small ones are lifted to
// 16, so 15 by 9 becomes 16 by 16. An unknown camera gets 1920 by 1080.
TEST(CaptureMachinery, CameraTakeSizesAreEvenDownwardsAndAtLeastSixteen)
{
    Rig rig;
    struct Case {
        std::string id;
        std::pair<int, int> size;
    };
    const std::vector<Case> cases = {
        {"odd", {1278, 718}},
        {"tiny", {16, 16}},
        {"no such camera", {1920, 1080}},
    };
    for (const auto& c : cases) EXPECT_EQ(rig.machinery->cameraDimensions(c.id), c.size) << c.id;

    // A camera-only take answers that size in pixels and in points.
    const auto shape = run(rig.capture.startScreen(CaptureSourceKey::camera("odd"), 30, {}, rig.folder / "screen.mov"));
    EXPECT_EQ(shape, (ScreenShapeDataModel{1278, 718, {1278, 718}}));
    EXPECT_TRUE(rig.machinery->filmingStandaloneCamera);
    // Cancelling must also clear the flag of the camera-only take.
    rig.capture.cancelCamera();
    EXPECT_FALSE(rig.machinery->filmingStandaloneCamera);
}

// A region resolves through its display and keeps its own area, so one on the unlisted display 2
// fails like the display itself. A camera key gives no screen source even though the hub knows
// that camera.
TEST(CaptureMachinery, KeysResolveOnlyToListedSources)
{
    Rig rig;
    EXPECT_EQ(rig.machinery->source(CaptureSourceKey::display(1))->id(), "display 1");
    EXPECT_EQ(rig.machinery->source(CaptureSourceKey::window(42))->id(), "window 42");
    EXPECT_EQ(rig.machinery->source(CaptureSourceKey::region(1, {10, 20, 300, 200}))->area(),
              (FoundationKit::Rect{10, 20, 300, 200}));
    EXPECT_FALSE(rig.machinery->source(CaptureSourceKey::display(2)));
    EXPECT_FALSE(rig.machinery->source(CaptureSourceKey::window(43)));
    EXPECT_FALSE(rig.machinery->source(CaptureSourceKey::region(2, {0, 0, 100, 100})));
    EXPECT_FALSE(rig.machinery->source(CaptureSourceKey::camera("synthetic")));
}

TEST(CaptureLocalDataSource, AClosedWindowRecordsNothingAndLeavesTheFirstFrameActionAlone)
{
    Rig rig;
    // The window closes after the first listing, so the key was valid until the second refresh.
    rig.backend->content.windows.clear();
    rig.refresh();
    bool told = false;
    rig.machinery->screen->onFirst = [&](double) { told = true; };
    try {
        run(rig.capture.startScreen(CaptureSourceKey::window(42), 60, {}, rig.folder / "screen.mov"));
        // Reached only if no exception came; a start that succeeds must fail the test.
        FAIL() << "a closed window started";
    } catch (const Recorder::Failure& failure) {
        EXPECT_EQ(failure.kind(), Recorder::Failure::Kind::nothingToRecord);
        EXPECT_STREQ(failure.what(), "That source has no size to record.");
    }
    // Being set is not enough: the action is called to prove that it is still the one installed
    // above and not a replacement.
    ASSERT_TRUE(rig.machinery->screen->onFirst);
    rig.machinery->screen->onFirst(1);
    EXPECT_TRUE(told);
    EXPECT_FALSE(fs::exists(rig.folder / "screen.mov"));
}

// The counterpart of the closed window: here the source resolves, so the start gets far enough to
// replace the old action. With no camera filming, the replacement is empty.
TEST(CaptureLocalDataSource, ACameraThatCannotStartAnswersFalseAndGivesTheScreenNoFirstFrameAction)
{
    Rig rig;
    EXPECT_FALSE(run(rig.capture.startCamera("no such camera")));
    EXPECT_FALSE(rig.machinery->filming);
    EXPECT_TRUE(rig.machinery->cameraFile);  // set by every start
    rig.machinery->screen->onFirst = [](double) {};
    // The display's stream cannot start here either; what matters is the action it was given.
    try {
        run(rig.capture.startScreen(CaptureSourceKey::display(1), 30, {}, rig.folder / "screen.mov"));
    } catch (const std::exception&) {
    }
    EXPECT_FALSE(rig.machinery->screen->onFirst);
}

// Covers the three ways a camera take can end: moved into the take folder, no file at all, or a
// file that cannot be moved. In each of them the filming flag and the cached name are cleared.
TEST(CaptureLocalDataSource, FinishingTheCameraPutsItsFileIntoTheTakeOrKeepsIt)
{
    // Placed: renamed into the take, nothing left in the cache.
    {
        Rig rig;
        rig.filmFor(0.6);
        // Copied before finishing, because finishCamera clears the stored path.
        const fs::path cached = *rig.machinery->cameraFile;
        EXPECT_EQ(cached.parent_path(), rig.folder / "cache" / "camera");
        // Searching backwards from position 0 can match only at the start, so this tests the
        // prefix.
        EXPECT_EQ(cached.filename().string().rfind("vantrel-camera-", 0), 0u);
        const auto camera = run(rig.capture.finishCamera(hostTime(), rig.folder));
        EXPECT_EQ(camera, (CameraFileDataModel{RodeDid::Webcam{"camera.mov", 0}, std::nullopt}));
        EXPECT_TRUE(fs::file_size(rig.folder / "camera.mov") > 0);
        EXPECT_FALSE(fs::exists(cached));
        EXPECT_FALSE(rig.machinery->filming);
        EXPECT_FALSE(rig.machinery->cameraFile);
    }
    // No file: the camera never began writing; the flag and the cached name are cleared.
    {
        Rig rig;
        ASSERT_TRUE(run(rig.capture.startCamera("synthetic")));
        const auto camera = run(rig.capture.finishCamera(hostTime(), rig.folder));
        EXPECT_EQ(camera, CameraFileDataModel{});
        EXPECT_FALSE(fs::exists(rig.folder / "camera.mov"));
        EXPECT_EQ(filesIn(rig.folder / "cache" / "camera"), 0u);
        EXPECT_FALSE(rig.machinery->filming);
        EXPECT_FALSE(rig.machinery->cameraFile);
        // Not filming: none, and nothing changes.
        EXPECT_EQ(run(rig.capture.finishCamera(hostTime(), rig.folder)), CameraFileDataModel{});
    }
    // "camera.mov" taken, or a move that fails: none, the file stays where it was written and is logged.
    struct Case {
        const char* name;
        bool taken;
        bool folderGone;
    };
    for (const Case c : {Case{"camera.mov taken", true, false}, Case{"a failing move", false, true}}) {
        Rig rig;
        const fs::path take = rig.folder / "take";
        fs::create_directories(take);
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // the camera finishes.
        if (c.taken) std::ofstream(take / "camera.mov") << "another take's camera";
        rig.filmFor(0.6);
        const fs::path cached = *rig.machinery->cameraFile;
        // Removed only after filming. The camera writes to the cache, so the recording itself is
        // unharmed and just the move has no folder to go to.
        if (c.folderGone) fs::remove_all(take);
        // Must exist before finishCamera runs, or the line about the file left behind would be
        // missed.
        FoundationKit::LogCapture log;
        const auto camera = run(rig.capture.finishCamera(hostTime(), take));
        EXPECT_EQ(camera, CameraFileDataModel{}) << c.name;
        ASSERT_TRUE(fs::exists(cached)) << c.name;
        EXPECT_GT(fs::file_size(cached), 0u) << c.name;
        // The earlier file must keep its content: a name clash must not overwrite it.
        if (c.taken) {
            std::ifstream kept(take / "camera.mov");
            // The extra parentheses keep this from being read as a function declaration.
            std::string text((std::istreambuf_iterator<char>(kept)), {});
            EXPECT_EQ(text, "another take's camera");
        }
        bool logged = false;
        // One line has to be both critical and name the cached file, so that the movie can be
        // found again from the log.
        for (const auto& line : log.lines())
            logged |= line.type == QtCriticalMsg && line.message.find(cached.string()) != std::string::npos;
        EXPECT_TRUE(logged) << c.name;
        EXPECT_FALSE(rig.machinery->filming) << c.name;
        EXPECT_FALSE(rig.machinery->cameraFile) << c.name;
    }
}

// Two starts in a row must leave one reader on the camera, not two, and must write to different
// files. The counts are waited for because the first reader may be let go a little later.
TEST(CaptureLocalDataSource, ASecondCameraStartLetsTheFirstGo)
{
    Rig rig;
    ASSERT_TRUE(run(rig.capture.startCamera("synthetic")));
    const fs::path first = *rig.machinery->cameraFile;
    ASSERT_TRUE(run(rig.capture.startCamera("synthetic")));
    EXPECT_NE(*rig.machinery->cameraFile, first);
    EXPECT_TRUE(TestSupport::waitUntil([&] { return rig.hub.readerCount("synthetic") == 1; }));
    rig.capture.cancelCamera();
    EXPECT_TRUE(TestSupport::waitUntil([&] { return rig.hub.readerCount("synthetic") == 0; }));
}

// Both streams exist before the key is pressed, and the presses come before anything is read, so
// this also shows that the stream holds them until they are asked for.
TEST(CaptureLocalDataSource, OnlyTheNewestStreamsHearTheHotKeyAndInterruptions)
{
    Rig rig;
    auto older = rig.capture.stopHotKeyPresses();
    auto presses = rig.capture.stopHotKeyPresses();
    rig.machinery->hotKey.action();
    rig.machinery->hotKey.action();
    auto interruptions = rig.capture.interruptions();
    rig.machinery->screen->onInterrupted("The display went away.");

    // Stops early when the stream ends, so the count tells an ended stream from a full one: the
    // older stream is asked for 1 and answers 0.
    auto read = [](auto stream, int count) -> AsyncKit::Task<int> {
        int seen = 0;
        while (seen < count) {
            auto press = co_await stream.next();
            if (!press) break;
            ++seen;
        }
        co_return seen;
    };
    EXPECT_EQ(run(read(std::move(presses), 2)), 2);
    // The stream is passed as a parameter and not captured, because a coroutine keeps its
    // parameters, while captures would go with the temporary lambda.
    auto interruption = run(
        [](AsyncKit::AsyncStream<InterruptionDataModel> stream) -> AsyncKit::Task<std::optional<InterruptionDataModel>> {
            co_return co_await stream.next();
        }(std::move(interruptions)));
    EXPECT_EQ(interruption, (InterruptionDataModel{"The display went away.", false}));
    rig.machinery->hotKey.action = nullptr;  // ends the older stream's feeder with the newest one's
    EXPECT_EQ(run(read(std::move(older), 1)), 0);
}

// Both presses are sent before reading, so the order of the answers is checked as well as their
// values.
TEST(CaptureOverlaysLocalDataSource, BarPressesTellCancelFromStop)
{
    Rig rig;
    auto presses = rig.overlays.barPresses();
    rig.machinery->hud->model()->stop(false);  // the countdown's Cancel
    rig.machinery->hud->model()->stop(true);   // the stop bar's Stop
    auto both = run([](AsyncKit::AsyncStream<bool> stream) -> AsyncKit::Task<std::vector<bool>> {
        std::vector<bool> seen;
        while (seen.size() < 2) {
            auto press = co_await stream.next();
            if (!press) break;
            seen.push_back(*press);
        }
        co_return seen;
    }(std::move(presses)));
    EXPECT_EQ(both, (std::vector<bool>{false, true}));
}

// An outline for a camera, a bubble on an unlisted window and an area on the unlisted display 9
// must each end quietly.
TEST(CaptureOverlaysLocalDataSource, WhatDoesNotResolveShowsNothing)
{
    Rig rig;
    rig.overlays.showOutline(CaptureSourceKey::camera("synthetic"));
    EXPECT_FALSE(rig.machinery->outline->stage());
    rig.overlays.showBubble({}, CaptureSourceKey::window(43));
    EXPECT_FALSE(rig.machinery->bubble->isShown());
    EXPECT_FALSE(rig.overlays.placedLook());

    // Shows that a pick which cannot take place leaves the application's own windows on screen.
    QMainWindow window;
    window.show();
    EXPECT_FALSE(run(rig.overlays.pickRegion(9, FoundationKit::Rect{0, 0, 100, 100})));
    EXPECT_TRUE(window.isVisible());
}

// The bubble's area is the region itself in the first case and the listed frame of window 42 in
// the second. placedLook answers only while the bubble is shown.
TEST(CaptureOverlaysLocalDataSource, TheBubbleFollowsOnlyAWindow)
{
    Rig rig;
    rig.overlays.showBubble({}, CaptureSourceKey::region(1, {10, 20, 640, 360}));
    ASSERT_TRUE(rig.machinery->bubble->isShown());
    EXPECT_EQ(rig.machinery->bubble->area(), (FoundationKit::Rect{10, 20, 640, 360}));
    EXPECT_EQ(rig.overlays.placedLook(), rig.machinery->bubble->look());
    rig.overlays.hideBubble();
    EXPECT_FALSE(rig.overlays.placedLook());
    rig.overlays.showBubble({}, CaptureSourceKey::window(42));
    EXPECT_EQ(rig.machinery->bubble->area(), (FoundationKit::Rect{100, 100, 800, 600}));
    rig.overlays.hideBubble();
}

// The conversion is static and needs no Rig. The countdown's 3 and the recording's start date must
// arrive unchanged; the other three phases carry nothing.
TEST(CaptureOverlaysLocalDataSource, PanelPhasesKeepTheStandingsCaseAndPayload)
{
    const FoundationKit::Date since{1'700'000'000};
    EXPECT_EQ(CaptureOverlaysLocalDataSource::phase(CaptureStanding::countingDown(3)), RecordingPhase::countdown(3));
    EXPECT_EQ(CaptureOverlaysLocalDataSource::phase(CaptureStanding::recording(since)), RecordingPhase::recording(since));
    EXPECT_EQ(CaptureOverlaysLocalDataSource::phase(CaptureStanding::idle()), RecordingPhase::idle());
    EXPECT_EQ(CaptureOverlaysLocalDataSource::phase(CaptureStanding::starting()), RecordingPhase::starting());
    EXPECT_EQ(CaptureOverlaysLocalDataSource::phase(CaptureStanding::finishing()), RecordingPhase::finishing());
}
