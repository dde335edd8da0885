/*
 * These tests feed pictures with made-up times straight into WebcamRecorder, with no camera, and
 * check which frames are admitted, how they are timed and where the movie ends. A take runs
 * prepare, begin, feed and finish, or cancel; pictures may also be fed before begin, and endAt may
 * announce the end before finish. Writing goes on in the background, so the tests wait on
 * framesWritten or on a shared counter before they look. Most read real movies back with ffprobe
 * or MovieProbe, while the endAt tests swap in a writer that only notes what it is told.
 */
#include <CaptureKit/CameraHub.h>
#include <CaptureKit/SyntheticCamera.h>
#include <CaptureKit/WebcamRecorder.h>

#include <AsyncKit/Executor.h>
#include <AsyncKit/TaskHandle.h>
#include <TestSupport.h>

#include "MovieProbe.h"

#include <QProcess>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <variant>

using namespace CaptureKit;

namespace {

constexpr int longWait = 60000;
// The host time at which the takes begin. Pictures are fed in host time and the movie counts from
// here, so 100.1 becomes 0.1. A value other than 0 exposes a time that was not shifted.
constexpr double zero = 100;

// The pixels are not set, because only the size and the time of a picture matter here.
MediaKit::Frame picture(int width = 64, int height = 48)
{
    MediaKit::Frame frame(width, height);
    return frame;
}

bool finishNow(WebcamRecorder& recorder, double end)
{
    auto handle = AsyncKit::spawn(AsyncKit::poolExecutor(), recorder.finish(end));
    EXPECT_TRUE(TestSupport::waitUntil([&] { return handle.isFinished(); }, longWait));
    return handle.isFinished() && handle.result().written;
}

// The video packets' times in the movie, in seconds.
std::vector<double> frameTimes(const std::filesystem::path& file)
{
    QProcess process;
    process.start("ffprobe", {"-v", "error", "-select_streams", "v", "-show_entries", "packet=pts_time", "-of",
                              "csv=p=0", QString::fromStdString(file.string())});
    std::vector<double> times;
    // A movie that cannot be read gives the same empty list as one without frames. The test of a
    // take cut short relies on this to try again.
    if (!process.waitForFinished(longWait) || process.exitCode() != 0) return times;
    for (const auto& line : QString::fromUtf8(process.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts))
        times.push_back(line.trimmed().toDouble());
    // Packets are listed in file order, so they are sorted to compare them by presentation time.
    std::sort(times.begin(), times.end());
    return times;
}

// Feed and Begin hold the same data but are separate types, so that the variant can tell a picture
// from the start of the take.
struct Feed {
    double time;
};
struct Begin {
    double time;
};
using Step = std::variant<Feed, Begin>;

struct AdmissionCase {
    const char* name;
    std::vector<Step> steps;
    std::vector<double> times; // expected, from zero
};

} // namespace

