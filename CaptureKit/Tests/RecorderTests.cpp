/*
 * Drives Recorder with a fake writer, a fake capture stream and a clock that the test sets by
 * hand. Frames and sounds go in through the handlers the recorder gave to the stream, and what
 * comes out is read from a log shared with the fake writer. A usual test calls start, sends frames
 * and sounds, moves the clock and calls stop, then compares the summary with the log. The recorder
 * hands its work to a queue, so a test that looks at the log before the stop waits for the entry
 * and takes the log's mutex.
 */
#include <CaptureKit/CaptureError.h>
#include <CaptureKit/Recorder.h>

#include <TestSupport.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <mutex>

using namespace CaptureKit;
using FoundationKit::Rect;

namespace {

// Stands in for the writer: remembers what it was given and refuses frames while told to be busy.
struct OutputLog {
    // Taken by the fake in each of its calls, and by tests that look while the recorder may still
    // be writing.
    std::mutex mutex;
    MediaKit::MediaWriter::Settings settings;
    // Empty until the session is opened, so a movie that never began is told apart from one that
    // began at 0.
    std::optional<double> session;
    std::vector<double> frames;
    std::vector<std::pair<int, double>> sounds;  // track, time
    std::vector<int> soundFrames;                 // beside sounds
    std::optional<double> end;
    bool finished = false;
    bool cancelled = false;
    bool busy = false;
    std::optional<std::string> failure;
};

// The recorder owns the output, so the log is held through a shared pointer and can still be read
// by the test once the output is gone.
class FakeOutput : public MovieOutput {
public:
    explicit FakeOutput(std::shared_ptr<OutputLog> log) : log_(std::move(log)) {}
    void startSession(double seconds) override { std::lock_guard l(log_->mutex); log_->session = seconds; }
    // Being busy shows only here: appendVideo and appendSound take what they are given, so holding
    // a frame back is left to the recorder.
    bool isReadyForVideo() const override { std::lock_guard l(log_->mutex); return !log_->busy; }
    bool appendVideo(const MediaKit::Frame&, double seconds) override
    {
        std::lock_guard l(log_->mutex);
        log_->frames.push_back(seconds);
        return true;
    }
    bool appendSound(int track, const float*, int frames, double seconds) override
    {
        std::lock_guard l(log_->mutex);
        log_->sounds.emplace_back(track, seconds);
        log_->soundFrames.push_back(frames);
        return true;
    }
    // A later call replaces the earlier time, so a test that reads the log after the stop sees the
    // last end that was set.
    void endSession(double seconds) override { std::lock_guard l(log_->mutex); log_->end = seconds; }
    void finish() override { std::lock_guard l(log_->mutex); log_->finished = true; }
    void cancel() override { std::lock_guard l(log_->mutex); log_->cancelled = true; }
    std::optional<std::string> failure() const override { std::lock_guard l(log_->mutex); return log_->failure; }

private:
    std::shared_ptr<OutputLog> log_;
};

// Stands in for the screen: the test hands frames and sound in through the handlers it was given.
struct StreamLog {
    std::mutex mutex;
    CaptureStream::Handlers handlers;
    StreamConfiguration configuration;
    // What the capture says it can deliver. A test shortens this list before the start to play a
    // system without one of the sounds.
    std::vector<StreamOutputType> outputs{StreamOutputType::screen, StreamOutputType::audio, StreamOutputType::microphone};
    bool failStart = false;
    bool started = false;
    std::optional<double> awaitedSound;
    // Whether the wait for sound was asked for before startCapture, which is the order the
    // recorder must keep.
    bool awaitedBeforeStart = false;
    bool stopped = false;
    std::function<void()> whileStopping;  // what the capture still delivers as it stops
};

class FakeStream : public CaptureStream {
public:
    explicit FakeStream(std::shared_ptr<StreamLog> log) : log_(std::move(log)) {}
    void startCapture(Handlers handlers) override
    {
        std::lock_guard l(log_->mutex);
        // Thrown before the handlers are stored, so a failed start leaves started false and no way
        // to send frames.
        if (log_->failStart) throw CaptureError("The screen is not there.");
        log_->handlers = std::move(handlers);
        log_->started = true;
    }
    void stopCapture() override
    {
        // Copied under the lock and called after it is released: std::mutex is not recursive, so a
        // callback that came back to this log's mutex would lock up.
        std::function<void()> last;
        {
            std::lock_guard l(log_->mutex);
            log_->stopped = true;
            last = log_->whileStopping;
        }
        if (last) last();
    }
    std::vector<StreamOutputType> outputs() const override { return log_->outputs; }
    std::vector<StreamOutputType> awaitSound(double seconds) override
    {
        std::lock_guard l(log_->mutex);
        // Notes the request and returns at once, so that the tests do not spend the real waiting
        // time.
        log_->awaitedSound = seconds;
        log_->awaitedBeforeStart = !log_->started;
        return {};
    }

private:
    std::shared_ptr<StreamLog> log_;
};

// Holds one recorder together with its fakes. The recorder is declared after the logs and the
// clock and so is destroyed before them, while its lambdas, which point into this rig, can still
// use them. For the same reason a rig must not be moved.
struct Rig {
    std::shared_ptr<OutputLog> output = std::make_shared<OutputLog>();
    std::shared_ptr<StreamLog> stream = std::make_shared<StreamLog>();
    // Seconds on the same scale as the frame times. It moves only when a test sets it, and it is
    // atomic because the recorder may read it from another thread.
    std::atomic<double> clock{100.0};
    std::unique_ptr<Recorder> recorder;
    std::filesystem::path file = TestSupport::makeTempFolder("rec") / "screen.mov";

