/*
 * Runs two end-to-end recordings of a real display under X11 and judges them from outside the code
 * under test. The first test drives the capture and overlay data sources by hand, start to finish;
 * the second builds a whole repository and ends its take with a key press. In each, the data
 * sources share one CaptureMachinery, so its catalog must be filled before a display can be
 * picked. Helpers ask xdotool, xwininfo and ffprobe what is on screen and in the movies, while
 * asynchronous work runs on the main executor as the test polls.
 */
#include <RecordingFeature/Data/LocalDataSource/CaptureLocalDataSource.h>
#include <RecordingFeature/Data/LocalDataSource/CaptureOverlaysLocalDataSource.h>
#include <RecordingFeature/Data/LocalDataSource/NewTakesLocalDataSource.h>
#include <RecordingFeature/Data/LocalDataSource/PermissionsLocalDataSource.h>
#include <RecordingFeature/Data/LocalDataSource/RememberedLooksLocalDataSource.h>
#include <RecordingFeature/Data/LocalDataSource/SourcesLocalDataSource.h>
#include <RecordingFeature/Data/Repository/CaptureRepository.h>

#include <AsyncKit/ContinuousClock.h>
#include <AsyncKit/Executor.h>
#include <AsyncKit/TaskHandle.h>
#include <CaptureKit/OverlayWindow.h>

#include <TestSupport.h>

#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QMainWindow>
#include <QProcess>

#include <RodeDid/TakeLibrary.h>

#include <nlohmann/json.hpp>

#include <cstdlib>

using namespace RecordingFeature;
namespace fs = std::filesystem;