TEST(WebcamRecorder, FramesAreAdmittedAndTimedFromZero)
{
    // The cases spell out the rules. Before begin only one picture waits, so 99.7 and 99.8 give
    // way to 99.9, which then goes to 0 whatever its own time. After begin a picture gets its time
    // less zero, so 100.1 becomes 0.1. The first one is moved up to 0 if it came earlier, and a
    // later one is dropped unless its time is greater than that of the one before.
    const std::vector<AdmissionCase> cases = {
        {"only the newest frame before begin survives, at 0",
         {Feed{99.7}, Feed{99.8}, Feed{99.9}, Begin{zero}, Feed{100.1}}, {0, 0.1}},
        {"with none waiting the first frame keeps its time", {Begin{zero}, Feed{100.2}, Feed{100.3}}, {0.2, 0.3}},
        {"a first frame at or before zero moves to zero", {Begin{zero}, Feed{99.5}, Feed{100.1}}, {0, 0.1}},
        {"a first frame exactly at zero stays there", {Begin{zero}, Feed{zero}, Feed{100.1}}, {0, 0.1}},
        {"a later frame at or before zero is dropped",
         {Begin{zero}, Feed{100.1}, Feed{99.9}, Feed{zero}, Feed{100.2}}, {0.1, 0.2}},
        {"an equal time drops the second", {Begin{zero}, Feed{100.1}, Feed{100.1}, Feed{100.2}}, {0.1, 0.2}},
        {"a second begin changes nothing", {Feed{99.9}, Begin{zero}, Begin{101}, Feed{100.1}}, {0, 0.1}},
        {"a waiting frame after zero still goes to 0", {Feed{100.3}, Begin{zero}, Feed{100.4}}, {0, 0.4}},
    };
    auto folder = TestSupport::makeTempFolder("webcam");
    WebcamRecorder recorder;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto file = folder / "camera.mov";
        // All the cases share one recorder and one path, so prepare must replace the earlier movie
        // and forget the earlier take.
        recorder.prepare(file);
        for (const auto& step : c.steps) {
            if (auto* feed = std::get_if<Feed>(&step)) recorder.feed(picture(), feed->time);
            else recorder.begin(std::get<Begin>(step).time);
        }
        ASSERT_TRUE(finishNow(recorder, zero + 0.5));
        auto times = frameTimes(file);
        ASSERT_EQ(times.size(), c.times.size());
        for (std::size_t i = 0; i < times.size(); ++i) EXPECT_NEAR(times[i], c.times[i], 1.0 / 600) << i;
        // No case has a frame later than 0.4, so the end given decides the length.
        EXPECT_NEAR(MovieProbe::read(file).end, 0.5, 1.0 / 600);
    }
}

TEST(WebcamRecorder, TheMovieEndsAtTheLaterOfTheLastFrameAndTheEndGiven)
{
    auto folder = TestSupport::makeTempFolder("webcam");
    WebcamRecorder recorder;
    struct Case {
        double end;
        double duration;
    };
    // In the first case the end given, 2, is later than the last frame at 0.5 and wins. In the
    // second it is 0.1, before that frame, so the movie runs to the frame and holds it for 1/120
    // s, about 0.508 in all.
    for (auto c : {Case{zero + 2, 2}, Case{zero + 0.1, 0.5 + 1.0 / 120}}) {
        auto file = folder / "camera.mov";
        recorder.prepare(file);
        recorder.begin(zero);
        recorder.feed(picture(), zero + 0.2);
        recorder.feed(picture(), zero + 0.5);
        ASSERT_TRUE(finishNow(recorder, c.end));
        EXPECT_NEAR(MovieProbe::read(file).end, c.duration, 1.0 / 600) << c.end;
    }
}

TEST(WebcamRecorder, NoMovieWithoutAFrameOrWithATooNarrowCamera)
{
    auto folder = TestSupport::makeTempFolder("webcam");
    WebcamRecorder recorder;

    recorder.prepare(folder / "none.mov");
    // With no picture fed, finish must report that nothing was written and leave no file behind.
    recorder.begin(zero);
    EXPECT_FALSE(finishNow(recorder, zero + 1)) << "no frame";
    EXPECT_FALSE(std::filesystem::exists(folder / "none.mov"));

    recorder.prepare(folder / "narrow.mov");
    // One narrow picture waits at begin and another comes after it, so both ways in are covered.
    recorder.feed(picture(15, 480), 99.9);
    recorder.begin(zero);
    recorder.feed(picture(15, 480), 100.1);
    EXPECT_FALSE(finishNow(recorder, zero + 1)) << "14 pixels wide after rounding down";
    EXPECT_FALSE(std::filesystem::exists(folder / "narrow.mov"));

    recorder.prepare(folder / "odd.mov");
    recorder.begin(zero);
    // Odd sizes are rounded down to even ones. Width 16 is accepted, while the 14 above is
    // refused.
    recorder.feed(picture(17, 33), 100.1);
    ASSERT_TRUE(finishNow(recorder, zero + 1)) << "16 × 32 after rounding down";
    auto probe = MovieProbe::read(folder / "odd.mov");
    ASSERT_EQ(probe.streams.size(), 1u);
    EXPECT_EQ(probe.streams[0].width, 16);
    EXPECT_EQ(probe.streams[0].height, 32);
}

