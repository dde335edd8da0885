/*
 * Runs a take over the shared capture machinery: starts and stops the screen recorder or a
 * camera-only take, with a camera file and a pointer track beside a screen take. startCamera() and
 * startPointer() come before startScreen(), which ties both to the first frame. After
 * stopScreen(), finishCamera() and finishPointer() collect what was recorded beside the movie. The
 * coroutines change the machinery's state on the main thread and move blocking recorder calls to
 * the pool; the flags filming and filmingStandaloneCamera tell later steps which recorder is
 * running.
 */
#include "RecordingFeature/Data/LocalDataSource/CaptureLocalDataSource.h"

#include "RecordingFeature/Data/LocalDataSource/UnfinishedTakes.h"

#include <AsyncKit/Executor.h>
#include <CaptureKit/HostClock.h>
#include <CaptureKit/OverlayWindow.h>
#include <FoundationKit/Log.h>
#include <FoundationKit/Uuid.h>

#include <QApplication>
#include <QMainWindow>

#include <cmath>
#include <exception>
#include <system_error>

namespace RecordingFeature {

using namespace CaptureKit;
namespace fs = std::filesystem;

namespace {

const QLoggingCategory& log() { return FoundationKit::logCategory("recording"); }

// Overlays such as the recording controls are told apart by type, so hideApp() can leave them up.
bool isOverlay(const QWidget* widget) { return qobject_cast<const OverlayWindow*>(widget) != nullptr; }

// The coroutine holds the machinery by shared pointer, so it stays alive across each suspension
// even if the data source goes.
AsyncKit::Task<bool> startingCamera(std::shared_ptr<CaptureMachinery> machinery, std::string id)
{
    co_await AsyncKit::onMain();
    // A camera still open would keep its reader when started again.
    if (machinery->filming) machinery->camera->cancel();
    machinery->filming = false;
    std::error_code ignored;
    // Drops the file of a start that failed or was just cancelled. A camera file that could not be
    // placed is not at risk here, because finishing() clears cameraFile before it tries to place
    // it.
    if (machinery->cameraFile) fs::remove(*machinery->cameraFile, ignored);
    const fs::path folder = machinery->cameraFolder();
    fs::create_directories(folder, ignored);
    // A random name keeps a new take from writing over a camera file still kept in this folder.
    const fs::path file = folder / ("vantrel-camera-" + FoundationKit::Uuid::random().toString() + ".mov");
    machinery->cameraFile = file;
    // Opening a camera blocks: it runs on the pool while the caller waits.
    co_await AsyncKit::onPool();
    bool started = true;
    try {
        machinery->camera->start(id, file);
    } catch (const std::exception& error) {
        // A camera that fails to start does not throw: the caller gets false and can record the
        // screen without it.
        qCWarning(log(), "The camera beside the take could not start: %s", error.what());
        started = false;
    }
    co_await AsyncKit::onMain();
    // Raised only now, back on the main thread, so startingScreen() hooks up the camera only when
    // it really started.
    machinery->filming = started;
    co_return started;
}

// Expects to be entered on the main thread, since it reads and changes the machinery before moving
// to the pool.
AsyncKit::Task<ScreenShapeDataModel> startingCameraTake(std::shared_ptr<CaptureMachinery> machinery, std::string id,
                                                        int fps, bool microphone, fs::path file)
{
    const auto [width, height] = machinery->cameraDimensions(id);
    if (machinery->filmingStandaloneCamera) machinery->cameraTake->cancel();
    machinery->filmingStandaloneCamera = false;
    co_await AsyncKit::onPool();
    std::exception_ptr error;
    try {
        machinery->cameraTake->start(id, fps, microphone, file, std::nullopt, false);
    } catch (...) {
        // The language forbids co_await in a catch block, so the error is carried out and thrown
        // again on the main thread.
        error = std::current_exception();
    }
    co_await AsyncKit::onMain();
    if (error) std::rethrow_exception(error);
    // Set after a successful start only, because stopping() chooses the recorder to stop by this
    // flag.
    machinery->filmingStandaloneCamera = true;
    // A camera has no point scale, so the size in points equals the size in pixels.
    co_return ScreenShapeDataModel{width, height, {double(width), double(height)}};
}

AsyncKit::Task<ScreenShapeDataModel> startingScreen(std::shared_ptr<CaptureMachinery> machinery, CaptureSourceKey key,
                                                    int fps, RodeDid::Sound sound, fs::path file)
{
    co_await AsyncKit::onMain();
    // A camera key has no catalog source; it takes the other recorder and needs neither the
    // first-frame hook nor the kept room.
    if (const auto* camera = std::get_if<CaptureSourceKey::Camera>(&key.value)) {
        co_return co_await startingCameraTake(machinery, camera->id, fps, sound.microphone, file);
    }
    const auto source = machinery->source(key);
    // A display or window may have gone from the catalog since it was chosen; the take then fails
    // before anything is hooked up.
    if (!source) throw Recorder::Failure(Recorder::Failure::Kind::nothingToRecord, "That source has no size to record.");
    {
        // Both pointers are read once, here, so a camera or tracker started later would miss the
        // first frame. The hook does not own them: finishPointer() and cancelCamera() clear it,
        // and it must not outlive the tracker.
        WebcamRecorder* camera = machinery->filming ? machinery->camera.get() : nullptr;
        CursorTracker* tracker = machinery->tracker.get();
        // The camera file and the screen movie begin at the same moment; the pointer's journal learns it.
        if (camera || tracker) {
            machinery->screen->onFirst = [camera, tracker](double time) {
                if (camera) camera->begin(time);
                if (tracker) tracker->noteStart(time);
            };
        } else {
            // Clears a hook left from an earlier take, whose tracker may be gone.
            machinery->screen->onFirst = nullptr;
        }
    }
    // What is written beside the movie at the end is given its room now: a movie that fills the disk stops
    // short of it. The camera file and the pointer's journal grow while recording, and so does the room.
    machinery->room = std::make_unique<KeptRoom>(file.parent_path() / UnfinishedTakes::roomName,
                                                 [held = machinery.get(), journal = file.parent_path() / UnfinishedTakes::journalName] {
        // The machinery holds the room, so it outlives this.
        const CaptureMachinery* machinery = held;
        std::error_code ignored;
        std::uintmax_t needed = 0;
        if (machinery->filming && machinery->cameraFile) {
            // On failure file_size returns the largest possible number, so the size counts only
            // when the error code is clear; a file not there yet adds nothing.
            const auto size = fs::file_size(*machinery->cameraFile, ignored);
            if (!ignored) needed += size;
        }
        // The pointer track is written out of the same moves the journal holds, in about as many bytes.
        const auto moves = fs::file_size(journal, ignored);
        // With a camera file of 40 MB and a journal of 1 MB the room asked for is 42 MB.
        if (!ignored) needed += 2 * moves;
        return needed;
    });
    const SourceCatalog::Capture capture = machinery->catalog->capture(*source);
    // The camera's codec depends on what is encoded beside it.
    const auto points = capture.crop ? capture.crop->size : capture.filter.contentRect().size;
    const auto pixels = Recorder::pixelSize(points, capture.filter.pointPixelScale());
    // For 1920 by 1080 at 60 fps this is 124,416,000 pixels a second. The first factor is widened
    // so the product cannot overflow an int, a rate below 1 counts as 1, and an unknown size gives
    // 0. It is set before the screen recorder starts.
    machinery->camera->setPixelRateBeside(pixels ? std::int64_t(pixels->first) * pixels->second * std::max(1, fps) : 0);
    // Starting and stopping a recorder block: they run on the pool while the caller waits.
    co_await AsyncKit::onPool();
    std::exception_ptr error;
    Recorder::Shape shape;
    try {
        shape = machinery->screen->start(capture.filter, capture.crop, fps, sound, file);
    } catch (...) {
        error = std::current_exception();
    }
    co_await AsyncKit::onMain();
    // The room and the hook are still in place when the start fails; cancelCamera() is what clears
    // them both.
    if (error) std::rethrow_exception(error);
    co_return ScreenShapeDataModel{shape.pixelWidth, shape.pixelHeight, shape.pointSize};
}

AsyncKit::Task<ScreenRecordingDataModel> stopping(std::shared_ptr<CaptureMachinery> machinery)
{
    co_await AsyncKit::onMain();
    if (machinery->filmingStandaloneCamera) {
        // Lowered before the wait, so a cancelCamera() that comes meanwhile does not cancel a take
        // already being stopped.
        machinery->filmingStandaloneCamera = false;
        std::exception_ptr error;
        std::optional<CameraTakeRecorder::Summary> summary;
        try {
            summary = co_await machinery->cameraTake->stop();
        } catch (...) {
            error = std::current_exception();
        }
        // The wait may resume on another thread, so the coroutine returns to the main one before
        // it goes on.
        co_await AsyncKit::onMain();
        if (error) std::rethrow_exception(error);
        co_return ScreenRecordingDataModel{summary->start, summary->duration, summary->sound, summary->pixelWidth,
                                           summary->pixelHeight};
    }
    // Frames the camera takes while the screen movie is being closed would make the camera file the longer.
    if (machinery->filming) machinery->camera->endAt(CaptureKit::hostTime());
    co_await AsyncKit::onPool();
    std::exception_ptr error;
    Recorder::Summary summary;
    try {
        summary = machinery->screen->stop();
    } catch (...) {
        error = std::current_exception();
    }
    co_await AsyncKit::onMain();
    if (error) std::rethrow_exception(error);
    // The two sizes are told only for a camera-only take. The frame count includes the dropped
    // ones: 590 written and 10 dropped are passed on as 600 and 10.
    co_return ScreenRecordingDataModel{summary.start,        summary.duration, summary.sound, std::nullopt,
                                       std::nullopt,         summary.frames + summary.dropped,   summary.dropped};
}

AsyncKit::Task<CameraFileDataModel> finishing(std::shared_ptr<CaptureMachinery> machinery, double at, fs::path folder)
{
    co_await AsyncKit::onMain();
    // The camera file, the pointer track and the take's note come next: the room kept for them is theirs.
    machinery->room.reset();
    // No camera beside the take is an ordinary case and gives an empty result; the room has been
    // released by then all the same.
    if (!machinery->filming || !machinery->cameraFile) co_return CameraFileDataModel{};
    const fs::path file = *machinery->cameraFile;
    // The end is put on a grid of 1/600 second: 10.001 becomes 6001/600, about 10.0017.
    const double end = std::round(at * 600) / 600;
    const WebcamRecorder::Ending ending = co_await machinery->camera->finish(end);
    co_await AsyncKit::onMain();
    // The machinery forgets the file before it is placed, so the next startingCamera() cannot
    // delete it if placing fails.
    machinery->cameraFile.reset();
    machinery->filming = false;
    std::error_code ignored;
    // Nothing usable was written, so what is left of the file goes and the take has no camera.
    if (!ending.written) {
        fs::remove(file, ignored);
        co_return CameraFileDataModel{};
    }
    if (ending.failure)
        qCCritical(log(), "The camera file did not finish (%s); it is kept as written.", ending.failure->c_str());
    if (!CaptureLocalDataSource::place(file, folder)) {
        qCCritical(log(), "The camera file could not be put into the take; it is kept at %s", file.c_str());
        // The take is told of no camera file, though a failure of the recording itself is still
        // passed on.
        co_return CameraFileDataModel{std::nullopt, ending.failure};
    }
    // The name must match the one place() gives the file in the take's folder.
    co_return CameraFileDataModel{RodeDid::Webcam{"camera.mov", 0}, ending.failure};
}

} // namespace

AsyncKit::AsyncStream<std::monostate> CaptureLocalDataSource::stopHotKeyPresses()
{
    // Unbounded, so a press made before anyone reads the stream is kept.
    auto [stream, continuation] = AsyncKit::AsyncStream<std::monostate>::makeStream(AsyncKit::BufferingPolicy::unbounded());
    // There is one action slot: a second call takes the presses over, and the earlier stream gets
    // no more.
    machinery->hotKey.action = [continuation] { continuation.yield(std::monostate{}); };
    return std::move(stream);
}

AsyncKit::AsyncStream<InterruptionDataModel> CaptureLocalDataSource::interruptions()
{
    auto [stream, continuation] =
        AsyncKit::AsyncStream<InterruptionDataModel>::makeStream(AsyncKit::BufferingPolicy::unbounded());
    // The X11 stream has no stop of its own controls: every interruption is worth telling.
    machinery->screen->onInterrupted = [continuation](std::string reason) {
        continuation.yield(InterruptionDataModel{std::move(reason), false});
    };
    machinery->screen->onWriteFailed = [continuation](std::string reason) {
        continuation.yield(InterruptionDataModel{std::move(reason), false, true});
    };
    return std::move(stream);
}

void CaptureLocalDataSource::enableStopHotKey() { machinery->hotKey.enable(); }

void CaptureLocalDataSource::disableStopHotKey() { machinery->hotKey.disable(); }

void CaptureLocalDataSource::hideApp()
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        // Windows already hidden are passed over, so showApp() does not bring up something that
        // was not on screen. This also lets a second call add nothing twice.
        if (!widget->isVisible() || isOverlay(widget)) continue;
        machinery->hiddenWindows.emplace_back(widget);
        widget->hide();
    }
}