    Rig()
    {
        Recorder::Environment environment;
        environment.makeStream = [this](const ContentFilter&, const StreamConfiguration& configuration) {
            stream->configuration = configuration;
            return std::make_unique<FakeStream>(stream);
        };
        environment.makeOutput = [this](const std::filesystem::path&, const MediaKit::MediaWriter::Settings& settings) {
            output->settings = settings;
            return std::make_unique<FakeOutput>(output);
        };
        environment.now = [this] { return clock.load(); };
        recorder = std::make_unique<Recorder>(environment);
    }

    static ContentFilter display(double width = 1920, double height = 1080)
    {
        return ContentFilter{ContentFilter::DisplayContent{CaptureKit::Display{1, {0, 0, width, height}, "screen"}, {}}};
    }

    // Calls the handler the recorder gave to startCapture, so start has to come first. The time is
    // the frame's own stamp and does not move the clock; the picture is 16 by 16 whatever the size
    // of the display.
    void frame(double time, FrameStatus status = FrameStatus::complete, int missed = 0)
    {
        stream->handlers.frame(CapturedFrame{MediaKit::Frame(16, 16), time, status, missed});
    }
    // Sends silence: two channels for the computer's sound, one for the microphone. The default of
    // 480 frames is 10 ms at the 48000 Hz of the tracks, so a buffer stamped 99.995 reaches
    // 100.005.
    void sound(StreamOutputType type, double time, int frames = 480)
    {
        int channels = type == StreamOutputType::audio ? 2 : 1;
        stream->handlers.sound(type, SoundBuffer{std::vector<float>(std::size_t(frames) * channels), channels, time});
    }
};

} // namespace

TEST(Recorder, PixelSizesAreEvenAndAtLeastSixteen)
{
    using Pixels = std::optional<std::pair<int, int>>;
    EXPECT_EQ(Recorder::pixelSize({15, 15}, 1), Pixels());
    EXPECT_EQ(Recorder::pixelSize({16, 16}, 1), Pixels({16, 16}));
    // Scaled first, then rounded, then brought down to even: 101.4 x 2 = 202.8 gives 203 and then
    // 202, and 57.6 x 2 = 115.2 gives 115 and then 114.
    EXPECT_EQ(Recorder::pixelSize({101.4, 57.6}, 2), Pixels({202, 114}));
    EXPECT_EQ(Recorder::pixelSize({1920, 1080}, 1), Pixels({1920, 1080}));
    EXPECT_EQ(Recorder::pixelSize({16.5, 17.5}, 1), Pixels({16, 18}));  // halves away from zero, then even
}

// The expected rates fit 0.07 bit for each pixel of each frame. 1920 x 1080 x 60 is 124,416,000
// pixels a second, which gives 8,709,120. The third case would come to about 85.5 million and is
// cut to 80; the last to 645,120 and is raised to 8.
TEST(Recorder, BitRatesAreHeldBetweenEightAndEightyMillion)
{
    struct Case {
        int width, height, fps;
        std::int64_t rate;
    };
    const Case cases[] = {
        {1920, 1080, 60, 8'709'120},
        {3024, 1964, 60, 24'944'371},
        {6016, 3384, 60, 80'000'000},
        {640, 480, 30, 8'000'000},
    };
    for (const auto& c : cases) EXPECT_EQ(Recorder::bitRate(c.width, c.height, c.fps), c.rate) << c.width;
}