TEST(WebcamRecorder, CancelRemovesWhatWasWritten)
{
    auto folder = TestSupport::makeTempFolder("webcam");
    auto file = folder / "camera.mov";
    WebcamRecorder recorder;
    recorder.prepare(file);
    recorder.begin(zero);
    recorder.feed(picture(), 100.1);
    recorder.feed(picture(), 100.2);
    // Both pictures must be written and the file must exist before cancel; otherwise its absence
    // afterwards would prove nothing.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return recorder.framesWritten() == 2; }, longWait));
    ASSERT_TRUE(std::filesystem::exists(file));
    recorder.cancel();
    EXPECT_TRUE(TestSupport::waitUntil([&] { return !std::filesystem::exists(file); }, longWait));
}

TEST(WebcamRecorder, ATakeCutShortKeepsWhatWasRecordedOnTheScreenMoviesClock)
{
    // No frame waits at begin, so the movie's first frame comes 0.2 s after its start; what is on disk while
    // the take runs is what a crash would leave. Frames that find the encoder busy are dropped, so feed on until
    // 75 frames (2.5 s at least) are in: the first fragments are then on disk.
    auto folder = TestSupport::makeTempFolder("webcam");
    auto file = folder / "camera.mov", copy = folder / "crashed.mov";
    WebcamRecorder recorder;
    recorder.prepare(file);
    recorder.begin(zero);
    // Each picture is waited for until it counts as written or dropped, so no more than one is
    // under way. The time advances by 1/30 s even for a dropped picture, which is why 75 written
    // frames span at least about 2.5 s.
    for (int n = 0; recorder.framesWritten() < 75; ++n) {
        recorder.feed(picture(), zero + 0.2 + n / 30.0);
        ASSERT_TRUE(TestSupport::waitUntil(
            [&] { return recorder.framesWritten() + recorder.framesDropped() == n + 1; }, longWait));
    }
    std::vector<double> kept;
    ASSERT_TRUE(TestSupport::waitUntil(
        [&] {
            // The file is copied while the writer is still at work, so a copy may not be readable
            // yet. Each try overwrites the last one until frames can be read.
            std::filesystem::copy_file(file, copy, std::filesystem::copy_options::overwrite_existing);
            kept = frameTimes(copy);
            return !kept.empty();
        },
        longWait))
        << "the fragments written so far read";
    // The gap before the first frame must already be in the unfinished file. If it started at 0,
    // the picture would run 0.2 s ahead of the screen movie.
    EXPECT_NEAR(kept.front(), 0.2, 1.0 / 600);
    recorder.cancel();
}