void CaptureLocalDataSource::showApp()
{
    QWidget* main = nullptr;
    // The list is emptied as it is taken, so a second call shows nothing again. A window deleted
    // while hidden has become a null QPointer and is skipped.
    for (const QPointer<QWidget>& widget : std::exchange(machinery->hiddenWindows, {})) {
        if (!widget) continue;
        widget->show();
        // The first main window shown is the one to activate, and another widget serves only when
        // there is none: for a dialog, then main windows A and B, it is A.
        if (!main || (qobject_cast<QMainWindow*>(widget.data()) && !qobject_cast<QMainWindow*>(main))) main = widget;
    }
    // Nothing was brought back, so a main window that is already visible is activated instead.
    if (!main) {
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (widget->isVisible() && qobject_cast<QMainWindow*>(widget)) main = widget;
    }
    if (main) {
        main->raise();
        main->activateWindow();
    }
}

AsyncKit::Task<bool> CaptureLocalDataSource::startCamera(std::string id) { return startingCamera(machinery, std::move(id)); }

// Comes before startScreen(), which hands the first frame's time to the tracker it finds then.
void CaptureLocalDataSource::startPointer(CaptureSourceKey key, fs::path cursors)
{
    const auto source = machinery->source(key);
    // A camera or an unlisted source has no area to follow the pointer in, so no tracker is made
    // and finishPointer() returns none.
    if (!source) return;
    std::optional<std::uint32_t> window;
    if (const auto* each = std::get_if<CaptureSource::WindowSource>(&source->value)) window = each->window.windowID;
    auto options = machinery->trackerOptions();
    // The journal lies beside the pointer track. startingScreen() looks for it beside the movie,
    // so both paths must share one folder for the room to be measured rightly.
    options.journal = cursors.parent_path() / UnfinishedTakes::journalName;
    machinery->tracker = std::make_unique<CursorTracker>(source->area(), window, cursors, std::move(options));
    machinery->tracker->start();
}