// The track with two channels comes first and the one with a single channel second. The later
// tests count on that order: with both sounds made, track 0 is the computer's and track 1 the
// microphone's.
TEST(Recorder, WriterSettingsFollowTheSourceAndTheSoundsAsked)
{
    auto settings = Recorder::writerSettings(1920, 1080, 60, true, true);
    ASSERT_TRUE(settings.video);
    EXPECT_EQ(settings.video->codec, MediaKit::MediaWriter::Codec::h264);  // HEVC does not keep up live here
    EXPECT_EQ(settings.video->bitRate, 8'709'120);
    EXPECT_FALSE(settings.video->allowFrameReordering);
    EXPECT_TRUE(settings.video->realTime);
    EXPECT_TRUE(settings.video->onTicks) << "the screen's pictures are stored on the ticks of its rate";
    EXPECT_EQ(settings.video->maxKeyFrameInterval, 2);
    EXPECT_EQ(settings.fragmentInterval, 0.5);
    ASSERT_EQ(settings.sounds.size(), 2u);
    EXPECT_EQ(settings.sounds[0], (MediaKit::MediaWriter::Sound{48000, 2, 192000}));
    EXPECT_EQ(settings.sounds[1], (MediaKit::MediaWriter::Sound{48000, 1, 128000}));
    // The codec depends on the load: the small picture at 30 frames a second gets HEVC, while the
    // large one at 60 above gets H.264.
    EXPECT_EQ(Recorder::writerSettings(640, 480, 30, false, false).video->codec, MediaKit::MediaWriter::Codec::hevc);
    EXPECT_TRUE(Recorder::writerSettings(640, 480, 30, false, true).sounds.size() == 1);
}

// The display is 15 by 15, one below the smallest size that can be recorded. The refusal has to
// come out of start itself, with the capture never started.
TEST(Recorder, ASourceTooSmallIsRefusedBeforeAnythingIsMade)
{
    Rig rig;
    try {
        rig.recorder->start(Rig::display(15, 15), std::nullopt, 60, {}, rig.file);
        FAIL();
    } catch (const Recorder::Failure& failure) {
        EXPECT_EQ(failure.kind(), Recorder::Failure::Kind::nothingToRecord);
        EXPECT_EQ(failure.message(), "That source has no size to record.");
    }
    EXPECT_FALSE(rig.stream->started);
}

TEST(Recorder, ShapeOfACrop)
{
    Rig rig;
    auto shape = rig.recorder->start(Rig::display(), Rect(10, 20, 101.4, 57.6), 30, {}, rig.file);
    // The movie's size is made even, 101.4 becoming 101 and then 100, and 57.6 becoming 58, while
    // the capture still gets the crop with its fractions, as the next check shows.
    EXPECT_EQ(shape, (Recorder::Shape{100, 58, {100, 58}}));
    EXPECT_EQ(rig.stream->configuration.sourceRect, std::optional<Rect>(Rect(10, 20, 101.4, 57.6)));
    EXPECT_EQ(rig.stream->configuration.fps, 30);
}

// A break in the stream takes the place of the stop, and the last frame still gets its 1/120 s. In
// the second case 100.5 + 0.00833 = 100.50833 lies after the stop at 100.503 and wins; in the
// third the break at 105 beats both 101.00833 and the stop at 107.
TEST(Recorder, MovieEndsAtTheLaterOfLastFramePlusAHundredTwentiethAndTheStop)
{
    struct Case {
        const char* name;
        std::vector<double> frames;
        std::optional<double> interruptedAt;
        double stopAt;
        double end;
    };
    const Case cases[] = {
        {"static screen lasts until the stop", {100.2}, std::nullopt, 110.0, 110.0},
        {"stopped just after the last frame", {100.0, 100.5}, std::nullopt, 100.503, 100.5 + 1.0 / 120},
        {"a broken stream ends at the break", {100.0, 101.0}, 105.0, 107.0, 105.0},
        {"unless the last frame came later", {100.0, 105.0}, 104.0, 107.0, 105.0 + 1.0 / 120},
    };
    for (const auto& c : cases) {
        Rig rig;
        rig.recorder->start(Rig::display(), std::nullopt, 60, {}, rig.file);
        // The frames are sent before the clock is set to the break, and only their stamps count.
        // That is how the last case gets a frame stamped 105 in a stream that broke at 104.
        for (double t : c.frames) rig.frame(t);
        if (c.interruptedAt) {
            rig.clock = *c.interruptedAt;
            rig.stream->handlers.stopped("gone");
        }
        rig.clock = c.stopAt;
        auto summary = rig.recorder->stop();
        EXPECT_DOUBLE_EQ(summary.start, c.frames.front()) << c.name;
        // The duration runs from the first frame and not from the start of the capture: a first
        // frame at 100.2 and a stop at 110 make 9.8 s.
        EXPECT_NEAR(summary.duration, c.end - c.frames.front(), 1e-9) << c.name;
        EXPECT_NEAR(rig.output->end.value_or(0), c.end, 1e-9) << c.name;
        EXPECT_TRUE(rig.output->finished) << c.name;
        EXPECT_EQ(summary.frames, int(c.frames.size())) << c.name;
    }
}