namespace {

template <class T>
T runTake(AsyncKit::Task<T> task)
{
    auto handle = AsyncKit::spawn(AsyncKit::mainExecutor(), std::move(task));
    // EXPECT is needed because gtest's fatal ASSERT macros only compile in functions returning
    // void. The 30 second wait is also what lets main-executor work proceed.
    EXPECT_TRUE(TestSupport::waitUntil([&] { return handle.isFinished(); }, 30000));
    return handle.result();
}

// Blocks the calling thread for up to 20 seconds. Only standard output comes back, so a program
// that fails to start gives an empty string, the same as one that prints nothing.
QString output(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(20000);
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

// xdotool prints one window ID per visible match and nothing otherwise, so any text means shown.
// It matches titles as a pattern, which is why each test uses its own plain, distinctive title.
bool shownByName(const QString& title) { return !output("xdotool", {"search", "--onlyvisible", "--name", title}).isEmpty(); }

bool viewable(const QWidget* window)
{
    // Asks by window ID, so it also works for a window without a known title.
    return output("xwininfo", {"-id", QString::number(window->winId())}).contains("IsViewable");
}

// Seconds of video ffprobe reads in a movie; none when it cannot read one.
std::optional<double> videoSeconds(const fs::path& file)
{
    const auto text = output("ffprobe", {"-v", "error", "-select_streams", "v:0", "-show_entries", "format=duration",
                                         "-of", "json", QString::fromStdString(file.string())});
    // With exceptions turned off, empty or broken output becomes a discarded value and ends as
    // nullopt. ffprobe writes the duration as a string, so "2.033000" becomes 2.033; a missing one
    // becomes 0, which fails the callers' checks.
    const auto json = nlohmann::json::parse(text.toStdString(), nullptr, false);
    if (json.is_discarded() || !json.contains("format")) return std::nullopt;
    return std::stod(json["format"].value("duration", "0"));
}

void pause(int milliseconds)
{
    // The deadline passes a second before the wait's own limit (2000 against 3000 ms), so the
    // predicate normally ends the pause. Polling keeps main-thread work going, which a plain sleep
    // would halt during a recording.
    QDeadlineTimer deadline(milliseconds);
    TestSupport::waitUntil([&] { return deadline.hasExpired(); }, milliseconds + 1000);
}

} // namespace

TEST(X11_CaptureDataSources, ADisplayTakeWithTheCameraAndThePointerWhileOurWindowsAreHidden)
{
    setenv("VANTREL_SYNTHETIC_CAMERA", "1", 1);
    const fs::path take = TestSupport::makeTempFolder("take");
    fs::create_directories(take / "cursors");
    CaptureMachinery::Environment environment;
    environment.cameraFolder = take.parent_path() / "camera-cache";
    auto machinery = std::make_shared<CaptureMachinery>(nullptr, environment);
    CaptureLocalDataSource capture(machinery);
    CaptureOverlaysLocalDataSource overlays(machinery);
    bool listed = false;
    machinery->catalog->refresh([&] { listed = true; });
    ASSERT_TRUE(TestSupport::waitUntil([&] { return listed; }, 20000));
    ASSERT_FALSE(machinery->catalog->displays().empty());
    const auto key = CaptureSourceKey::display(machinery->catalog->displays().front().displayID);

    QMainWindow window;
    window.setWindowTitle("Vantrel recording test window");
    window.resize(400, 300);
    window.show();
    // The window must be seen first, or its later absence would prove nothing about hideApp.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return shownByName(window.windowTitle()); }, 10000));

    // Hiding takes our window off the screen, never the outline.
    overlays.showOutline(key);
    // Fatal, because the stage pointer is dereferenced by viewable below.
    ASSERT_TRUE(machinery->outline->stage());
    capture.hideApp();
    EXPECT_TRUE(TestSupport::waitUntil([&] { return !shownByName(window.windowTitle()); }, 10000));
    EXPECT_TRUE(viewable(machinery->outline->stage()));

    // Camera and pointer start ahead of the screen, so they are already running when the screen's
    // span begins.
    ASSERT_TRUE(runTake(capture.startCamera("synthetic-camera")));
    capture.startPointer(key, take / "cursors");
    const auto shape = runTake(capture.startScreen(key, 30, {}, take / "screen.mov"));
    EXPECT_GT(shape.pixelWidth, 0);
    overlays.lightOutline();
    pause(2000);
    // The screen stops first because its start and duration define the span the others are
    // finished against. With start 100.0 and duration 2.0, finishCamera receives 102.0 as the end.
    const auto recorded = runTake(capture.stopScreen());
    const auto webcam = runTake(capture.finishCamera(recorded.start + recorded.duration, take)).webcam;
    const auto pointer = capture.finishPointer(recorded.start, recorded.duration);
    overlays.hideOutline();
    capture.showApp();
    EXPECT_TRUE(TestSupport::waitUntil([&] { return shownByName(window.windowTitle()); }, 10000));

    EXPECT_GT(recorded.duration, 1.5);
    EXPECT_FALSE(recorded.pixelWidth);
    const auto screenSeconds = videoSeconds(take / "screen.mov");
    ASSERT_TRUE(screenSeconds);
    // A recorded duration of 2.0 accepts a movie of 1.8 to 2.2 seconds, tying the reported figure
    // to the file itself.
    EXPECT_NEAR(*screenSeconds, recorded.duration, 0.2);
    EXPECT_EQ(webcam, (RodeDid::Webcam{"camera.mov", 0}));
    const auto cameraSeconds = videoSeconds(take / "camera.mov");
    ASSERT_TRUE(cameraSeconds);
    EXPECT_GT(*cameraSeconds, 1.0);
    EXPECT_TRUE(pointer);
    EXPECT_FALSE(machinery->tracker);
    EXPECT_FALSE(machinery->filming);
    // Counts the entries left in the camera folder; finishing must leave it empty but present, as
    // the iterator throws on a missing folder.
    EXPECT_EQ(std::distance(fs::directory_iterator(environment.cameraFolder), fs::directory_iterator()), 0);
}

TEST(Sound_CaptureRepository, ADisplayTakeStoppedByTheHotKeyIsAddedAndOurWindowsComeBack)
{
    const fs::path library = TestSupport::makeTempFolder("library");
    CaptureMachinery::Environment environment;
    environment.cameraFolder = library.parent_path() / "camera-cache";
    auto machinery = std::make_shared<CaptureMachinery>(nullptr, environment);
    // The library location is passed in as a map entry, so takes land in the temporary folder, as
    // the parent_path check confirms.
    auto keeper = std::make_shared<TakeKeeperKit::TakeKeeper>(
        TakeKeeperKit::TakeKeeper::Environment{{"VANTREL_LIBRARY", library.string()}}, &FoundationKit::Date::now, false);
    FoundationKit::DefaultsSuite looks("looks", library.parent_path() / "looks");
    auto sources = std::make_shared<SourcesLocalDataSource>(machinery);
    auto repository = CaptureRepository::make(
        std::make_shared<CaptureLocalDataSource>(machinery), std::make_shared<CaptureOverlaysLocalDataSource>(machinery),
        sources, std::make_shared<PermissionsLocalDataSource>(machinery), std::make_shared<NewTakesLocalDataSource>(keeper),
        std::make_shared<RememberedLooksLocalDataSource>(&looks), std::make_shared<AsyncKit::ContinuousClock>());
    // Refreshing through the data source also fills the catalog read next, since both use the same
    // machinery.
    runTake(sources->refresh());
    ASSERT_FALSE(machinery->catalog->displays().empty());

    QMainWindow window;
    window.setWindowTitle("Vantrel repository test window");
    window.resize(400, 300);
    window.show();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return shownByName(window.windowTitle()); }, 10000));

    // Shared ownership keeps the list alive for both the test and the reader coroutine, which is
    // spawned before the take starts so it is listening early.
    auto made = std::make_shared<std::vector<FoundationKit::Uuid>>();
    auto reader = AsyncKit::spawn(AsyncKit::mainExecutor(), [repository, made]() -> AsyncKit::Task<void> {
        auto stream = co_await repository->made();
        while (auto id = co_await stream.next()) made->push_back(*id);
    });
    const CaptureRequest request{SourceID::display(machinery->catalog->displays().front().displayID), 30, 0,
                                 SoundChoice::computer, std::nullopt};
    auto started = AsyncKit::spawn(AsyncKit::mainExecutor(), repository->start(request));
    ASSERT_TRUE(TestSupport::waitUntil([&] { return started.isFinished(); }, 30000));
    ASSERT_TRUE(std::holds_alternative<CaptureStanding::Recording>(repository->currentStanding().value));
    EXPECT_TRUE(TestSupport::waitUntil([&] { return !shownByName(window.windowTitle()); }, 10000));
    EXPECT_TRUE(keeper->isHeld());

    pause(2000);
    // Nothing here calls stop directly; the key press alone must end the take. Its process is
    // polled rather than waited on, leaving the main thread free to handle the key.
    QProcess press;
    press.start("xdotool", {"key", "ctrl+alt+super+r"});
    ASSERT_TRUE(TestSupport::waitUntil([&] { return press.state() == QProcess::NotRunning; }, 20000));
    // Both conditions matter: front() below needs a published ID, and the later checks need the
    // recording to be over.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !made->empty() && !repository->isRecording(); }, 30000));

    const auto take = keeper->take(made->front());
    ASSERT_TRUE(take);
    EXPECT_EQ(take->folder.parent_path(), library);
    EXPECT_TRUE(fs::exists(take->folder / "take.json"));
    EXPECT_TRUE(fs::exists(take->folder / "cursor.json"));
    const auto seconds = videoSeconds(take->folder / "screen.mov");
    ASSERT_TRUE(seconds);
    EXPECT_GT(*seconds, 1.0);
    // Reads the take back from disk and compares it with the keeper's copy, so the two must agree
    // on ID, source and duration.
    const auto stored = RodeDid::TakeLibrary::read(take->folder);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->id, take->id);
    EXPECT_EQ(stored->source, take->source);
    EXPECT_EQ(stored->duration, take->duration);
    EXPECT_FALSE(keeper->isHeld());
    EXPECT_TRUE(TestSupport::waitUntil([&] { return shownByName(window.windowTitle()); }, 10000));
    // The reader loops until its stream ends, so it is cancelled explicitly.
    reader.cancel();
}