TEST(WebcamRecorder, BitRateAndCodec)
{
    // The rate is 2.1 bits for each pixel of the picture, kept between 3 and 24 million: 3840 ×
    // 2160 × 2.1 = 17,418,240 lies within and is used as it is.
    EXPECT_EQ(WebcamRecorder::bitRate(1280, 720), 3'000'000) << "1,935,360 raised";
    EXPECT_EQ(WebcamRecorder::bitRate(3840, 2160), 17'418'240);
    EXPECT_EQ(WebcamRecorder::bitRate(5120, 2880), 24'000'000) << "30,965,760 lowered";

    using Codec = MediaKit::MediaWriter::Codec;
    // The last argument is the load in pixels per second that is already taken. HEVC is chosen
    // while that load plus the camera's own stays within 1280 × 720 × 30 = 27,648,000, and H.264
    // beyond it. The 640 × 360 camera needs only 6,912,000, but the screen recording's 124,416,000
    // beside it puts it over.
    auto settings = WebcamRecorder::writerSettings(1280, 720, 30, 0);
    ASSERT_TRUE(settings.video);
    EXPECT_EQ(settings.container, MediaKit::MediaWriter::Container::mov);
    EXPECT_TRUE(settings.sounds.empty());
    EXPECT_EQ(settings.fragmentInterval, 0.5);
    EXPECT_EQ(settings.video->codec, Codec::hevc) << "720p30 alone is within the budget";
    EXPECT_EQ(settings.video->bitRate, 3'000'000);
    EXPECT_EQ(settings.video->maxKeyFrameInterval, 2);
    EXPECT_FALSE(settings.video->allowFrameReordering);
    EXPECT_TRUE(settings.video->realTime);
    EXPECT_EQ(settings.video->timeBase, (MediaKit::MediaTime{1, 600}));
    EXPECT_EQ(WebcamRecorder::writerSettings(1280, 720, 30, 1).video->codec, Codec::h264) << "over by one pixel";
    EXPECT_EQ(WebcamRecorder::writerSettings(1920, 1080, 30, 0).video->codec, Codec::h264);
    EXPECT_EQ(WebcamRecorder::writerSettings(640, 360, 30, 1920LL * 1080 * 60).video->codec, Codec::h264)
        << "beside a 1080p60 screen recording";
}

namespace {

// Writers that note only the end they were told.
class EndNotingOutput : public MovieOutput {
public:
    // The recorder owns the writer, so its notes go into shared atomics that the test can read
    // while the writer works and after it is gone.
    explicit EndNotingOutput(std::shared_ptr<std::atomic<double>> end, std::shared_ptr<std::atomic<int>> frames)
        : end_(std::move(end)), frames_(std::move(frames))
    {
    }
    void startSession(double) override {}
    // Always ready, so no picture is dropped because of a busy encoder and the counts are exact.
    bool isReadyForVideo() const override { return true; }
    bool appendVideo(const MediaKit::Frame&, double) override
    {
        ++*frames_;
        return true;
    }
    bool appendSound(int, const float*, int, double) override { return true; }
    // Keeps the latest value only, so a later end replaces an earlier one.
    void endSession(double seconds) override { *end_ = seconds; }
    void finish() override {}
    void cancel() override {}
    std::optional<std::string> failure() const override { return std::nullopt; }

private:
    std::shared_ptr<std::atomic<double>> end_;
    std::shared_ptr<std::atomic<int>> frames_;
};

// A recorder whose writers note the end they are told and count the pictures they take.
struct EndNotingRig {
    std::shared_ptr<std::atomic<double>> end = std::make_shared<std::atomic<double>>(0);
    std::shared_ptr<std::atomic<int>> frames = std::make_shared<std::atomic<int>>(0);
    // The factory copies both pointers, so every writer the recorder makes reports to the same
    // pair. They have to be declared before the recorder to be set by then. The hub only fills the
    // constructor's place, as these tests feed pictures themselves and open no camera.
    WebcamRecorder recorder{CameraHub::shared(), [end = end, frames = frames](const std::filesystem::path&,
                                                                             const MediaKit::MediaWriter::Settings&) {
                                return std::make_unique<EndNotingOutput>(end, frames);
                            }};
};

} // namespace

