// Recording a camera clip in the editor with the synthetic camera, the camera slot, and the camera list.
#include "MediaCommands.h"
#include "StandInMedia.h"
#include "UseCaseTestSupport.h"

#include <EditorFeature/Data/LocalDataSource/CameraCaptureLocalDataSource.h>
#include <EditorFeature/Data/LocalDataSource/CameraDevicesLocalDataSource.h>
#include <EditorFeature/Domain/UseCase/SceneCameraCaptureUseCases.h>
#include <EditorFeature/Slots/CameraPreviewSlot.h>

#include <EditorFeature/Domain/UseCase/AttachRecordedAngleUseCase.h>
#include <EditorFeature/Domain/UseCase/AttachRecordedWebcamUseCase.h>
#include <EditorFeature/Domain/UseCase/AwaitPlaybackStartUseCase.h>
#include <EditorFeature/Domain/UseCase/GetPlayheadUseCase.h>
#include <EditorFeature/Domain/UseCase/PausePlayerUseCase.h>
#include <EditorFeature/Domain/UseCase/PlayPlayerUseCase.h>
#include <EditorFeature/Domain/UseCase/SeekUseCase.h>
#include <EditorFeature/Domain/UseCase/TellNoticeUseCase.h>
#include <EditorFeature/EditorStrings.h>
#include <EditorFeature/UI/CameraCapture/CameraCaptureReducer.h>

#include <AsyncKit/CancellationError.h>
#include <CaptureKit/CameraHub.h>
#include <CaptureKit/HostClock.h>
#include <CaptureKit/MovieOutput.h>
#include <CaptureKit/SyntheticCamera.h>
#include <FoundationKit/AtomicFile.h>
#include <FoundationKit/TemporaryFolder.h>
#include <MediaKit/VideoReader.h>
#include <StoreKit/TestStore.h>

#include <QProcess>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <future>
#include <map>
#include <mutex>
#include <optional>
#include <regex>
#include <thread>
#include <vector>

using namespace EditorFeature;
using namespace EditsFixture;
using CaptureKit::CameraTakeRecorder;

namespace {

// A limit in milliseconds for waits that normally end much sooner. It is generous so that a slow
// machine does not fail a test, and its full length is spent only when the awaited thing does not
// happen.
constexpr int longWait = 20000;
// Compared word for word with the recorder's failure. The tests expect the same words from a stop
// with no capture running: a second stop, a stop after a cancel and a stop after a failed start.
const char* const noFrames = "The camera did not send a single frame.";

// The synthetic camera, whose device questions wait while the test holds them: a capture can be caught while
// its camera opens.
class HeldCamera final : public CaptureKit::CameraSource {
public:
    // The wrapped camera has a single offer, so whichever mode is picked the pictures are 320 by
    // 240, and the tests can name that size outright.
    HeldCamera() : camera_(std::make_shared<CaptureKit::SyntheticCamera>(options())) {}

    // Read once in each offers() call. Set it before the capture starts, or the camera may answer
    // before the test can step in. Setting it back to false does not free a call that already
    // waits; open() does that.
    std::atomic<bool> held = false;
    // Raised before the wait in offers(), so a test that sees it true knows the start has got as
    // far as the camera's questions and, if held, stays there.
    std::atomic<bool> asked = false;
    // Frames after this many are not delivered, so a clip's length does not hang on when its stop lands.
    std::atomic<int> frameLimit = -1;
    // Whether every frame up to the limit has been given since the last start.
    std::atomic<bool> spent = false;
    // Frames given since the last start, and the capture time of the last one.
    std::atomic<int> given = 0;
    // Written before `given` is raised. A reader that sees `given` reach 10 therefore finds here
    // the time of the tenth frame or of a later one, not of the ninth.
    std::atomic<double> lastGiven = 0;

    // The capture times of the frames given since the last start.
    std::vector<double> givenTimes()
    {
        // The frame callback appends under the same lock, so the copy is made while the vector
        // cannot grow. The caller gets a snapshot that later frames do not touch.
        std::lock_guard lock(timesMutex_);
        return times_;
    }

    // A promise can be fulfilled once, and a second call would throw std::future_error. Each
    // HeldCamera can thus be opened a single time, after which held calls no longer wait. A test
    // with several cases needs a new camera for each.
    void open() { gate_.set_value(); }
    CaptureKit::SyntheticCamera& synthetic() { return *camera_; }

    std::string id() const override { return camera_->id(); }
    std::string name() const override { return camera_->name(); }
    CaptureKit::CameraPort port() const override { return camera_->port(); }
    std::vector<CaptureKit::CameraOffer> offers() override
    {
        asked = true;
        if (held) opened_.wait();
        return camera_->offers();
    }
    void start(const CaptureKit::CameraMode& mode, Deliver deliver, Ended ended) override
    {
        // One count for each start, held by pointer so that copies of the callback share it. A
        // late frame from an earlier run then raises that run's count and does not use up the
        // limit of the new one.
        auto delivered = std::make_shared<std::atomic<int>>(0);
        // The marks of the last run are cleared before the camera starts. Done after it, the
        // clearing could wipe out the first frames of the new run.
        spent = false;
        given = 0;
        {
            std::lock_guard lock(timesMutex_);
            times_.clear();
        }
        camera_->start(
            mode,
            [this, delivered, deliver = std::move(deliver)](const CaptureKit::CameraFrame& frame) {
                // With a limit of 2, the frames that find the count at 0 and 1 pass; the third
                // finds 2, is held back and sets `spent`. So `spent` turns true at the first frame
                // beyond the limit, not at the last one given. A negative limit skips the counting
                // altogether.
                if (frameLimit >= 0 && (*delivered)++ >= frameLimit) {
                    spent = true;
                    return;
                }
                lastGiven = frame.time;
                ++given;
                {
                    // The time is noted before the frame is handed on, so a picture that reaches a
                    // clip is already among givenTimes(). The lock ends with this block, and the
                    // receiver's code does not run while it is held.
                    std::lock_guard lock(timesMutex_);
                    times_.push_back(frame.time);
                }
                deliver(frame);
            },
            std::move(ended));
    }
    void stop() override { camera_->stop(); }

private:
    // Static because the constructor calls it while the object's members are still being made, so
    // it must not depend on them.
    static CaptureKit::SyntheticCamera::Options options()
    {
        CaptureKit::SyntheticCamera::Options options;
        options.offers = {{CaptureKit::CameraPixelFormat::yuyv, 320, 240, {{1, 30}}}};
        return options;
    }

    std::shared_ptr<CaptureKit::SyntheticCamera> camera_;
    std::mutex timesMutex_;
    std::vector<double> times_;
    std::promise<void> gate_;
    // Members are initialised in the order they are declared, so `gate_` must stay above this
    // line: the future is taken from it. It is a shared future because several threads may ask for
    // the offers and wait on the same gate.
    std::shared_future<void> opened_ = gate_.get_future().share();
};

// Reads the folder itself instead of the slot's list, so a file that was left behind without being
// listed is found too. The prefix covers both the "vantrel-edcam-" movies and the "vantrel-edmic-"
// voices. The names are sorted because a directory is walked in no fixed order.
std::vector<std::string> captureFiles()
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(FoundationKit::temporaryFolder())) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("vantrel-ed", 0) == 0) names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
}

