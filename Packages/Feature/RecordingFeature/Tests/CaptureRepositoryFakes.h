/*
 * Answers the capture repository's calls at once from plain fields, so a test decides beforehand
 * what succeeds and reads afterwards what was asked. None of the coroutines here waits on
 * anything: they return or throw in the step that runs them. Three of the classes share one
 * journal, which gives a single order across capture, overlays and takes; the others only hold
 * values. Events go the other way through stream continuations, which exist once the repository
 * has asked for the stream, so a test yields to them only after that.
 */
#pragma once

#include <RecordingFeature/Data/Repository/CaptureRepository.h>

#include <AsyncKit/TestClock.h>
#include <TakeKeeperKit/HoldCounter.h>

#include <TestSupport.h>

#include <exception>
#include <map>
#include <memory>
#include <string>
#include <vector>

// Stand-ins of the six data sources under the capture repository. Each keeps what is shown, running and held,
// and notes its calls in one shared journal, so a test can read both the end state and the order of events.
namespace RepositoryFakes {

using namespace RecordingFeature;

using Journal = std::shared_ptr<std::vector<std::string>>;

// Plays the screen, camera, pointer and hot key. The flags follow the calls (on at start, off at
// finish or cancel), so a flag still set after a take shows a recorder left running.
class Capture : public CaptureLocalDataSourcing {
public:
    explicit Capture(Journal journal) : journal(std::move(journal)) {}

    AsyncKit::AsyncStream<std::monostate> stopHotKeyPresses() override
    {
        // Each call makes a new stream and replaces the kept continuation, so presses go to the
        // latest caller. The buffer is unbounded, so a press yielded before the reader is waiting
        // is kept for it.
        auto [stream, continuation] = AsyncKit::AsyncStream<std::monostate>::makeStream(AsyncKit::BufferingPolicy::unbounded());
        presses = continuation;
        // A structured binding is not moved implicitly on return, so without the move this would
        // ask for a copy of the stream.
        return std::move(stream);
    }
    AsyncKit::AsyncStream<InterruptionDataModel> interruptions() override
    {
        auto [stream, continuation] =
            AsyncKit::AsyncStream<InterruptionDataModel>::makeStream(AsyncKit::BufferingPolicy::unbounded());
        interrupted = continuation;
        return std::move(stream);
    }
    void enableStopHotKey() override
    {
        note("hot key on");
        hotKeyOn = true;
    }
    void disableStopHotKey() override
    {
        note("hot key off");
        hotKeyOn = false;
    }
    void hideApp() override
    {
        note("hide app");
        appHidden = true;
    }
    void showApp() override
    {
        note("show app");
        appHidden = false;
    }
    AsyncKit::Task<bool> startCamera(std::string id) override
    {
        note("start camera " + id);
        // A camera set not to start also leaves `filming` off, so a later finishCamera answers
        // with nothing, as for a take without a camera.
        filming = cameraStarts;
        co_return cameraStarts;
    }
    void startPointer(CaptureSourceKey, std::filesystem::path cursors) override
    {
        note("start pointer");
        pointerFolder = cursors;
        pointerRunning = true;
    }
    AsyncKit::Task<ScreenShapeDataModel> startScreen(CaptureSourceKey key, int fps, RodeDid::Sound sound,
                                                     std::filesystem::path file) override
    {
        note("start screen");
        // Throws before any field changes: after a failed start `recording` is still false and
        // `screenFile` still holds what it had.
        if (startFailure) std::rethrow_exception(startFailure);
        recordedSound = sound;
        recordedFps = fps;
        screenFile = file;
        recording = true;
        // Remembered for stopScreen, which gets no key and must still report a camera's picture
        // size.
        cameraTake = key.isCamera();
        // A camera has the same size in both places, while a display's first size is twice its
        // second, 3840 by 2160 over 1920 by 1080. A test can therefore tell which of the two ended
        // up in which field of the take.
        co_return key.isCamera() ? ScreenShapeDataModel{1280, 720, {1280, 720}} : ScreenShapeDataModel{3840, 2160, {1920, 1080}};
    }
    AsyncKit::Task<ScreenRecordingDataModel> stopScreen() override
    {
        note("stop screen");
        // Cleared before the failure is thrown: a recorder that fails while stopping has stopped
        // all the same.
        recording = false;
        if (stopFailure) std::rethrow_exception(stopFailure);
        // A copy takes the camera's size, so `recorded` stays as the test set it.
        auto stopped = recorded;
        if (cameraTake) {
            stopped.pixelWidth = 1280;
            stopped.pixelHeight = 720;
        }
        co_return stopped;
    }
    AsyncKit::Task<CameraFileDataModel> finishCamera(double at, std::filesystem::path folder) override
    {
        note("finish camera");
        // Without a running camera the fields below stay unset, so `cameraFinishedAt` having a
        // value proves that a running one was finished.
        if (!filming) co_return CameraFileDataModel{};
        filming = false;
        cameraFinishedAt = at;
        cameraFinishedInto = folder;
        // The failure text goes along with or without a file, which gives a test the two cases
        // apart: a failed file that was kept, and one that was not.
        if (!cameraFileWritten) co_return CameraFileDataModel{std::nullopt, cameraFailure};
        co_return CameraFileDataModel{RodeDid::Webcam{"camera.mov", 0}, cameraFailure};
    }
    void cancelCamera() override
    {
        note("cancel camera");
        filming = false;
    }
    std::optional<PointerDataModel> finishPointer(double start, double duration) override
    {
        note("finish pointer");
        // A camera take never starts the pointer, and gets no track here instead of an empty one.
        if (!pointerRunning) return std::nullopt;
        pointerRunning = false;
        pointerSpan = {start, duration};
        RodeDid::CursorTrack track;
        // Two samples at the middle of the picture, one at each end of the span: a duration of 6
        // gives the times 0 and 6, counted from the start of the movie and not from `start`.
        track.t = {0, duration};
        track.x = {0.5, 0.5};
        track.y = {0.5, 0.5};
        return PointerDataModel{track, ownPress};
    }

