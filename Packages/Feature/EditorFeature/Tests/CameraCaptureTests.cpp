// Recording a camera clip in the editor with the synthetic camera, the camera slot, and the camera list.
#include "MediaCommands.h"
#include "StandInMedia.h"
#include "UseCaseTestSupport.h"

#include <EditorFeature/Data/LocalDataSource/CameraCaptureLocalDataSource.h>
#include <EditorFeature/Data/LocalDataSource/CameraDevicesLocalDataSource.h>
#include <EditorFeature/Domain/UseCase/SceneCameraCaptureUseCases.h>
#include <EditorFeature/Slots/CameraPreviewSlot.h>

#include <AsyncKit/CancellationError.h>
#include <CaptureKit/CameraHub.h>
#include <CaptureKit/MovieOutput.h>
#include <CaptureKit/SyntheticCamera.h>
#include <FoundationKit/AtomicFile.h>
#include <FoundationKit/TemporaryFolder.h>

#include <atomic>
#include <future>
#include <map>
#include <mutex>
#include <regex>

using namespace EditorFeature;
using namespace EditsFixture;
using CaptureKit::CameraTakeRecorder;

namespace {

constexpr int longWait = 20000;
const char* const noFrames = "The camera did not send a single frame.";

// The synthetic camera, whose device questions wait while the test holds them: a capture can be caught while
// its camera opens.
class HeldCamera final : public CaptureKit::CameraSource {
public:
    HeldCamera() : camera_(std::make_shared<CaptureKit::SyntheticCamera>(options())) {}

    std::atomic<bool> held = false;
    std::atomic<bool> asked = false;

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
        camera_->start(mode, std::move(deliver), std::move(ended));
    }
    void stop() override { camera_->stop(); }

private:
    static CaptureKit::SyntheticCamera::Options options()
    {
        CaptureKit::SyntheticCamera::Options options;
        options.offers = {{CaptureKit::CameraPixelFormat::yuyv, 320, 240, {{1, 30}}}};
        return options;
    }

    std::shared_ptr<CaptureKit::SyntheticCamera> camera_;
    std::promise<void> gate_;
    std::shared_future<void> opened_ = gate_.get_future().share();
};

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