// For files that a cancelled recorder removes in its own time. Where the deletion must be done by
// the time a call returns, the tests check fs::exists at once, without this wait.
bool gone(const fs::path& file)
{
    return TestSupport::waitUntil([&] { return !fs::exists(file); }, longWait);
}

// Turns the recorder's failure into its text, so that a wrong message and a missing failure both
// show up in one comparison. Exceptions of other types, such as a cancellation, are not caught
// here and reach the test.
std::string failureOf(const std::function<void()>& call)
{
    try {
        call();
    } catch (const CameraTakeRecorder::Failure& failure) {
        return failure.what();
    }
    return "no failure";
}

} // namespace

// A scene's camera slot and capture source over a camera hub of the test's own.
class CameraCaptureTest : public EditsTest {
protected:
    std::shared_ptr<HeldCamera> camera = std::make_shared<HeldCamera>();
    // The lambda holds its own copy of the pointer, so a test that puts another camera into
    // `camera` does not change what this hub lists. It also needs `camera` to be declared first.
    // Capture sources get the address of this hub, and being declared after it they are destroyed
    // before it.
    CaptureKit::CameraHub hub{[camera = camera] { return std::vector<std::shared_ptr<CaptureKit::CameraSource>>{camera}; }};
    std::shared_ptr<CameraPreviewSlot> slot = std::make_shared<CameraPreviewSlot>();
    std::unique_ptr<CameraCaptureLocalDataSource> capture;
    // Signals counted since the last reset. A test that cares about one step sets both to 0 just
    // before it.
    int stageSignals = 0;
    int cardSignals = 0;

    void SetUp() override
    {
        EditsTest::SetUp();
        capture = std::make_unique<CameraCaptureLocalDataSource>(slot, environment(false));
        // Tied to the slot that exists now. A test that replaces `slot` gets no counts from the
        // new one unless it connects again.
        QObject::connect(slot.get(), &CameraPreviewSlot::stageFeedChanged, [this] { ++stageSignals; });
        QObject::connect(slot.get(), &CameraPreviewSlot::inspectorFeedChanged, [this] { ++cardSignals; });
    }

    void TearDown() override
    {
        // Ends a capture the test may have left running, which must come before the wait below:
        // otherwise the camera would keep its reader.
        slot->finish();
        // The camera closes some time after the capture ends, hence a wait. EXPECT is used because
        // ASSERT would return here and skip the base class's clean-up.
        EXPECT_TRUE(TestSupport::waitUntil([&] { return hub.readerCount(camera->id()) == 0; }, longWait))
            << "the camera is closed";
        EditsTest::TearDown();
    }

    // Points at the fixture's hub and fixes the answer to whether the microphone may be used. The
    // other fields keep their defaults, which a test can replace before it builds a source, as the
    // failing writer's test does.
    CameraTakeRecorder::Environment environment(bool microphone)
    {
        CameraTakeRecorder::Environment environment;
        environment.hub = &hub;
        environment.microphoneAllowed = [microphone] { return microphone; };
        return environment;
    }

    // Started and written from the next picture on.
    void start(bool microphone = false, const std::string& id = "synthetic-camera")
    {
        // Opening the camera and starting to write are two steps. If the first fails, its
        // exception leaves here and begin is not reached, which is what the failed start tests
        // rely on.
        finished(AsyncKit::spawn(AsyncKit::mainExecutor(), capture->start(id, microphone)));
        finished(AsyncKit::spawn(AsyncKit::mainExecutor(), capture->begin(std::nullopt)));
    }
    RecordedCameraClip stop(double offset = 0)
    {
        return finished(AsyncKit::spawn(AsyncKit::mainExecutor(), capture->stop(offset)));
    }
    // Until the recorder has written a few frames.
    void recordSome()
    {
        ASSERT_TRUE(slot->recorder);
        // Without this wait a stop could come before the first picture and fail for lack of
        // frames. Three are enough for a clip whose length can be checked.
        ASSERT_TRUE(TestSupport::waitUntil([&] { return slot->recorder->framesWritten() >= 3; }, longWait));
    }
    // The list of pending files is left out on purpose: after a stop the slot is idle but still
    // lists the finished clip, which stays until it is discarded or another capture starts.
    bool isIdle() const
    {
        return !slot->recorder && !slot->activeVideoURL && !slot->activeAudioURL && !slot->stageFeed() &&
               !slot->inspectorFeed();
    }
};

// Covers the two ways to end up without a voice: it was not asked for although allowed, and it was
// asked for but not allowed. Both must give the same clip, with no trace of a voice in its fields
// or on disk.
TEST_F(CameraCaptureTest, AClipWithoutTheMicrophoneHasNoVoiceFile)
{
    struct Case {
        const char* what;
        bool asked;
        bool allowed;
    };
    for (const Case c : {Case{"not asked", false, true}, Case{"asked, but there is none", true, false}}) {
        SCOPED_TRACE(c.what);
        capture = std::make_unique<CameraCaptureLocalDataSource>(slot, environment(c.allowed));
        // The slot is the same for both cases, so without the reset the second would also count
        // the signals of the first.
        stageSignals = cardSignals = 0;
        start(c.asked);
        ASSERT_TRUE(slot->activeVideoURL);
        const fs::path video = *slot->activeVideoURL;
        EXPECT_EQ(video.parent_path(), FoundationKit::temporaryFolder());
        EXPECT_TRUE(std::regex_match(video.filename().string(), std::regex("vantrel-edcam-[0-9a-f]{8}\\.mov")));
        // A path for the voice is set aside as soon as it is asked for, even when no microphone is
        // allowed. Whether a voice really exists is known only from the clip that the stop
        // returns.
        EXPECT_EQ(slot->activeAudioURL.has_value(), c.asked);
        ASSERT_TRUE(slot->stageFeed() && slot->inspectorFeed());
        EXPECT_NE(slot->stageFeed(), slot->inspectorFeed());
        // Start and begin together announce the feeds once; begin adds no second signal. The stop
        // adds one more when it takes the feed away, which makes 2 below.
        EXPECT_EQ(stageSignals, 1);
        EXPECT_EQ(cardSignals, 1);
        recordSome();
        EXPECT_TRUE(TestSupport::waitUntil([&] { return slot->stageFeed()->newestFrame() && slot->inspectorFeed()->newestFrame(); }))
            << "both feeds show the camera";

        const RecordedCameraClip clip = stop(4.5);
        EXPECT_TRUE(isIdle());
        EXPECT_EQ(stageSignals, 2);
        EXPECT_EQ(clip.videoURL, video);
        // Three pictures at 30 a second reach 2/30 s from the first to the third, about 0.067 s,
        // so a clip stopped after recordSome() is longer than 0.05 s.
        EXPECT_GT(clip.duration, 0.05);
        EXPECT_EQ(clip.pixelWidth, 320);
        EXPECT_EQ(clip.pixelHeight, 240);
        EXPECT_EQ(clip.offset, 4.5);
        EXPECT_FALSE(clip.voiceoverURL);
        EXPECT_FALSE(clip.voiceoverDuration);
        EXPECT_EQ(slot->pendingTempFiles, std::vector<fs::path>{video});
        EXPECT_EQ(captureFiles(), std::vector<std::string>{video.filename().string()}) << "no voice file";
        auto probed = probedDuration(video, "video");
        ASSERT_TRUE(probed);
        EXPECT_NEAR(*probed, clip.duration, 0.05);

        // The second stop finds nothing to stop. The finished clip is still on disk at this point,
        // and it takes discardFiles() to remove it.
        EXPECT_EQ(failureOf([&] { stop(); }), noFrames) << "a second stop";
        capture->discardFiles();
        EXPECT_TRUE(captureFiles().empty());
    }
}