    void note(std::string line) { journal->push_back(std::move(line)); }

    Journal journal;
    AsyncKit::AsyncStream<std::monostate>::Continuation presses;
    AsyncKit::AsyncStream<InterruptionDataModel>::Continuation interrupted;
    bool hotKeyOn = false;
    bool appHidden = false;
    bool cameraStarts = true;
    bool cameraFileWritten = true;
    // The camera's writer failed with this text (its file kept as written when `cameraFileWritten`).
    std::optional<std::string> cameraFailure;
    bool filming = false;
    bool pointerRunning = false;
    bool recording = false;
    bool cameraTake = false;
    // Handed back with the pointer track; a test sets it to 5.0 to see whether a stop from the bar
    // trims the take there.
    std::optional<double> ownPress;
    // When set, startScreen or stopScreen throws it after noting its call, so the journal shows
    // the attempt too.
    std::exception_ptr startFailure;
    std::exception_ptr stopFailure;
    // Starts at 100 and lasts 6, so a camera finished with this movie is finished at 106. A start
    // other than 0 shows up a mix of clock times and times within the movie.
    ScreenRecordingDataModel recorded{100, 6, {true, false}, std::nullopt, std::nullopt};
    RodeDid::Sound recordedSound;
    int recordedFps = 0;
    std::filesystem::path screenFile;
    std::filesystem::path pointerFolder;
    std::optional<double> cameraFinishedAt;
    std::filesystem::path cameraFinishedInto;
    std::optional<std::pair<double, double>> pointerSpan;
};

// Plays the outline, countdown, panel and bubble as plain values, where an empty string or no
// value means hidden. Showing is noted in the journal, hiding is not, so an ending is checked by
// these fields.
class Overlays : public CaptureOverlaysLocalDataSourcing {
public:
    explicit Overlays(Journal journal) : journal(std::move(journal)) {}

    AsyncKit::AsyncStream<bool> barPresses() override
    {
        auto [stream, continuation] = AsyncKit::AsyncStream<bool>::makeStream(AsyncKit::BufferingPolicy::unbounded());
        presses = continuation;
        return std::move(stream);
    }
    void showOutline(CaptureSourceKey key) override
    {
        note("show outline");
        // The call is noted for a camera too, but nothing is outlined, since a camera has no place
        // on the screen.
        if (!key.isCamera()) outline = "shown";
    }
    void lightOutline() override
    {
        note("light outline");
        outline = "lit";
    }
    void hideOutline() override { outline.clear(); }
    void showCountdown(int seconds, CaptureSourceKey) override
    {
        note("countdown " + std::to_string(seconds));
        panel = "countdown";
    }
    void showPanel(CaptureStanding standing, std::optional<CaptureSourceKey>) override
    {
        // Turns the standing into a word by its type, so the journal gets lines such as "panel
        // starting" that a test can look up; a countdown or idle standing would read "other".
        panel = std::visit([](const auto& state) -> std::string {
            using Case = std::decay_t<decltype(state)>;
            if constexpr (std::is_same_v<Case, CaptureStanding::Recording>) return "recording";
            else if constexpr (std::is_same_v<Case, CaptureStanding::Starting>) return "starting";
            else if constexpr (std::is_same_v<Case, CaptureStanding::Finishing>) return "finishing";
            else return "other";
        }, standing.value);
        note("panel " + panel);
    }
    void hidePanel() override { panel.clear(); }
    void showBubble(RodeDid::WebcamLook look, CaptureSourceKey) override
    {
        note("show bubble");
        bubble = look;
    }
    std::optional<RodeDid::WebcamLook> placedLook() override
    {
        // A hidden bubble has no place even when `moved` is set, so the look must be asked for
        // before hideBubble.
        if (!bubble) return std::nullopt;
        return moved ? moved : bubble;
    }
    void hideBubble() override { bubble.reset(); }
    AsyncKit::Task<std::optional<FoundationKit::Rect>> pickRegion(std::uint32_t, std::optional<FoundationKit::Rect>) override
    {
        note("pick region");
        co_return FoundationKit::Rect{10, 20, 300, 200};
    }