// The capture and the queue can take a second to wind down on a busy machine; the writer, which shows a still
// picture again on every beat, must know the end before that, or the movie runs past the stop.
TEST(Recorder, TheWriterKnowsTheEndBeforeTheCaptureWindsDown)
{
    struct Case {
        const char* name;
        std::optional<double> brokeAt;
        double end;
    };
    const Case cases[] = {
        {"a stop", std::nullopt, 103.0},
        {"a stop after the stream broke off", 102.0, 102.0},
    };
    for (const auto& c : cases) {
        Rig rig;
        rig.recorder->start(Rig::display(), std::nullopt, 60, {}, rig.file);
        rig.frame(100.0);
        if (c.brokeAt) {
            rig.clock = *c.brokeAt;
            rig.stream->handlers.stopped("gone");
        }
        rig.clock = 103.0;
        std::optional<double> endWhileStopping;
        // Runs inside the capture's stopCapture. An end that is already in the log at this point
        // was given to the writer before the capture began to wind down.
        rig.stream->whileStopping = [&] {
            {
                std::lock_guard l(rig.output->mutex);
                endWhileStopping = rig.output->end;
            }
            // Time passes while the capture stops. If the recorder read the clock again
            // afterwards, the end would become 104, and the checks after the stop would show it.
            rig.clock = 104.0;
        };
        auto summary = rig.recorder->stop();
        ASSERT_TRUE(endWhileStopping) << c.name;
        EXPECT_DOUBLE_EQ(*endWhileStopping, c.end) << c.name;
        EXPECT_DOUBLE_EQ(rig.output->end.value_or(0), c.end) << c.name;
        EXPECT_DOUBLE_EQ(summary.duration, c.end - 100.0) << c.name;
    }
}

// The frames at 99.0 and 99.5 carry no new picture, so the movie opens at 100.0 with the first
// frame that does. Reports of a still or suspended screen are not written, but they do matter for
// the count of lost pictures.
TEST(Recorder, OnlyCompleteOrStartedFramesInTimeOrderAreWritten)
{
    Rig rig;
    std::optional<double> firstTold;
    rig.recorder->onFirst = [&](double t) { firstTold = t; };
    // At 10 a second every tick below has its report: a picture, or a still (or suspended) screen.
    rig.recorder->start(Rig::display(), std::nullopt, 10, {}, rig.file);
    rig.frame(99.0, FrameStatus::idle);
    rig.frame(99.5, FrameStatus::blank);
    rig.frame(100.0, FrameStatus::started);
    rig.frame(100.1, FrameStatus::idle);
    rig.frame(100.2);
    rig.frame(100.2);  // not later than the last
    // Older than the frame at 100.2 that was already taken, so it is left out; the times given to
    // the writer must keep rising. Neither this frame nor the repeated one counts as dropped.
    rig.frame(100.1);
    rig.frame(100.3, FrameStatus::suspended);
    rig.frame(100.4);
    // Says that the screen is still from here on. Without it the ticks from 100.5 to 100.9 would
    // count as five lost pictures, since the stop comes only at 101.
    rig.frame(100.5, FrameStatus::idle);
    rig.clock = 101;
    auto summary = rig.recorder->stop();
    EXPECT_EQ(rig.output->frames, (std::vector<double>{100.0, 100.2, 100.4}));
    EXPECT_EQ(rig.output->session, std::optional<double>(100.0));
    EXPECT_EQ(firstTold, std::optional<double>(100.0));
    EXPECT_EQ(summary.frames, 3);
    EXPECT_EQ(summary.dropped, 0);
}