TEST_F(CameraCaptureTest, AStartDuringACaptureCancelsItDeletesEarlierClipsAndRecordsUnderANewId)
{
    start();
    recordSome();
    const fs::path earlier = stop().videoURL;
    start();
    // The path and the feed are copied out now because the next start puts new ones in their
    // place.
    const fs::path first = *slot->activeVideoURL;
    const auto firstFeed = slot->stageFeed();
    // Checked at once, since a start must have deleted earlier clips by the time it is done. The
    // movie of a cancelled capture is different: its recorder removes it later, so that check
    // below waits.
    EXPECT_FALSE(fs::exists(earlier)) << "the earlier clip is deleted";
    EXPECT_TRUE(slot->pendingTempFiles.empty());
    recordSome();

    start();
    ASSERT_TRUE(slot->activeVideoURL);
    const fs::path second = *slot->activeVideoURL;
    EXPECT_NE(second, first);
    // The first 14 characters are the fixed prefix "vantrel-edcam-"; the id that differs from
    // capture to capture follows them.
    EXPECT_EQ(second.filename().string().substr(0, 14), "vantrel-edcam-");
    EXPECT_NE(slot->stageFeed(), firstFeed);
    EXPECT_TRUE(gone(first)) << "the cancelled capture's movie is removed by its recorder";
    recordSome();
    EXPECT_EQ(stop().videoURL, second);
}