bool gone(const fs::path& file)
{
    return TestSupport::waitUntil([&] { return !fs::exists(file); }, longWait);
}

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
    CaptureKit::CameraHub hub{[camera = camera] { return std::vector<std::shared_ptr<CaptureKit::CameraSource>>{camera}; }};
    std::shared_ptr<CameraPreviewSlot> slot = std::make_shared<CameraPreviewSlot>();
    std::unique_ptr<CameraCaptureLocalDataSource> capture;
    int stageSignals = 0;
    int cardSignals = 0;

    void SetUp() override
    {
        EditsTest::SetUp();
        capture = std::make_unique<CameraCaptureLocalDataSource>(slot, environment(false));
        QObject::connect(slot.get(), &CameraPreviewSlot::stageFeedChanged, [this] { ++stageSignals; });
        QObject::connect(slot.get(), &CameraPreviewSlot::inspectorFeedChanged, [this] { ++cardSignals; });
    }

    void TearDown() override
    {
        slot->finish();
        EXPECT_TRUE(TestSupport::waitUntil([&] { return hub.readerCount(camera->id()) == 0; }, longWait))
            << "the camera is closed";
        EditsTest::TearDown();
    }

    CameraTakeRecorder::Environment environment(bool microphone)
    {
        CameraTakeRecorder::Environment environment;
        environment.hub = &hub;
        environment.microphoneAllowed = [microphone] { return microphone; };
        return environment;
    }

    void start(bool microphone = false, const std::string& id = "synthetic-camera")
    {
        finished(AsyncKit::spawn(AsyncKit::mainExecutor(), capture->start(id, microphone)));
    }
    RecordedCameraClip stop(double offset = 0)
    {
        return finished(AsyncKit::spawn(AsyncKit::mainExecutor(), capture->stop(offset)));
    }
    // Until the recorder has written a few frames.
    void recordSome()
    {
        ASSERT_TRUE(slot->recorder);
        ASSERT_TRUE(TestSupport::waitUntil([&] { return slot->recorder->framesWritten() >= 3; }, longWait));
    }
    bool isIdle() const
    {
        return !slot->recorder && !slot->activeVideoURL && !slot->activeAudioURL && !slot->stageFeed() &&
               !slot->inspectorFeed();
    }
};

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
        stageSignals = cardSignals = 0;
        start(c.asked);
        ASSERT_TRUE(slot->activeVideoURL);
        const fs::path video = *slot->activeVideoURL;
        EXPECT_EQ(video.parent_path(), FoundationKit::temporaryFolder());
        EXPECT_TRUE(std::regex_match(video.filename().string(), std::regex("vantrel-edcam-[0-9a-f]{8}\\.mov")));
        EXPECT_EQ(slot->activeAudioURL.has_value(), c.asked);
        ASSERT_TRUE(slot->stageFeed() && slot->inspectorFeed());
        EXPECT_NE(slot->stageFeed(), slot->inspectorFeed());
        EXPECT_EQ(stageSignals, 1);
        EXPECT_EQ(cardSignals, 1);
        recordSome();
        EXPECT_TRUE(TestSupport::waitUntil([&] { return slot->stageFeed()->newestFrame() && slot->inspectorFeed()->newestFrame(); }))
            << "both feeds show the camera";

        const RecordedCameraClip clip = stop(4.5);
        EXPECT_TRUE(isIdle());
        EXPECT_EQ(stageSignals, 2);
        EXPECT_EQ(clip.videoURL, video);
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
    const fs::path first = *slot->activeVideoURL;
    const auto firstFeed = slot->stageFeed();
    EXPECT_FALSE(fs::exists(earlier)) << "the earlier clip is deleted";
    EXPECT_TRUE(slot->pendingTempFiles.empty());
    recordSome();

    start();
    ASSERT_TRUE(slot->activeVideoURL);
    const fs::path second = *slot->activeVideoURL;
    EXPECT_NE(second, first);
    EXPECT_EQ(second.filename().string().substr(0, 14), "vantrel-edcam-");
    EXPECT_NE(slot->stageFeed(), firstFeed);
    EXPECT_TRUE(gone(first)) << "the cancelled capture's movie is removed by its recorder";
    recordSome();
    EXPECT_EQ(stop().videoURL, second);
}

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
        camera->synthetic().setBusy(c.busy);
        stageSignals = cardSignals = 0;
        EXPECT_EQ(failureOf([&] { start(false, c.id); }), c.failure);
        camera->synthetic().setBusy(false);
        EXPECT_TRUE(isIdle());
        EXPECT_EQ(stageSignals + cardSignals, 0) << "the new feeds are never shown";
        EXPECT_FALSE(fs::exists(earlier)) << "earlier clips are deleted first";
        EXPECT_TRUE(captureFiles().empty());
        EXPECT_EQ(failureOf([&] { stop(); }), noFrames);
    }
}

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
    capture->cancel();
    EXPECT_EQ(slot->pendingTempFiles, (std::vector<fs::path>{clip.videoURL, voice}));
    EXPECT_TRUE(fs::exists(clip.videoURL));
    EXPECT_EQ(failureOf([&] { stop(); }), noFrames) << "a stop after a cancel";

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
    const auto otherSlot = std::make_shared<CameraPreviewSlot>();
    const auto other = SceneCameraCaptureUseCases::live(
        std::make_shared<CameraCaptureLocalDataSource>(otherSlot, environment(false)));

    UseCaseTests::run(other.cancel.execute());
    UseCaseTests::run(other.discard.execute());
    EXPECT_TRUE(otherSlot->pendingTempFiles.empty()) << "nothing to cancel or discard, and no failure";

    UseCaseTests::run(mine.start.execute("synthetic-camera", false));
    recordSome();
    UseCaseTests::run(other.cancel.execute());
    UseCaseTests::run(other.discard.execute());
    EXPECT_EQ(failureOf([&] { UseCaseTests::run(other.stop.execute(1)); }), noFrames);
    ASSERT_TRUE(slot->recorder) << "the other scene's calls leave this capture running";
    const fs::path recording = *slot->activeVideoURL;

    const RecordedCameraClip clip = UseCaseTests::run(mine.stop.execute(2.75));
    EXPECT_EQ(clip.offset, 2.75);
    EXPECT_EQ(clip.videoURL, recording);
    EXPECT_EQ(slot->pendingTempFiles, std::vector<fs::path>{recording});

    UseCaseTests::run(mine.start.execute("synthetic-camera", false));
    recordSome();
    UseCaseTests::run(mine.cancel.execute());
    EXPECT_TRUE(isIdle());
    EXPECT_EQ(failureOf([&] { UseCaseTests::run(mine.stop.execute(0)); }), noFrames) << "a stop after a cancel";
    UseCaseTests::run(mine.discard.execute());
    EXPECT_TRUE(slot->pendingTempFiles.empty());
    EXPECT_TRUE(gone(recording));
}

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
        camera = std::make_shared<HeldCamera>();
        camera->held = true;
        slot = std::make_shared<CameraPreviewSlot>();
        CaptureKit::CameraHub held([camera = camera] { return std::vector<std::shared_ptr<CaptureKit::CameraSource>>{camera}; });
        CameraTakeRecorder::Environment environment;
        environment.hub = &held;
        environment.microphoneAllowed = [] { return false; };
        capture = std::make_unique<CameraCaptureLocalDataSource>(slot, environment);
        const auto starting = AsyncKit::spawn(AsyncKit::mainExecutor(), capture->start("synthetic-camera", false));
        ASSERT_TRUE(TestSupport::waitUntil([&] { return camera->asked.load(); }));
        c.overtake();
        camera->open();
        EXPECT_THROW(finished(starting), AsyncKit::CancellationError);
        EXPECT_TRUE(isIdle()) << "nothing goes on recording";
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
    slot->pendingTempFiles = {FoundationKit::temporaryFolder() / "vantrel-edcam-gone.mov", kept};
    slot->removeTemporaryFiles();
    EXPECT_TRUE(slot->pendingTempFiles.empty());
    EXPECT_FALSE(fs::exists(kept)) << "a file already gone is passed over";

    start();
    recordSome();
    const fs::path running = *slot->activeVideoURL;
    slot->pendingTempFiles.push_back(kept);
    FoundationKit::writeFileAtomically(kept, "clip");
    stageSignals = cardSignals = 0;
    slot->finish();
    EXPECT_TRUE(isIdle());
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
    explicit FailingMovie(fs::path file) : file_(std::move(file)) { FoundationKit::writeFileAtomically(file_, "fragments"); }
    void startSession(double) override {}
    bool isReadyForVideo() const override { return true; }
    bool appendVideo(const MediaKit::Frame&, double) override
    {
        if (++frames_ > 2) failure_ = "The disk is full.";
        return true;
    }
    bool appendSound(int, const float*, int, double) override { return true; }
    void endSession(double) override {}
    void finish() override {}
    void cancel() override
    {
        std::error_code ignored;
        fs::remove(file_, ignored);
    }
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
    failing.makeOutput = [](const fs::path& file, const MediaKit::MediaWriter::Settings&) {
        return std::make_unique<FailingMovie>(file);
    };
    capture = std::make_unique<CameraCaptureLocalDataSource>(slot, failing);
    start();
    recordSome();
    const fs::path video = *slot->activeVideoURL;
    EXPECT_EQ(failureOf([&] { stop(); }), "The disk is full.");
    EXPECT_TRUE(isIdle());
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
        return [this] {
            CaptureKit::CameraMonitor::Devices devices;
            if (frontPlugged) devices.push_back({"front", "Front Camera", CaptureKit::WebcamRecorder::Device::Kind::builtIn});
            if (!synthetic.unplugged()) devices.push_back(CaptureKit::WebcamRecorder::device(synthetic));
            return devices;
        };
    }
    CaptureKit::CameraMonitor::Signal signal()
    {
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
    auto expect = [&](std::vector<std::vector<EditorCameraDevice>> lists) {
        EXPECT_TRUE(TestSupport::waitUntil([&] { return seen->size() >= lists.size(); }));
        EXPECT_FALSE(TestSupport::waitUntil([&] { return seen->size() > lists.size(); }, 100)) << "nothing more";
        EXPECT_EQ(*seen, lists);
    };
    const EditorCameraDevice synthetic{"synthetic-camera", "Synthetic camera", EditorCameraDevice::Kind::external};
    const EditorCameraDevice front{"front", "Front Camera", EditorCameraDevice::Kind::builtIn};

    expect({{}});
    plugging.frontPlugged = true;
    plugging.synthetic.setUnplugged(false);
    plugging.changed();
    expect({{}, {front, synthetic}});
    plugging.changed();
    expect({{}, {front, synthetic}});
    plugging.synthetic.setUnplugged(true);
    plugging.changed();
    expect({{}, {front, synthetic}, {front}});
    stop(reader);

    using Device = CaptureKit::WebcamRecorder::Device;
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
    TestSupport::waitUntil([&] { return two.hasExpired(); }, 3000);
    const RecordedCameraClip clip = stop(1.5);
    ASSERT_TRUE(clip.voiceoverURL) << "the microphone was heard";
    EXPECT_EQ(clip.voiceoverDuration, clip.duration);
    EXPECT_EQ(slot->pendingTempFiles, (std::vector<fs::path>{clip.videoURL, *clip.voiceoverURL}));
    EXPECT_EQ(clip.voiceoverURL->filename().string().substr(14), clip.videoURL.filename().string().substr(14, 8) + ".m4a")
        << "one id for both files";
    EXPECT_NEAR(clip.duration, 2, 0.5);
    const auto movie = probedDuration(clip.videoURL, "video");
    const auto voice = probedDuration(*clip.voiceoverURL, "audio");
    ASSERT_TRUE(movie && voice);
    EXPECT_NEAR(*movie, clip.duration, 1024.0 / 48000);
    EXPECT_NEAR(*voice, clip.duration, 1024.0 / 48000);

    const Take take = add("host", 10);
    someVideo(take.folder, "screen.mov");
    ASSERT_TRUE(finished(AsyncKit::spawn(AsyncKit::mainExecutor(), edits->attachRecordedWebcam(clip, take.id))));
    const std::string document = FoundationKit::readFile(take.folder / "take.json");
    std::smatch named;
    ASSERT_TRUE(std::regex_search(document, named, std::regex("\"camera-[0-9a-f]{8}\\.mov\""))) << document;
    const auto written = RodeDid::TakeLibrary::read(take.folder);
    ASSERT_TRUE(written);
    const auto clips = written->levels().clips;
    ASSERT_EQ(clips.size(), 1u);
    EXPECT_EQ(clips[0].name, "Camera Voice");
    EXPECT_EQ(clips[0].start, 1.5);
    EXPECT_TRUE(fs::exists(take.folder / "audio" / clips[0].file));
    EXPECT_TRUE(fs::exists(take.folder / written->webcam->file));

    capture->discardFiles();
    EXPECT_TRUE(captureFiles().empty()) << "no temporary file is left";
}