// The frame at 100.0 is not written because the writer is busy, yet it sets the session, the start
// of the summary and the time told to onFirst. It counts as the one dropped picture, and the frame
// at 100.1 is the one written.
TEST(Recorder, ABusyWriterDropsAndCountsFramesButTheFirstStillOpensTheMovie)
{
    Rig rig;
    std::optional<double> firstTold;
    rig.recorder->onFirst = [&](double t) { firstTold = t; };
    rig.recorder->start(Rig::display(), std::nullopt, 10, {}, rig.file);
    rig.output->busy = true;
    rig.frame(100.0);
    // Let the queue take the first frame while the writer is still busy.
    ASSERT_TRUE(TestSupport::waitUntil([&] { std::lock_guard l(rig.output->mutex); return rig.output->session.has_value(); }));
    { std::lock_guard l(rig.output->mutex); rig.output->busy = false; }
    rig.frame(100.1);
    // A still screen from this tick up to the stop, so that the empty stretch does not add to the
    // dropped count.
    rig.frame(100.2, FrameStatus::idle);
    rig.clock = 101;
    auto summary = rig.recorder->stop();
    EXPECT_EQ(summary.dropped, 1);
    EXPECT_EQ(summary.frames, 1);
    EXPECT_EQ(firstTold, std::optional<double>(100.0));
    EXPECT_EQ(summary.start, 100.0);
}

// Pictures lost are the ticks of the take's rate that found the screen changing but left no picture in the
// movie: the gaps between its pictures, up to the stop, except where the screen was still.
TEST(Recorder, PicturesLostAreTheTicksOfTheRateInTheGapsWhileTheScreenChanged)
{
    struct Case {
        const char* name;
        std::vector<std::pair<double, FrameStatus>> ticks;
        double stopAt;
        int frames;
        int dropped;
    };
    const auto picture = FrameStatus::complete;
    const auto still = FrameStatus::idle;
    const Case cases[] = {
        {"every tick a picture", {{100.0, picture}, {100.1, picture}, {100.2, picture}, {100.3, still}}, 101, 3, 0},
        {"a gap while the screen changed", {{100.0, picture}, {100.1, picture}, {100.5, picture}, {100.6, still}}, 101, 3, 3},
        {"a gap while it was still", {{100.0, picture}, {100.1, still}, {100.5, picture}, {100.6, still}}, 101, 2, 0},
        {"changing until a still tick", {{100.0, picture}, {100.3, still}, {100.5, picture}, {100.6, still}}, 101, 2, 2},
        {"no picture up to the stop", {{100.0, picture}, {100.1, picture}}, 101, 2, 8},
        {"a late tick's own count is not added", {{100.0, picture}, {100.4, picture}, {100.5, still}}, 101, 2, 3},
    };
    for (const auto& c : cases) {
        Rig rig;
        rig.recorder->start(Rig::display(), std::nullopt, 10, {}, rig.file);
        // Each picture also claims three missed ticks of its own. The recorder must not add them
        // to the gaps it finds: the first case has to stay at 0 and the last one at 3, not more.
        for (const auto& [time, status] : c.ticks) rig.frame(time, status, status == picture ? 3 : 0);
        rig.clock = c.stopAt;
        const auto summary = rig.recorder->stop();
        EXPECT_EQ(summary.frames, c.frames) << c.name;
        EXPECT_EQ(summary.dropped, c.dropped) << c.name;
    }
}