AsyncKit::Task<ScreenShapeDataModel> CaptureLocalDataSource::startScreen(CaptureSourceKey key, int fps,
                                                                         RodeDid::Sound sound, fs::path file)
{
    return startingScreen(machinery, std::move(key), fps, sound, std::move(file));
}

AsyncKit::Task<ScreenRecordingDataModel> CaptureLocalDataSource::stopScreen() { return stopping(machinery); }

AsyncKit::Task<CameraFileDataModel> CaptureLocalDataSource::finishCamera(double at, fs::path folder)
{
    return finishing(machinery, at, std::move(folder));
}

// Gives up whichever camera recorder is running and resets the state of the take. It is harmless
// with none running, since each recorder is cancelled only if its flag is up.
void CaptureLocalDataSource::cancelCamera()
{
    machinery->room.reset();
    if (machinery->filming) machinery->camera->cancel();
    if (machinery->filmingStandaloneCamera) machinery->cameraTake->cancel();
    machinery->filming = false;
    machinery->filmingStandaloneCamera = false;
    // Only the path is forgotten here; this method does not itself delete the file.
    machinery->cameraFile.reset();
    machinery->screen->onFirst = nullptr;
}

std::optional<PointerDataModel> CaptureLocalDataSource::finishPointer(double start, double duration)
{
    // Released here too, as the pointer track is about to be written and finishCamera() may not
    // have run.
    machinery->room.reset();
    // Moved out first, so the machinery holds no tracker afterwards and this one lives until its
    // track is finished.
    auto tracker = std::move(machinery->tracker);
    // The first picture's hook holds the tracker; the screen recorder has stopped (or never started) by now.
    machinery->screen->onFirst = nullptr;
    if (!tracker) return std::nullopt;
    auto outcome = tracker->finish(start, duration);
    return PointerDataModel{std::move(outcome.track), outcome.ownPress};
}