    void note(std::string line) { journal->push_back(std::move(line)); }

    Journal journal;
    AsyncKit::AsyncStream<bool>::Continuation presses;
    std::string outline;
    std::string panel;
    std::optional<RodeDid::WebcamLook> bubble;
    // Where the user dragged the bubble; none leaves it where it was shown.
    std::optional<RodeDid::WebcamLook> moved;
};

class Sources : public SourcesLocalDataSourcing {
public:
    AsyncKit::Task<void> refresh() override { co_return; }
    SourcesDataModel listing() override { return listed; }
    std::vector<CameraDataModel> cameras() override { return cameraList; }
    AsyncKit::AsyncStream<std::vector<CameraDataModel>> cameraStream() override { return {}; }

    // One display with the number 1 and one window with the number 42. Requests for other numbers
    // stand for sources that are gone.
    SourcesDataModel listed{{{1, "Studio", {0, 0, 1920, 1080}, nullptr}},
                            {{42, "Mail", "Inbox", {100, 100, 800, 600}, nullptr}},
                            true,
                            std::nullopt};
    std::vector<CameraDataModel> cameraList{{"cam", "Desk Camera", CameraDataModel::Kind::external}};
};

class Permissions : public PermissionsLocalDataSourcing {
public:
    CapturePermissionsDataModel current() override { return now; }
    AsyncKit::AsyncStream<CapturePermissionsDataModel> standings() override { return {}; }
    void request(PermissionKind) override {}
    void openSettings(PermissionKind) override {}

    // Everything is allowed at first, so a test takes away just the permission it is about.
    CapturePermissionsDataModel now{true, true, CaptureKit::Permissions::Microphone::allowed,
                                    CaptureKit::Permissions::Microphone::allowed, true};
};

// Keeps takes and pointer tracks in memory but makes and removes real folders, so a test can ask
// the disk whether a take's folder survived.
class Takes : public NewTakesLocalDataSourcing {
public:
    explicit Takes(Journal journal) : journal(std::move(journal)) {}

    Folder makeFolder() override
    {
        journal->push_back("make folder");
        // Thrown before the count goes up and before anything is made, so `folders` stays empty
        // after a failure.
        if (folderFailure) std::rethrow_exception(folderFailure);
        const std::string name = "Recording " + std::to_string(++made);
        const auto url = library / name;
        // Makes the take's own folder on the way to its "cursors" subfolder.
        std::filesystem::create_directories(url / "cursors");
        folders.push_back(url);
        return {url, name};
    }
    // The holds share one counter, so a count back at 0 shows that the repository let go of what
    // it took.
    std::shared_ptr<TakeKeeperKit::TakeKeeperHold> hold() override { return std::make_shared<TakeKeeperKit::TakeKeeperHold>(holds); }
    void writePointer(RodeDid::CursorTrack track, std::filesystem::path to) override { pointers.emplace_back(std::move(track), to); }
    void add(RodeDid::Take take) override
    {
        journal->push_back("add " + take.id.toString());
        added.push_back(std::move(take));
    }
    void removeFolder(std::filesystem::path folder) override
    {
        journal->push_back("remove folder");
        // Only the disk changes: the path stays in `folders`, so a test can still check that the
        // folder is gone.
        std::filesystem::remove_all(folder);
    }
    std::optional<double> videoLength(std::filesystem::path) override { return length; }

    Journal journal;
    std::filesystem::path library = TestSupport::makeTempFolder("library");
    std::shared_ptr<TakeKeeperKit::HoldCounter> holds = std::make_shared<TakeKeeperKit::HoldCounter>();
    std::exception_ptr folderFailure;
    int made = 0;
    std::vector<std::filesystem::path> folders;
    std::vector<std::pair<RodeDid::CursorTrack, std::filesystem::path>> pointers;
    std::vector<RodeDid::Take> added;
    // Answered for whichever file is asked about. No value stands for a movie that cannot be read.
    std::optional<double> length;
};

class Looks : public RememberedLooksLocalDataSourcing {
public:
    RememberedLooksDataModel looks() override { return kept; }
    void rememberWebcamLook(RodeDid::WebcamLook look) override { kept.webcamLook = look; }

    RememberedLooksDataModel kept;
};

} // namespace RepositoryFakes