// A write that fails (a full disk) is said at once, once, with the moment of the take it happened at; nothing
// is written after it, and the stop fails with that sentence.
TEST(Recorder, AWriteThatFailsIsSaidAtOnceByWhatItWasAndWhen)
{
    Rig rig;
    std::vector<std::string> told;
    rig.recorder->onWriteFailed = [&](std::string reason) { told.push_back(std::move(reason)); };
    rig.recorder->start(Rig::display(), std::nullopt, 10, {true, false}, rig.file);
    rig.frame(100.0);
    rig.sound(StreamOutputType::audio, 100.0);
    // The first frame has to be in the movie before the failure is set, so that the failure falls
    // into a running take and the frames written can be compared at the end.
    ASSERT_TRUE(TestSupport::waitUntil([&] { std::lock_guard l(rig.output->mutex); return !rig.output->frames.empty(); }));
    ASSERT_TRUE(rig.output->settings.failed);
    // The take began with the frame at 100.0, so this moment is 15.7 s into it. The text cuts the
    // fraction off and says 0:15.
    rig.clock = 115.7;
    const MediaKit::WriterError full(MediaKit::WriterError::Kind::cannotWrite, std::strerror(ENOSPC));
    { std::lock_guard l(rig.output->mutex); rig.output->failure = full.message(); }
    // Plays the writer reporting the failure through the callback it was given in its settings.
    // The log's failure is set before this, so the callback and failure() tell the same story.
    rig.output->settings.failed(full);
    // Sent after the failure; the list of frames at the end of the test must still hold only
    // 100.0.
    rig.frame(115.8);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !told.empty(); }));
    // A wait that cannot succeed: it gives a second report 100 ms to turn up, so that the single
    // entry below really means it was said once.
    TestSupport::waitUntil([] { return false; }, 100);
    EXPECT_EQ(told, std::vector<std::string>{"The disk is full: the recording was stopped at 0:15."});
    rig.clock = 118;
    try {
        rig.recorder->stop();
        FAIL();
    } catch (const Recorder::Failure& failure) {
        EXPECT_EQ(failure.kind(), Recorder::Failure::Kind::writer);
        EXPECT_EQ(failure.message(), "The disk is full: the recording was stopped at 0:15.");
    }
    std::lock_guard l(rig.output->mutex);
    EXPECT_EQ(rig.output->frames, std::vector<double>{100.0});
    // The movie ends where the write failed, at 115.7, and not at the stop at 118.
    EXPECT_DOUBLE_EQ(rig.output->end.value_or(0), 115.7);

    // A used-up quota counts as a full disk too. The time is cut down to whole seconds, so 75.9
    // becomes 1:15.
    EXPECT_EQ(Recorder::writeFailureText(MediaKit::WriterError(MediaKit::WriterError::Kind::cannotWrite,
                                                               std::strerror(EDQUOT)).message(), 75.9),
              "The disk is full: the recording was stopped at 1:15.");
    // A reason other than a full disk is kept word for word in brackets, and the seconds are
    // filled up to two digits.
    EXPECT_EQ(Recorder::writeFailureText("The file could not be written: Input/output error", 3),
              "The video could not be written: the recording was stopped at 0:03 (The file could not be written: "
              "Input/output error).");
}

// Two ways to have no picture end in a failure: a stop without a start, and a take that got only a
// report of a still screen. In the second the writer has already been made, so it must be
// cancelled and not finished.
TEST(Recorder, StopWithoutAFrameFailsAndRemovesTheFile)
{
    {
        Rig rig;
        try {
            rig.recorder->stop();
            FAIL();
        } catch (const Recorder::Failure& failure) {
            EXPECT_EQ(failure.message(), "The screen did not send a single frame.");
        }
    }
    Rig rig;
    rig.recorder->start(Rig::display(), std::nullopt, 60, {}, rig.file);
    rig.frame(100.0, FrameStatus::idle);
    try {
        rig.recorder->stop();
        FAIL();
    } catch (const Recorder::Failure& failure) {
        EXPECT_EQ(failure.kind(), Recorder::Failure::Kind::noFrames);
    }
    EXPECT_TRUE(rig.output->cancelled);
    EXPECT_FALSE(rig.output->finished);
    EXPECT_TRUE(rig.stream->stopped);
    // A second stop finds nothing to finish.
    EXPECT_THROW(rig.recorder->stop(), Recorder::Failure);
}

TEST(Recorder, AFailedWriterIsCancelledWithItsOwnText)
{
    Rig rig;
    rig.recorder->start(Rig::display(), std::nullopt, 60, {}, rig.file);
    rig.frame(100.0);
    rig.recorder->stop();  // drain
    Rig failing;
    failing.recorder->start(Rig::display(), std::nullopt, 60, {}, failing.file);
    failing.frame(100.0);
    // Waits until a picture is in the movie, so that the stop fails because of the writer and not
    // because no frame came.
    ASSERT_TRUE(TestSupport::waitUntil([&] { std::lock_guard l(failing.output->mutex); return !failing.output->frames.empty(); }));
    { std::lock_guard l(failing.output->mutex); failing.output->failure = "disk full"; }
    try {
        failing.recorder->stop();
        FAIL();
    } catch (const Recorder::Failure& failure) {
        EXPECT_EQ(failure.kind(), Recorder::Failure::Kind::writer);
        // Here the failure is found only at the stop, with no report through the callback, so the
        // writer's text is passed on as it is, without a time.
        EXPECT_EQ(failure.message(), "disk full");
    }
    EXPECT_TRUE(failing.output->cancelled);
}