// Each case first records a good clip, so that the failing start has something to delete. It shows
// that the deletion comes before the camera is opened and is not undone when opening fails.
TEST_F(CameraCaptureTest, AFailedStartLeavesNoRecorderAndNoFeed)
{
    struct Case {
        const char* what;
        std::string id;
        bool busy;
        std::string failure;
    };
    const std::vector<Case> cases = {
        {"no such camera", "unplugged-camera", false, "The camera is no longer there."},
        {"the camera is busy", "synthetic-camera", true, "The camera could not be used: it is in use"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        start();
        recordSome();
        stop();
        ASSERT_EQ(slot->pendingTempFiles.size(), 1u);
        const fs::path earlier = slot->pendingTempFiles[0];
        // Set only after the good clip is finished, as that clip needs the same camera. It is
        // lifted again right after the failed start, so the next case can record.
        camera->synthetic().setBusy(c.busy);
        stageSignals = cardSignals = 0;
        EXPECT_EQ(failureOf([&] { start(false, c.id); }), c.failure);
        camera->synthetic().setBusy(false);
        EXPECT_TRUE(isIdle());
        // Feeds are announced only once the camera has opened. A feed shown earlier would have to
        // be taken back here, and the sum would be 2 or more.
        EXPECT_EQ(stageSignals + cardSignals, 0) << "the new feeds are never shown";
        EXPECT_FALSE(fs::exists(earlier)) << "earlier clips are deleted first";
        EXPECT_TRUE(captureFiles().empty());
        EXPECT_EQ(failureOf([&] { stop(); }), noFrames);
    }
}

// Separates the two ways to get rid of things: cancel acts on the running capture alone, while
// discard deletes the finished files listed in the slot. Each is also called when it has nothing,
// or not everything, to work on.
TEST_F(CameraCaptureTest, CancelDropsTheCaptureButKeepsEarlierClipsAndDiscardDeletesThemEvenWithOneGone)
{
    capture->cancel();
    EXPECT_TRUE(isIdle()) << "nothing to cancel";

    start();
    recordSome();
    const RecordedCameraClip clip = stop();
    // A clip with a voice lists two files.
    const fs::path voice = FoundationKit::temporaryFolder() / "vantrel-edmic-0a1b2c3d.m4a";
    FoundationKit::writeFileAtomically(voice, "voice");
    slot->pendingTempFiles.push_back(voice);
    // No capture runs here, so the cancel must leave both the list and the files as they are.
    capture->cancel();
    EXPECT_EQ(slot->pendingTempFiles, (std::vector<fs::path>{clip.videoURL, voice}));
    EXPECT_TRUE(fs::exists(clip.videoURL));
    EXPECT_EQ(failureOf([&] { stop(); }), noFrames) << "a stop after a cancel";

    // The first file in the list is taken away by hand. The voice after it must still be deleted,
    // so a missing file may neither throw nor end the loop.
    fs::remove(clip.videoURL);
    capture->discardFiles();
    EXPECT_TRUE(slot->pendingTempFiles.empty());
    EXPECT_FALSE(fs::exists(voice));

    start();
    recordSome();
    const fs::path running = *slot->activeVideoURL;
    capture->cancel();
    EXPECT_TRUE(isIdle());
    EXPECT_TRUE(gone(running));
    EXPECT_TRUE(slot->pendingTempFiles.empty());
}

// Two scenes' sets, each over its own slot: one scene's calls never reach the other's capture.
TEST_F(CameraCaptureTest, EachScenesSetActsOnItsOwnSlotOnly)
{
    const auto mine = SceneCameraCaptureUseCases::live(
        std::make_shared<CameraCaptureLocalDataSource>(slot, environment(false)));
    // The second scene shares the hub and the camera with the first; only the slot differs.
    // Anything that leaked between them would have to come through state outside the slots.
    const auto otherSlot = std::make_shared<CameraPreviewSlot>();
    const auto other = SceneCameraCaptureUseCases::live(
        std::make_shared<CameraCaptureLocalDataSource>(otherSlot, environment(false)));

    UseCaseTests::run(other.cancel.execute());
    UseCaseTests::run(other.discard.execute());
    EXPECT_TRUE(otherSlot->pendingTempFiles.empty()) << "nothing to cancel or discard, and no failure";

    UseCaseTests::run(mine.start.execute("synthetic-camera", false));
    // Run between this scene's start and its begin, on a scene that has started nothing: it has to
    // pass without a failure.
    UseCaseTests::run(other.begin.execute(std::nullopt));
    UseCaseTests::run(mine.begin.execute(std::nullopt));
    recordSome();
    UseCaseTests::run(other.cancel.execute());
    UseCaseTests::run(other.discard.execute());
    // The other scene is told to stop while this one is recording. It must answer that it has no
    // frames instead of returning this scene's clip.
    EXPECT_EQ(failureOf([&] { UseCaseTests::run(other.stop.execute(1)); }), noFrames);
    ASSERT_TRUE(slot->recorder) << "the other scene's calls leave this capture running";
    const fs::path recording = *slot->activeVideoURL;

    const RecordedCameraClip clip = UseCaseTests::run(mine.stop.execute(2.75));
    EXPECT_EQ(clip.offset, 2.75);
    EXPECT_EQ(clip.videoURL, recording);
    EXPECT_EQ(slot->pendingTempFiles, std::vector<fs::path>{recording});

    UseCaseTests::run(mine.start.execute("synthetic-camera", false));
    UseCaseTests::run(mine.begin.execute(std::nullopt));
    recordSome();
    UseCaseTests::run(mine.cancel.execute());
    EXPECT_TRUE(isIdle());
    EXPECT_EQ(failureOf([&] { UseCaseTests::run(mine.stop.execute(0)); }), noFrames) << "a stop after a cancel";
    UseCaseTests::run(mine.discard.execute());
    EXPECT_TRUE(slot->pendingTempFiles.empty());
    EXPECT_TRUE(gone(recording));
}

// A start can be overtaken while it waits for the camera. Each case holds the start inside the
// camera's questions, does something that ends the capture, and then lets the camera answer. The
// start must notice that it is no longer wanted and throw a cancellation, leaving no reader and no
// file.
TEST_F(CameraCaptureTest, AStartOvertakenWhileItsCameraOpensGivesUp)
{
    struct Case {
        const char* what;
        std::function<void()> overtake;
    };
    const std::vector<Case> cases = {
        {"a cancel", [this] { capture->cancel(); }},
        {"a stop", [this] { EXPECT_EQ(failureOf([this] { stop(); }), noFrames); }},
        {"the editor closing", [this] { slot->finish(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case gets its own camera, slot and hub: the camera's gate opens only once, and a
        // slot that was finished takes no new capture.
        camera = std::make_shared<HeldCamera>();
        camera->held = true;
        slot = std::make_shared<CameraPreviewSlot>();
        CaptureKit::CameraHub held([camera = camera] { return std::vector<std::shared_ptr<CaptureKit::CameraSource>>{camera}; });
        CameraTakeRecorder::Environment environment;
        environment.hub = &held;
        environment.microphoneAllowed = [] { return false; };
        capture = std::make_unique<CameraCaptureLocalDataSource>(slot, environment);
        // Spawned but not yet waited for. Asking for the result before open() would wait on a gate
        // that only this test opens.
        const auto starting = AsyncKit::spawn(AsyncKit::mainExecutor(), capture->start("synthetic-camera", false));
        // Without this the overtaking call could come before the start has reached the camera, and
        // the case would test a different order of events.
        ASSERT_TRUE(TestSupport::waitUntil([&] { return camera->asked.load(); }));
        c.overtake();
        camera->open();
        EXPECT_THROW(finished(starting), AsyncKit::CancellationError);
        EXPECT_TRUE(isIdle()) << "nothing goes on recording";
        // The start opened the camera after it was overtaken, so its reader has to be given up
        // again. Waiting here also means the case's hub has no readers left when it goes out of
        // scope.
        EXPECT_TRUE(TestSupport::waitUntil([&] { return held.readerCount("synthetic-camera") == 0; }, longWait));
        EXPECT_TRUE(TestSupport::waitUntil([] { return captureFiles().empty(); }, longWait));
    }
    EXPECT_THROW(start(), AsyncKit::CancellationError) << "the editor has closed";
    EXPECT_TRUE(isIdle());
    camera = std::make_shared<HeldCamera>();
}

TEST_F(CameraCaptureTest, TheSlotBlanksItsFeedsDeletesItsFilesAndFinishesACapture)
{
    slot->clearFeeds();
    EXPECT_EQ(stageSignals + cardSignals, 0) << "an idle slot changes nothing";

    const fs::path kept = FoundationKit::temporaryFolder() / "vantrel-edcam-00000001.mov";
    FoundationKit::writeFileAtomically(kept, "clip");
    // The missing file stands first, so the second is deleted only if the slot goes on past the
    // one it cannot find.
    slot->pendingTempFiles = {FoundationKit::temporaryFolder() / "vantrel-edcam-gone.mov", kept};
    slot->removeTemporaryFiles();
    EXPECT_TRUE(slot->pendingTempFiles.empty());
    EXPECT_FALSE(fs::exists(kept)) << "a file already gone is passed over";

    start();
    recordSome();
    const fs::path running = *slot->activeVideoURL;
    // Listed after the start, because a start deletes whatever the list holds and would have taken
    // this file along.
    slot->pendingTempFiles.push_back(kept);
    FoundationKit::writeFileAtomically(kept, "clip");
    stageSignals = cardSignals = 0;
    slot->finish();
    EXPECT_TRUE(isIdle());
    // A finish blanks both feeds with one signal each, the same as a stop, although the capture is
    // dropped and yields no clip.
    EXPECT_EQ(stageSignals, 1);
    EXPECT_EQ(cardSignals, 1);
    EXPECT_FALSE(fs::exists(kept));
    EXPECT_TRUE(gone(running)) << "what the capture wrote is the recorder's to drop";
    EXPECT_TRUE(slot->pendingTempFiles.empty());
}

namespace {

// A writer that fails after its first frames and keeps what it wrote, as a movie in fragments does.
class FailingMovie final : public CaptureKit::MovieOutput {
public:
    // The file is written straight away so that there is something on disk to keep or to delete;
    // the appended frames add nothing to it.
    explicit FailingMovie(fs::path file) : file_(std::move(file)) { FoundationKit::writeFileAtomically(file_, "fragments"); }
    void startSession(double) override {}
    bool isReadyForVideo() const override { return true; }
    bool appendVideo(const MediaKit::Frame&, double) override
    {
        // The first two frames pass, and the third makes the count 3 and sets the failure. The
        // call still returns true, so the error can be learned only by asking failure().
        if (++frames_ > 2) failure_ = "The disk is full.";
        return true;
    }
    bool appendSound(int, const float*, int, double) override { return true; }
    void endSession(double) override {}
    void finish() override {}
    void cancel() override
    {
        // The overload with an error code does not throw when the file is already gone.
        std::error_code ignored;
        fs::remove(file_, ignored);
    }
    // Says that the file stays although the writing failed. Someone else must then delete it,
    // which is why the test expects it in the slot's list.
    bool keepAsWritten() override { return true; }
    std::optional<std::string> failure() const override { return failure_; }

private:
    fs::path file_;
    int frames_ = 0;
    std::optional<std::string> failure_;
};

} // namespace

TEST_F(CameraCaptureTest, AMovieKeptByAFailingWriterIsListedToBeDeletedWithTheOthers)
{
    CameraTakeRecorder::Environment failing = environment(false);
    // Puts the failing writer in place of the real one. The file path is the one the recorder
    // chose, so it can be compared with the slot's.
    failing.makeOutput = [](const fs::path& file, const MediaKit::MediaWriter::Settings&) {
        return std::make_unique<FailingMovie>(file);
    };
    capture = std::make_unique<CameraCaptureLocalDataSource>(slot, failing);
    start();
    recordSome();
    const fs::path video = *slot->activeVideoURL;
    EXPECT_EQ(failureOf([&] { stop(); }), "The disk is full.");
    EXPECT_TRUE(isIdle());
    // The stop failed and gave no clip, yet the movie is still on disk. If the slot did not list
    // it, discardFiles() would not know of it and it would stay behind.
    EXPECT_EQ(slot->pendingTempFiles, std::vector<fs::path>{video});
    capture->discardFiles();
    EXPECT_TRUE(captureFiles().empty());
}

namespace {

// The system's cameras: a front camera while plugged in and the synthetic camera while it is, with the change
// signal played by the test.
class Plugging {
public:
    CaptureKit::SyntheticCamera synthetic;
    std::atomic<bool> frontPlugged = false;

    CaptureKit::CameraMonitor::Lister lister()
    {
        // The cameras are looked up anew at each call, so a plugging change shows in the next
        // listing. The front camera goes first, which fixes the order in the expected lists. The
        // lambda points at this object, which has to outlive the stream.
        return [this] {
            CaptureKit::CameraMonitor::Devices devices;
            if (frontPlugged) devices.push_back({"front", "Front Camera", CaptureKit::WebcamRecorder::Device::Kind::builtIn});
            if (!synthetic.unplugged()) devices.push_back(CaptureKit::WebcamRecorder::device(synthetic));
            return devices;
        };
    }
    CaptureKit::CameraMonitor::Signal signal()
    {
        // Keeps one listener: a second subscription would replace the first. The function it
        // returns ends the subscription by clearing the listener, after which changed() does
        // nothing.
        return [this](std::function<void()> changed) -> std::function<void()> {
            std::lock_guard lock(mutex_);
            changed_ = std::move(changed);
            return [this] {
                std::lock_guard lock(mutex_);
                changed_ = nullptr;
            };
        };
    }
    void changed()
    {
        std::function<void()> tell;
        {
            std::lock_guard lock(mutex_);
            // Copied under the lock but called outside it. The listener may end its subscription
            // from within the call, which takes the same mutex, and a std::mutex must not be
            // locked twice by one thread.
            tell = changed_;
        }
        if (tell) tell();
    }

private:
    std::mutex mutex_;
    std::function<void()> changed_;
};

} // namespace

TEST(CameraDevices, ListsFollowPluggingWithoutRepeats)
{
    Plugging plugging;
    plugging.synthetic.setUnplugged(true);
    CameraDevicesLocalDataSource devices(
        [&] { return CaptureKit::CameraMonitor::deviceStream(plugging.lister(), plugging.signal()); });
    auto seen = std::make_shared<std::vector<std::vector<EditorCameraDevice>>>();
    const auto reader = readInto(devices.deviceStream(), seen);
    // Compares the whole history, not just the latest list. It waits until enough lists have come,
    // then allows another 100 ms in which no further one may arrive; without that pause a repeat
    // that came a little late would go unseen.
    auto expect = [&](std::vector<std::vector<EditorCameraDevice>> lists) {
        EXPECT_TRUE(TestSupport::waitUntil([&] { return seen->size() >= lists.size(); }));
        EXPECT_FALSE(TestSupport::waitUntil([&] { return seen->size() > lists.size(); }, 100)) << "nothing more";
        EXPECT_EQ(*seen, lists);
    };
    const EditorCameraDevice synthetic{"synthetic-camera", "Synthetic camera", EditorCameraDevice::Kind::external};
    const EditorCameraDevice front{"front", "Front Camera", EditorCameraDevice::Kind::builtIn};

    // One list has been seen and it is empty: having no cameras is reported too, not passed over
    // in silence.
    expect({{}});
    plugging.frontPlugged = true;
    // Both cameras appear before the change is signalled once, so a single new list holds the two
    // of them.
    plugging.synthetic.setUnplugged(false);
    plugging.changed();
    expect({{}, {front, synthetic}});
    // A signal with nothing changed behind it. The list would be the same as the last, so none is
    // sent on.
    plugging.changed();
    expect({{}, {front, synthetic}});
    plugging.synthetic.setUnplugged(true);
    plugging.changed();
    expect({{}, {front, synthetic}, {front}});
    stop(reader);

    using Device = CaptureKit::WebcamRecorder::Device;
    // The cameras above are either built in or external, so the third kind is checked on the
    // mapping alone.
    EXPECT_EQ(CameraDevicesLocalDataSource::map(Device{"phone", "Phone", Device::Kind::continuity}).kind,
              EditorCameraDevice::Kind::continuity);
}

// Under the test sound server: the stand-in microphone as the clip's voice, attached to a real take folder.
class Sound_CameraCapture : public CameraCaptureTest {};

TEST_F(Sound_CameraCapture, ATwoSecondClipWithItsVoiceIsAttachedAndItsFilesDiscarded)
{
    capture = std::make_unique<CameraCaptureLocalDataSource>(slot, environment(true));
    start(true);
    ASSERT_TRUE(slot->activeAudioURL);
    QDeadlineTimer two(2000);
    // The deadline itself is the condition, so this waits about two seconds; 3000 is only the
    // outer limit and must stay above 2000.
    TestSupport::waitUntil([&] { return two.hasExpired(); }, 3000);
    const RecordedCameraClip clip = stop(1.5);
    ASSERT_TRUE(clip.voiceoverURL) << "the microphone was heard";
    EXPECT_EQ(clip.voiceoverDuration, clip.duration);
    EXPECT_EQ(slot->pendingTempFiles, (std::vector<fs::path>{clip.videoURL, *clip.voiceoverURL}));
    // Both prefixes are 14 characters long. A movie named "vantrel-edcam-0a1b2c3d.mov" gives
    // "0a1b2c3d", so the voice's name must end in "0a1b2c3d.m4a" after its own prefix.
    EXPECT_EQ(clip.voiceoverURL->filename().string().substr(14), clip.videoURL.filename().string().substr(14, 8) + ".m4a")
        << "one id for both files";
    EXPECT_NEAR(clip.duration, 2, 0.5);
    const auto movie = probedDuration(clip.videoURL, "video");
    const auto voice = probedDuration(*clip.voiceoverURL, "audio");
    ASSERT_TRUE(movie && voice);
    // The tolerance is about 0.021 s, less than the 0.033 s between two pictures, so a movie that
    // is a whole picture too long or too short is caught.
    EXPECT_NEAR(*movie, clip.duration, 1024.0 / 48000);
    EXPECT_NEAR(*voice, clip.duration, 1024.0 / 48000);

    const Take take = add("host", 10);
    someVideo(take.folder, "screen.mov");
    ASSERT_TRUE(finished(AsyncKit::spawn(AsyncKit::mainExecutor(), edits->attachRecordedWebcam(clip, take.id))));
    const std::string document = FoundationKit::readFile(take.folder / "take.json");
    std::smatch named;
    // The match refers into `document`, so the text has to stay alive in a variable of its own
    // while `named` is in use.
    ASSERT_TRUE(std::regex_search(document, named, std::regex("\"camera-[0-9a-f]{8}\\.mov\""))) << document;
    const auto written = RodeDid::TakeLibrary::read(take.folder);
    ASSERT_TRUE(written);
    const auto clips = written->levels().clips;
    ASSERT_EQ(clips.size(), 1u);
    EXPECT_EQ(clips[0].name, "Camera Voice");
    // The offset given to the stop becomes the place of the voice in the take, so picture and
    // voice start together.
    EXPECT_EQ(clips[0].start, 1.5);
    EXPECT_TRUE(fs::exists(take.folder / "audio" / clips[0].file));
    EXPECT_TRUE(fs::exists(take.folder / written->webcam->file));

    capture->discardFiles();
    EXPECT_TRUE(captureFiles().empty()) << "no temporary file is left";
}

namespace {

AsyncKit::Task<> recordedNothing()
{
    co_return;
}

AsyncKit::Task<std::optional<double>> recordedShown(std::function<std::optional<double>()> at)
{
    // An empty function means that the player never shows the moment, passed on as no value. The
    // function is a parameter and so is copied into the coroutine; a capture of a lambda coroutine
    // would live only as long as the lambda.
    co_return at ? at() : std::nullopt;
}

AsyncKit::Task<PlayheadMoment> recordedPlayhead(double at)
{
    co_return PlayheadMoment{at, at};
}

// The attach, kept waiting on the store's clock until the test moves it; it notes whether the clip's file was
// still there when it woke.
AsyncKit::Task<bool> recordedLateAttach(std::shared_ptr<AsyncKit::Clock> clock, RecordedCameraClip clip,
                                        std::shared_ptr<std::vector<std::string>> seen)
{
    const bool woke = co_await clock->sleep(5);
    // The file is looked for after the sleep, not before, because the question is whether the clip
    // outlives the time its attach has to wait.
    seen->push_back(std::string(woke ? "woke" : "cancelled") + (fs::exists(clip.videoURL) ? ", file there" : ", file gone"));
    co_return true;
}

// "30/1" and the like, as ffprobe reads the video's frame rate.
// The middle of the times between the pictures' stamps, in seconds. Pictures are stamped when the camera took
// them, so a busy machine moves a few and the guessed rate with them; the middle holds the camera's pace.
std::optional<double> probedMiddleStep(const fs::path& file)
{
    QProcess process;
    process.start("ffprobe", {"-v", "error", "-select_streams", "v", "-show_entries", "packet=pts_time", "-of",
                              "csv=p=0", arg(file)});
    if (!process.waitForFinished(60000) || process.exitCode() != 0) return std::nullopt;
    std::vector<double> times;
    for (const QString& line : QString::fromUtf8(process.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts)) {
        // Lines that are not numbers are skipped instead of counting as time 0, which would add a
        // false step.
        bool read = false;
        const double t = line.trimmed().toDouble(&read);
        if (read) times.push_back(t);
    }
    // Three times give two steps, the fewest for which a middle is worth taking; an empty or very
    // short movie yields no answer.
    if (times.size() < 3) return std::nullopt;
    // Packets are listed in the order they are stored, which need not be the order of showing.
    // Unsorted, some of the steps could come out negative.
    std::sort(times.begin(), times.end());
    std::vector<double> steps;
    for (std::size_t i = 1; i < times.size(); ++i) steps.push_back(times[i] - times[i - 1]);
    // Puts just the middle step in its place, without a full sort. With an even number it is the
    // upper of the two: for 0.017, 0.033, 0.033 and 0.050 the index is 2, which gives 0.033,
    // untouched by the one late picture.
    std::nth_element(steps.begin(), steps.begin() + std::ptrdiff_t(steps.size() / 2), steps.end());
    return steps[steps.size() / 2];
}

} // namespace

// The capture's reducer over this scene's real source and slot, with the player and the attach stood in for.
class CameraCaptureStoreTest : public CameraCaptureTest {
protected:
    using Capture = CameraCaptureReducer;
    std::shared_ptr<CameraCaptureLocalDataSource> source;
    std::vector<std::string> notices;
    // When the stood-in player shows the start moment, asked once it was told to play; unset: never.
    std::function<std::optional<double>()> shownAt;

    void SetUp() override
    {
        CameraCaptureTest::SetUp();
        // A second source over the same slot as `capture`. The reducer records through this one,
        // and the base fixture's helpers and checks still see the result in the slot.
        source = std::make_shared<CameraCaptureLocalDataSource>(slot, environment(false));
    }

    static Capture::State ready(CameraCaptureTarget target)
    {
        Capture::State state;
        state.devices = {{"synthetic-camera", "Synthetic camera", "External"}};
        state.selectedCameraID = "synthetic-camera";
        state.permissions = {EditorFeatureInterface::EditorPermissionStatus::allowed,
                             EditorFeatureInterface::EditorPermissionStatus::denied};
        state.target = target;
        state.duration = 10;
        state.isObserving = true;
        // The view is made by the mapper from the same values as the state. The test store
        // compares whole states, so a view that did not match from the start would show up as a
        // difference later.
        state.view = CameraCaptureViewModelMapper{}.map({state.devices, state.selectedCameraID, target, true, true,
                                                         state.permissions, false, false, 0});
        return state;
    }
    // Everything but the attach; the player stands at `playhead`.
    void prepare(StoreKit::DependencyValues& values, double playhead)
    {
        // The capture's own use cases are the real ones. Only the player and the notices are
        // replaced, and each test that records adds the attach it needs.
        SceneCameraCaptureUseCases::live(source).inject(values);
        values.set(GetPlayheadUseCase{[playhead] { return recordedPlayhead(playhead); }});
        values.set(SeekUseCase{[](double) { return recordedNothing(); }});
        values.set(PlayPlayerUseCase{[] { return recordedNothing(); }});
        // `shownAt` is read when the reducer asks, not when the store is built, so a test may set
        // it at any point before it records.
        values.set(AwaitPlaybackStartUseCase{[this](double) { return recordedShown(shownAt); }});
        values.set(PausePlayerUseCase{[] { return recordedNothing(); }});
        values.set(TellNoticeUseCase{[this](EditNotice notice) {
            notices.push_back(EditorStrings::Notice::words(notice));
            return recordedNothing();
        }});
    }
    // Record, until the recorder has written `frames`, then Stop; `stopped` learns the host time of the tap.
    template <class Store>
    void recordFrames(Store& store, double moment, int frames, double* stopped = nullptr)
    {
        // The test store checks the state after each step, so the changes written here must be
        // exactly those the reducer makes.
        store.send(Capture::View{Capture::RecordTapped{}}, [](auto& s) {
            s.isRecording = true;
            s.view.isRecording = true;
            s.view.canStartRecording = s.view.showsLivePreview = false;
        });
        store.receive(Capture::Internal{Capture::CaptureStarted{moment}}, [&](auto& s) { s.recordingStartMoment = moment; });
        ASSERT_TRUE(slot->recorder);
        // A busy machine's live writer gives up a frame for a newer one: counted as dropped, not written. The
        // camera's stream keeps only its newest frame for a slow reader, so once the camera has given all it
        // will, the Stop comes after what the recorder holds.
        ASSERT_TRUE(TestSupport::waitUntil(
            [&] {
                // Dropped frames count as well, or a busy machine might never reach the number.
                // The second condition covers frames that the camera gave before writing began:
                // they use up the limit, so the recorder may hold fewer than `frames` even when
                // the camera is done.
                return slot->recorder->framesWritten() + slot->recorder->framesDropped() >= frames ||
                       (camera->frameLimit >= 0 && camera->spent);
            },
            longWait));
        // Taken just before the tap, so it is the earliest moment at which the clip may end.
        if (stopped) *stopped = CaptureKit::hostTime();
        store.send(Capture::View{Capture::StopTapped{}}, [](auto& s) { s.isStopping = s.view.isStopping = true; });
    }
    template <class Store>
    static void finished(Store& store)
    {
        store.receive(Capture::Internal{Capture::CaptureFinished{}}, [](auto& s) {
            s.isRecording = s.isStopping = false;
            s.view.isRecording = s.view.isStopping = false;
            s.view.canStartRecording = s.view.showsLivePreview = true;
        });
    }
};

// The pictures of a clip's movie, by the capture times the synthetic camera drew into them, and its first one's
// movie time.
struct ClipPictures {
    std::vector<double> taken;
    // Stays -1 when the movie has no pictures, so an empty clip is not mistaken for one that
    // starts at 0.
    double firstAt = -1;
};

ClipPictures clipPictures(const fs::path& movie)
{
    ClipPictures pictures;
    MediaKit::VideoReader reader(movie);
    while (auto picture = reader.next()) {
        if (pictures.taken.empty()) pictures.firstAt = picture->time;
        // A picture whose drawn time cannot be read is kept as -1 instead of being left out, so
        // the number of pictures remains right.
        pictures.taken.push_back(CaptureKit::SyntheticCamera::readTime(picture->frame).value_or(-1));
    }
    return pictures;
}

// The clip lasts from its first picture to the Stop and holds every picture the camera took from its first on
// (or says it lost some); pictures the camera took while the recording was still starting are not the clip's, and
// the Stop comes some time after the last picture.
TEST_F(CameraCaptureStoreTest, TwoSecondsRecordedFromThePlayheadReachTheRecordingAndNoTemporaryFileStays)
{
    // Counts from the camera's start and not from the first written picture, so a few of these
    // frames may go by before the clip begins.
    camera->frameLimit = 2 * CameraCaptureLocalDataSource::fps;
    const Take take = add("host", 10);
    someVideo(take.folder, "screen.mov");
    struct Case {
        const char* what;
        CameraCaptureTarget target;
    };
    // Only the overlay's length is kept, as the webcam movie measured at the end is the one from
    // that case.
    double overlayDuration = 0;
    for (const Case c : {Case{"as overlay", CameraCaptureTarget::overlay}, Case{"as video track", CameraCaptureTarget::videoTrack}}) {
        SCOPED_TRACE(c.what);
        std::vector<RecordedCameraClip> attached;
        std::vector<std::string> names;
        ClipPictures pictures;
        auto state = ready(c.target);
        state.id = take.id;
        StoreKit::TestStore<Capture> store(state, Capture{}, [&](StoreKit::DependencyValues& values) {
            prepare(values, 3.5);
            values.set(AttachRecordedWebcamUseCase{[&](RecordedCameraClip clip, FoundationKit::Uuid id) {
                attached.push_back(clip);
                // The pictures are read here, before the attach, because the temporary movie will
                // have been discarded by the time the store is done.
                pictures = clipPictures(clip.videoURL);
                return edits->attachRecordedWebcam(std::move(clip), id);
            }});
            values.set(AttachRecordedAngleUseCase{[&](RecordedCameraClip clip, std::string name, FoundationKit::Uuid id) {
                attached.push_back(clip);
                names.push_back(name);
                pictures = clipPictures(clip.videoURL);
                return edits->attachRecordedAngle(std::move(clip), std::move(name), id);
            }});
        });
        double stopped = 0;
        recordFrames(store, 3.5, 2 * CameraCaptureLocalDataSource::fps, &stopped);
        // The slot lets go of the recorder when the capture ends, and its count of dropped frames
        // is needed afterwards.
        const std::shared_ptr<CameraTakeRecorder> recorder = slot->recorder;
        finished(store);
        // Taken once the capture is known to be finished, so it is the latest moment at which the
        // clip may end. Together with `stopped` it encloses the true end.
        const double ended = CaptureKit::hostTime();
        store.finish();
        ASSERT_EQ(attached.size(), 1u);
        ASSERT_FALSE(pictures.taken.empty());
        const double first = pictures.taken.front();
        EXPECT_NEAR(pictures.firstAt, 0, 1e-3) << "the first picture starts the clip";
        // Capture times are drawn to the microsecond, the movie's on 1/600 s.
        EXPECT_GE(attached[0].duration, stopped - first - 0.002) << "the clip lasts until the Stop";
        // The 0.002 s leaves room for the movie's steps of 1/600 s, about 0.0017 s, and for the
        // rounding of the drawn times.
        EXPECT_LE(attached[0].duration, ended - first + 0.002) << "and not past it";
        const std::vector<double> given = camera->givenTimes();
        // The small slack keeps the first picture in the count, since its time was rounded to the
        // microsecond when it was drawn and may read slightly later than it was. If the camera
        // gave 60 and 4 came before the first, 56 remain, and 54 in the movie with 2 dropped add
        // up.
        const auto since = std::count_if(given.begin(), given.end(), [&](double t) { return t >= first - 1e-6; });
        EXPECT_EQ(std::int64_t(pictures.taken.size()) + recorder->framesDropped(), since)
            << "every picture the camera took from the clip's first on is in it or counted lost";
        if (c.target == CameraCaptureTarget::overlay) overlayDuration = attached[0].duration;
        EXPECT_EQ(attached[0].offset, 3.5);
        EXPECT_EQ(names, c.target == CameraCaptureTarget::videoTrack ? std::vector<std::string>{"Synthetic camera"}
                                                                     : std::vector<std::string>{});
        // The text after << is evaluated only when the check fails, so front() is not called on an
        // empty list.
        EXPECT_TRUE(notices.empty()) << notices.front();
        EXPECT_TRUE(captureFiles().empty()) << "no temporary file is left";
        EXPECT_TRUE(slot->pendingTempFiles.empty());
    }

    const auto written = RodeDid::TakeLibrary::read(take.folder);
    ASSERT_TRUE(written && written->webcam);
    const auto angles = written->angleList();
    ASSERT_EQ(angles.size(), 1u);
    EXPECT_EQ(angles[0].name, "Synthetic camera");
    // Left for a person to look at.
    const fs::path kept = fs::path(EDITORFEATURE_SNAPSHOTS) / "editor-camera";
    // The last run's folder is removed first, as a recursive copy reports an error for files that
    // already exist. The copy makes the folder itself, so only its parent has to be there.
    fs::remove_all(kept);
    fs::create_directories(kept.parent_path());
    fs::copy(take.folder, kept, fs::copy_options::recursive);
    const fs::path webcam = kept / written->webcam->file;
    const auto seconds = probedDuration(webcam, "video");
    ASSERT_TRUE(seconds) << webcam;
    EXPECT_NEAR(*seconds, overlayDuration, 0.01) << "the movie is as long as the clip says";
    const auto step = probedMiddleStep(webcam);
    ASSERT_TRUE(step) << webcam;
    EXPECT_NEAR(*step, 1.0 / 30, 0.002);
}

// The camera runs a while before the player shows the start moment: the clip lies at the playhead, its time 0 that
// moment, and its first picture is the first the camera took once the player showed it: neither the camera's
// first nor one taken before the person saw the recording move.
TEST_F(CameraCaptureStoreTest, TheClipStartsWithThePictureTakenOnceThePlayerShowsTheStart)
{
    const Take take = add("host", 10);
    someVideo(take.folder, "screen.mov");
    double shown = 0;
    shownAt = [&]() -> std::optional<double> {
        // The player takes its time: ten pictures go by before it shows the start moment, half a picture after
        // the tenth.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(longWait);
        // The time limit keeps a camera that sends nothing from hanging the test; it would then
        // fail in the checks further down.
        while (camera->given < 10 && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        // With 1/30 s between pictures and the last one taken at 1.000 s, `shown` is about 1.017 s
        // and the next picture comes at about 1.033 s. Being half a step from both, it leaves no
        // doubt which picture is the first after it.
        shown = camera->lastGiven + 0.5 / CameraCaptureLocalDataSource::fps;
        return shown;
    };
    std::vector<RecordedCameraClip> attached;
    auto state = ready(CameraCaptureTarget::overlay);
    state.id = take.id;
    StoreKit::TestStore<Capture> store(state, Capture{}, [&](StoreKit::DependencyValues& values) {
        prepare(values, 2.25);
        values.set(AttachRecordedWebcamUseCase{[&](RecordedCameraClip clip, FoundationKit::Uuid id) {
            attached.push_back(clip);
            return edits->attachRecordedWebcam(std::move(clip), id);
        }});
    });
    recordFrames(store, 2.25, 20);
    finished(store);
    store.finish();
    ASSERT_EQ(attached.size(), 1u);
    EXPECT_EQ(attached[0].offset, 2.25) << "the clip's time 0 is the start moment's";
    const auto written = RodeDid::TakeLibrary::read(take.folder);
    ASSERT_TRUE(written && written->webcam);
    EXPECT_EQ(written->webcam->offset, 2.25);
    MediaKit::VideoReader clip(take.folder / written->webcam->file);
    auto first = clip.next();
    ASSERT_TRUE(first);
    const auto taken = CaptureKit::SyntheticCamera::readTime(first->frame);
    ASSERT_TRUE(taken) << "the picture's capture time can be read";
    EXPECT_GE(*taken, shown) << "not one taken " << shown - *taken << " s before the player showed the start moment";
    // The next picture is expected about half a step after `shown`. A full step and 5 ms are
    // allowed, so a clip that starts two pictures late still fails.
    EXPECT_LT(*taken, shown + 1.0 / CameraCaptureLocalDataSource::fps + 0.005) << "the first one after it";
    EXPECT_NEAR(first->time, 0, 1e-3) << "from the clip's first instant";
    QProcess probe;
    probe.start("ffprobe", {"-v", "error", "-select_streams", "v", "-show_entries", "stream=codec_name", "-of", "csv=p=0",
                            arg(take.folder / written->webcam->file)});
    ASSERT_TRUE(probe.waitForFinished(60000));
    EXPECT_EQ(QString::fromUtf8(probe.readAllStandardOutput()).trimmed().toStdString(), "h264")
        << "beside the playing take, the encoder a busy machine keeps up with";
    EXPECT_TRUE(notices.empty()) << notices.front();
}

// The editor closes after the Stop but before its clip is attached. The attach sleeps on the test
// clock meanwhile, so the test can end the store first and wake the attach afterwards, and see
// that the clip was neither lost nor left on disk.
TEST_F(CameraCaptureStoreTest, AStopUnderWayWhenTheEditorClosesAttachesItsClipAndThenDiscardsIt)
{
    auto seen = std::make_shared<std::vector<std::string>>();
    // Kept outside the block because it has to outlive the store: the attach is woken only after
    // the store is gone.
    std::shared_ptr<AsyncKit::TestClock> clock;
    {
        StoreKit::TestStore<Capture> store(ready(CameraCaptureTarget::overlay), Capture{}, [&](StoreKit::DependencyValues& values) {
            prepare(values, 0);
            clock = std::dynamic_pointer_cast<AsyncKit::TestClock>(values.get<StoreKit::EffectClock>().clock);
            values.set(AttachRecordedWebcamUseCase{[clock = clock, seen](RecordedCameraClip clip, FoundationKit::Uuid) {
                return recordedLateAttach(clock, std::move(clip), seen);
            }});
        });
        ASSERT_TRUE(clock);
        recordFrames(store, 0, 3);
        // One sleeper means that the stop has produced its clip and handed it to the attach.
        // Closing the scene any earlier would test an unfinished stop.
        ASSERT_TRUE(TestSupport::waitUntil([&] { return clock->sleeperCount() == 1; }, longWait)) << "the attach waits";
        store.send(Capture::Internal{Capture::SceneFinished{}}, [](auto& s) {
            s.isObserving = false;
            s.isFinished = true;
            s.isRecording = s.isStopping = false;
            s.view.isRecording = s.view.isStopping = false;
            s.view.canStartRecording = s.view.showsLivePreview = true;
        });
        slot->finish();
        // Finishing the slot normally deletes the listed files. This clip is spared because an
        // attach still needs it, and it must be discarded afterwards.
        ASSERT_EQ(slot->pendingTempFiles.size(), 1u) << "the stop's clip waits for its attach";
        EXPECT_TRUE(fs::exists(slot->pendingTempFiles[0]));
    }
    EXPECT_TRUE(seen->empty()) << "the store's end leaves the attach asleep";
    // As long as the sleep in the attach. With less the attach would stay asleep, and the list of
    // what it saw would remain empty.
    clock->advance(5);
    EXPECT_EQ(*seen, std::vector<std::string>{"woke, file there"}) << "attached once";
    EXPECT_TRUE(TestSupport::waitUntil([&] { return captureFiles().empty(); }, longWait)) << "then discarded";
    EXPECT_TRUE(notices.empty());
}