// The screen's stop comes after endAt and can take a second; meanwhile the writer, which shows a still picture
// again on every beat, must already know where the movie ends.
TEST(WebcamRecorder, EndAtTellsTheWriterAtOnce)
{
    EndNotingRig rig;
    // The names bind by position, so they must follow the order of the rig's members.
    auto& [end, frames, recorder] = rig;
    recorder.prepare(TestSupport::makeTempFolder("webcam") / "camera.mov");
    recorder.begin(zero);
    recorder.feed(picture(), zero + 0.2);
    // Once a picture has been counted the writer exists, so endAt has something to tell.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return *frames == 1; }, longWait));
    recorder.endAt(zero + 1);
    // Read without waiting: endAt must have told the writer before it returns. The writer gets
    // host time, 101 here, not seconds from the movie's start.
    EXPECT_DOUBLE_EQ(*end, zero + 1);
    EXPECT_TRUE(finishNow(recorder, zero + 1.5));
    // The end given to finish replaces the one announced by endAt, even when it is later.
    EXPECT_DOUBLE_EQ(*end, zero + 1.5);
}

// The writer is made with the first picture written; a stop asked before it must still reach it, and the next
// take must not inherit it.
TEST(WebcamRecorder, AWriterMadeAfterEndAtLearnsTheEndAtOnceAndTheNextTakeForgetsIt)
{
    EndNotingRig rig;
    auto& [end, frames, recorder] = rig;
    auto folder = TestSupport::makeTempFolder("webcam");
    recorder.prepare(folder / "camera.mov");
    recorder.begin(zero);
    // No picture has been fed yet, so the recorder has to keep this end for the writer to come.
    recorder.endAt(zero + 1);
    recorder.feed(picture(), zero + 0.2);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return *frames == 1; }, longWait));
    EXPECT_DOUBLE_EQ(*end, zero + 1);
    EXPECT_TRUE(finishNow(recorder, zero + 1));

    *end = 0;
    // The noted end was just set back to 0, so an end carried over from the first take would show
    // up as 101.
    recorder.prepare(folder / "next.mov");
    recorder.begin(zero + 10);
    recorder.feed(picture(), zero + 10.2);
    // The counter runs on across takes, so the first picture of the second take makes it 2.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return *frames == 2; }, longWait));
    EXPECT_EQ(*end, 0) << "the earlier take's end";
    EXPECT_TRUE(finishNow(recorder, zero + 11));
    EXPECT_DOUBLE_EQ(*end, zero + 11);
}

TEST(WebcamRecorder, FramesAfterTheScreensStopAreNotWrittenAndTheNextTakeTakesThemAgain)
{
    const auto near = [](const std::vector<double>& times, const std::vector<double>& expected) {
        // Checked first, so that the loop never reads past the shorter list.
        if (times.size() != expected.size()) return false;
        for (std::size_t i = 0; i < times.size(); ++i)
            if (std::abs(times[i] - expected[i]) > 1.0 / 600) return false;
        return true;
    };
    auto folder = TestSupport::makeTempFolder("webcam");
    WebcamRecorder recorder;
    auto file = folder / "camera.mov";
    recorder.prepare(file);
    recorder.begin(zero);
    recorder.feed(picture(), zero + 0.2);
    // From here pictures up to 101 are still taken: the one at exactly 101 gets in, and those at
    // 101.1 and 101.3 are left out.
    recorder.endAt(zero + 1);
    recorder.feed(picture(), zero + 1);
    // Still coming while the screen movie is closed.
    recorder.feed(picture(), zero + 1.1);
    recorder.feed(picture(), zero + 1.3);
    ASSERT_TRUE(finishNow(recorder, zero + 1));
    EXPECT_TRUE(near(frameTimes(file), {0.2, 1.0}));
    // The last frame sits right at the end given, so its hold of 1/120 s makes the movie slightly
    // longer than 1 s.
    EXPECT_NEAR(MovieProbe::read(file).end, 1 + 1.0 / 120, 1.0 / 600);

    auto next = folder / "next.mov";
    recorder.prepare(next);
    recorder.begin(zero + 10);
    // 110.5 is later than the first take's end at 101, so this picture would be refused if that
    // limit outlived its take.
    recorder.feed(picture(), zero + 10.5);
    ASSERT_TRUE(finishNow(recorder, zero + 11));
    EXPECT_TRUE(near(frameTimes(next), {0.5}));
}