// The output is already made when the capture refuses to start, so start has to cancel it before
// the error leaves. The error keeps its own type, and the recorder is left with nothing to stop.
TEST(Recorder, AFailedStartCancelsTheWriterAndPassesTheErrorOn)
{
    Rig rig;
    rig.stream->failStart = true;
    EXPECT_THROW(rig.recorder->start(Rig::display(), std::nullopt, 60, {}, rig.file), CaptureError);
    EXPECT_TRUE(rig.output->cancelled);
    EXPECT_THROW(rig.recorder->stop(), Recorder::Failure);
}

TEST(Recorder, SoundBeforeTheFirstFrameIsLeftOutAndTracksFollowWhatWasMade)
{
    Rig rig;
    rig.recorder->start(Rig::display(), std::nullopt, 60, {true, true}, rig.file);
    ASSERT_EQ(rig.output->settings.sounds.size(), 2u);
    // Lasts 10 ms and is over at 99.01, long before the movie opens at 100.0, so none of it
    // belongs in the movie.
    rig.sound(StreamOutputType::microphone, 99.0);  // before the first frame
    rig.frame(100.0);
    rig.sound(StreamOutputType::microphone, 100.05);
    rig.clock = 103;
    auto summary = rig.recorder->stop();
    // The two answers differ: sound says which tracks were made, heard says which of them received
    // something from the capture.
    EXPECT_EQ(summary.sound, (RodeDid::Sound{true, true}));
    // The computer's sound was never heard; its track is still there, filled with silence to the end.
    EXPECT_EQ(summary.heard, (RodeDid::Sound{false, true}));
    ASSERT_FALSE(rig.output->sounds.empty());
    EXPECT_EQ(rig.output->sounds.front(), std::make_pair(1, 100.05));
    bool systemPadded = false;
    // The stop is at 103 and the buffers are short, so silence on track 0 that starts after 102.9
    // shows that the filling goes on to the end of the movie.
    for (auto [track, time] : rig.output->sounds) systemPadded = systemPadded || (track == 0 && time > 102.9);
    EXPECT_TRUE(systemPadded);
}

// A sound server's record stream can take a second to send its first sound: the picture begins only once the
// sounds have, and sound that arrived before the first frame but is heard after it is kept.
TEST(Recorder, ThePictureBeginsOnceTheSoundsHaveAndEarlySoundHeardAfterTheFirstFrameIsKept)
{
    Rig rig;
    rig.recorder->start(Rig::display(), std::nullopt, 60, {true, true}, rig.file);
    EXPECT_EQ(rig.stream->awaitedSound, std::optional<double>(Recorder::soundStartWait));
    EXPECT_TRUE(rig.stream->awaitedBeforeStart);
    rig.sound(StreamOutputType::audio, 99.0);         // wholly before the first frame
    rig.sound(StreamOutputType::audio, 100.02);       // sent before the first frame, heard after it
    // Covers 99.995 to 100.005, so half of it is heard after the movie opens. It is kept whole and
    // with its own stamp, as the expected list shows.
    rig.sound(StreamOutputType::microphone, 99.995);  // reaches past the first frame
    rig.frame(100.0);
    rig.sound(StreamOutputType::audio, 100.03);
    rig.clock = 101;
    auto summary = rig.recorder->stop();
    EXPECT_EQ(summary.start, 100.0);
    // The sounds held back for the first frame come out in the order they arrived, ahead of the
    // one sent after it. Only the first three are compared, as silence may follow them to fill the
    // tracks.
    const std::vector<std::pair<int, double>> written(rig.output->sounds.begin(), rig.output->sounds.begin() + 3);
    EXPECT_EQ(written, (std::vector<std::pair<int, double>>{{0, 100.02}, {1, 99.995}, {0, 100.03}}));
}