std::optional<fs::path> CaptureLocalDataSource::cameraFile() const
{
    // A failed start leaves cameraFile set while filming is down; the flag keeps that path from
    // being told as a camera file.
    if (!machinery->filming) return std::nullopt;
    return machinery->cameraFile;
}

// Moves the camera file into the take. On false the source file is still where it was, so the
// caller can keep it.
bool CaptureLocalDataSource::place(const fs::path& file, const fs::path& folder)
{
    const fs::path target = folder / "camera.mov";
    std::error_code error;
    // On POSIX a rename replaces an existing target silently, so a file already there has to stop
    // the move first. Not being able to tell counts as a refusal too.
    if (fs::exists(target, error) || error) return false;
    fs::rename(file, target, error);
    if (!error) return true;
    // Another file system: copy, and let the source go only once the copy is whole.
    if (!fs::copy_file(file, target, fs::copy_options::none, error) || error) {
        // A "camera.mov" that came meanwhile is not ours to remove; a partial copy is.
        std::error_code ignored;
        if (error != std::errc::file_exists) fs::remove(target, ignored);
        return false;
    }
    // A copy of another length is not whole: it is removed and the source kept.
    if (fs::file_size(target, error) != fs::file_size(file, error)) {
        fs::remove(target, error);
        return false;
    }
    // The take has its full copy by now, so a source that cannot be removed does not turn success
    // into failure.
    fs::remove(file, error);
    return true;
}

} // namespace RecordingFeature