// Only the microphone is asked for, so its track is number 0. The sounds are sent from inside
// stopCapture, when the end is already fixed at 101.
TEST(Recorder, SoundDeliveredWhileStoppingEndsAtTheStop)
{
    Rig rig;
    rig.recorder->start(Rig::display(), std::nullopt, 60, {false, true}, rig.file);
    rig.frame(100.0);
    rig.clock = 101;
    // 0.1 s stamped 20 ms before the stop, and one wholly after it.
    rig.stream->whileStopping = [&] {
        rig.sound(StreamOutputType::microphone, 100.98, 4800);
        rig.sound(StreamOutputType::microphone, 101.08, 4800);
    };
    auto summary = rig.recorder->stop();
    EXPECT_DOUBLE_EQ(summary.duration, 1.0);
    ASSERT_FALSE(rig.output->sounds.empty());
    EXPECT_EQ(rig.output->sounds.front(), std::make_pair(0, 100.98));
    // From 100.98 to the stop at 101 there are 0.02 s, which at 48000 Hz is 960 of the 4800
    // frames. The rest is cut off, and the buffer stamped 101.08 is left out whole.
    EXPECT_EQ(rig.output->soundFrames.front(), 960);
    for (auto [track, time] : rig.output->sounds) EXPECT_LT(time, 101.0);
}

// Both sounds are asked for, but the capture offers only the microphone. The tracks are numbered
// by what is really made, so the microphone moves from 1 to 0; a fixed number would point past the
// single track.
TEST(Recorder, ASoundTheServerCannotGiveGetsNoTrackAndTheMicrophoneKeepsItsPlace)
{
    Rig rig;
    rig.stream->outputs = {StreamOutputType::screen, StreamOutputType::microphone};
    rig.recorder->start(Rig::display(), std::nullopt, 60, {true, true}, rig.file);
    ASSERT_EQ(rig.output->settings.sounds.size(), 1u);
    EXPECT_EQ(rig.output->settings.sounds[0].channels, 1);
    rig.frame(100.0);
    rig.sound(StreamOutputType::microphone, 100.0);
    rig.clock = 101;
    auto summary = rig.recorder->stop();
    EXPECT_EQ(summary.sound, (RodeDid::Sound{false, true}));
    EXPECT_EQ(rig.output->sounds.front().first, 0);
}

TEST(Recorder, FedMicrophoneSoundReachesItsTrackWithoutCapturingIt)
{
    Rig rig;
    // Set before the start, because the start decides from it whether the capture is told to take
    // the microphone.
    rig.recorder->microphoneIsFed = true;
    rig.stream->outputs = {StreamOutputType::screen};
    rig.recorder->start(Rig::display(), std::nullopt, 60, {false, true}, rig.file);
    EXPECT_FALSE(rig.stream->configuration.captureMicrophone);
    rig.frame(100.0);
    // Goes in past the capture handlers, yet counts as heard like captured sound, although the
    // capture offers nothing but the screen.
    rig.recorder->feed(SoundBuffer{std::vector<float>(480), 1, 100.0}, StreamOutputType::microphone);
    rig.clock = 101;
    auto summary = rig.recorder->stop();
    EXPECT_TRUE(summary.heard.microphone);
}

// The environment is built by hand so that makeStream can be held up in the middle of a start. The
// stop comes from a second thread meanwhile, and has to wait until there is a capture it can stop.
// If it returned early, the start would go on to leave a capture running that nobody ends.
TEST(Recorder, AStopDuringAStartWaitsForItAndStopsTheCapture)
{
    Rig rig;
    std::mutex holdStart;
    // Locked before the starting thread exists, so makeStream cannot get through before the test
    // lets it.
    std::unique_lock held(holdStart);
    Recorder::Environment environment;
    environment.makeStream = [&](const ContentFilter&, const StreamConfiguration&) {
        std::lock_guard wait(holdStart);  // the start is under way until the test lets it go
        return std::make_unique<FakeStream>(rig.stream);
    };
    environment.makeOutput = [&](const std::filesystem::path&, const MediaKit::MediaWriter::Settings&) {
        return std::make_unique<FakeOutput>(rig.output);
    };
    environment.now = [&] { return rig.clock.load(); };
    Recorder recorder(environment);
    std::thread starting([&] { recorder.start(Rig::display(), std::nullopt, 60, {}, rig.file); });
    std::atomic<bool> stopped{false};
    std::thread stopping([&] {
        // Gives the start time to reach makeStream, so that the stop arrives while it is under
        // way. The test looks 50 ms after that, when a stop that did not wait would have returned.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        // No frame was sent, so this stop ends in a failure. It has to be caught here: an
        // exception that leaves a thread's function ends the whole program.
        try {
            recorder.stop();
        } catch (const Recorder::Failure&) {
        }
        stopped = true;
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_FALSE(stopped.load());
    held.unlock();
    starting.join();
    stopping.join();
    EXPECT_TRUE(rig.stream->stopped);
    EXPECT_TRUE(rig.output->cancelled);  // no frame came: nothing is left running without a writer
}
