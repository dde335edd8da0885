/*
 * Feeds made-up pictures and sound to Recorder, CameraTakeRecorder and WebcamRecorder, makes their
 * writer fail at a chosen point, and checks both the failure they report and the files left on
 * disk. FailingOutput wraps MediaKit's real writer and reaches the recorders through their
 * replaceable output maker, so what comes before the failure lands in a real file that MovieProbe
 * can read back. A failure after a whole fragment is on disk must keep the movie; one before the
 * first frame must leave no file. The camera and webcam tests therefore wait for a fragment before
 * they feed the picture that brings the failure.
 */
#include <CaptureKit/CameraHub.h>
#include <CaptureKit/CameraTakeRecorder.h>
#include <CaptureKit/Recorder.h>
#include <CaptureKit/WebcamRecorder.h>

#include <AsyncKit/Executor.h>
#include <AsyncKit/TaskHandle.h>
#include <TestSupport.h>

#include "MovieProbe.h"

#include <gtest/gtest.h>

#include <atomic>
#include <limits>
#include <mutex>
#include <thread>

using namespace CaptureKit;
namespace fs = std::filesystem;

namespace {

// When a writer made to fail fails: never, at a picture at or past `failAt` seconds from the first (from the start
// when below 0), or only at its finish.
struct FailAt {
    // No time ever reaches infinity, so a default FailAt never fails.
    double seconds = std::numeric_limits<double>::infinity();
    bool finish = false;
};

// MediaKit's writer, made to fail as a full disk would once it is handed a picture at or past `failAt` (seconds
// from the first; below 0, from the start): from then on it refuses everything and reports the failure. Made to
// fail at its finish, it leaves the file as its fragments stand, as a finish that cannot write the end does.
class FailingOutput : public MovieOutput {
public:
    // A negative time sets failed_ at once, so the very first picture is refused and nothing
    // reaches the real writer.
    FailingOutput(std::unique_ptr<MovieOutput> writer, FailAt failAt)
        : writer_(std::move(writer)), failAt_(failAt.seconds), failsAtFinish_(failAt.finish), failed_(failAt.seconds < 0)
    {
    }

    static std::unique_ptr<MovieOutput> make(const fs::path& path, const MediaKit::MediaWriter::Settings& settings,
                                             double failAt)
    {
        return std::make_unique<FailingOutput>(MovieOutput::writer(path, settings), FailAt{failAt, false});
    }
    // Returns a maker that wraps a new real writer on each call, with its own copy of failAt, so
    // one maker can serve several files.
    static MovieOutputMaker maker(FailAt failAt)
    {
        return [failAt](const fs::path& path, const MediaKit::MediaWriter::Settings& settings) -> std::unique_ptr<MovieOutput> {
            return std::make_unique<FailingOutput>(MovieOutput::writer(path, settings), failAt);
        };
    }

    void startSession(double seconds) override
    {
        // Kept because failAt_ counts from here: with a session starting at 1000 and a failAt of
        // 3.5, the failure comes with the first picture at 1003.5 or later.
        start_ = seconds;
        writer_->startSession(seconds);
    }
    // Says ready even while the real writer is busy, so a recorder has no cause to drop a picture;
    // appendVideo does the waiting instead.
    bool isReadyForVideo() const override { return !failed_; }
    bool appendVideo(const MediaKit::Frame& frame, double seconds) override
    {
        if (failed_) return false;
        // Waits for the live encoder rather than losing the picture, so what reaches the file does not depend
        // on how busy the machine is.
        while (!writer_->isReadyForVideo() && !writer_->failure())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        // The picture that triggers the failure is still handed on and its result returned.
        // Refusal starts with the next call, while failure() reports the full disk from here on.
        const bool taken = writer_->appendVideo(frame, seconds);
        if (seconds - start_ >= failAt_) failed_ = true;
        return taken;
    }
    bool appendSound(int track, const float* samples, int frames, double seconds) override
    {
        return !failed_ && writer_->appendSound(track, samples, frames, seconds);
    }
    // Passed on even after the failure, as are cancel and keepAsWritten, so the recorder under
    // test still decides what becomes of the real file.
    void endSession(double seconds) override { writer_->endSession(seconds); }
    void finish() override
    {
        // Thrown before the real writer's finish is called, so the end of the file is never
        // written.
        if (failsAtFinish_) throw MediaKit::WriterError(MediaKit::WriterError::Kind::cannotFinish, "disk full");
        writer_->finish();
    }
    void cancel() override { writer_->cancel(); }
    bool keepAsWritten() override { return writer_->keepAsWritten(); }
    std::optional<std::string> failure() const override
    {
        // The staged failure comes first; otherwise a real one from the wrapped writer is passed
        // on and not hidden.
        if (failed_) return std::string("The disk is full.");
        return writer_->failure();
    }

private:
    std::unique_ptr<MovieOutput> writer_;
    double failAt_;
    bool failsAtFinish_;
    double start_ = 0;
    // Atomic, so one thread can ask about a failure while another appends.
    std::atomic<bool> failed_;
};

// Hands the recorder pictures and sound through the handlers it gave the stream.
class HandStream : public CaptureStream {
public:
    explicit HandStream(std::shared_ptr<Handlers> handlers) : handlers_(std::move(handlers)) {}
    // Writes through the shared pointer, so the test can call the handlers although the recorder
    // owns the stream. They are set only once the capture has started.
    void startCapture(Handlers handlers) override { *handlers_ = std::move(handlers); }
    void stopCapture() override {}
    std::vector<StreamOutputType> outputs() const override
    {
        return {StreamOutputType::screen, StreamOutputType::audio};
    }

private:
    std::shared_ptr<Handlers> handlers_;
};

// A display of 64 by 48, the same size as the pictures fed to the recorder.
ContentFilter display() { return ContentFilter{ContentFilter::DisplayContent{CaptureKit::Display{1, {0, 0, 64, 48}, "screen"}, {}}}; }

// A screen recording of `seconds` of pictures (ten a second) and sound, its writer failing at `failAt`.
Recorder::Failure failingTake(const fs::path& file, double seconds, double failAt)
{
    auto handlers = std::make_shared<CaptureStream::Handlers>();
    Recorder::Environment environment;
    environment.makeStream = [handlers](const ContentFilter&, const StreamConfiguration&) {
        return std::make_unique<HandStream>(handlers);
    };
    environment.makeOutput = [failAt](const fs::path& path, const MediaKit::MediaWriter::Settings& settings) {
        return FailingOutput::make(path, settings, failAt);
    };
    const double zero = 1000;
    // The clock already stands at the end of the take. With 14 seconds it reads 1014, which is why
    // the failure's text names 0:14 although the writer failed at 13.
    environment.now = [zero, seconds] { return zero + seconds; };
    Recorder recorder(environment);
    recorder.start(display(), std::nullopt, 10, RodeDid::Sound{true, false}, file);
    // Pictures are at 0, 0.1 and so on, with the end left out: 14 seconds give 140 pictures, the
    // last at 13.9. Each comes with a block of two-channel sound at the same time.
    for (int i = 0; i * 0.1 < seconds; ++i) {
        const double time = zero + i * 0.1;
        handlers->frame(CapturedFrame{MediaKit::Frame(64, 48), time, FrameStatus::complete});
        handlers->sound(StreamOutputType::audio, SoundBuffer{std::vector<float>(4800 * 2, 0.1f), 2, time});
    }
    try {
        recorder.stop();
    } catch (const Recorder::Failure& failure) {
        return failure;
    }
    // Reached only if stop() did not throw. The noFrames failure returned here also fails the
    // callers' check for the writer kind.
    ADD_FAILURE() << "the take stopped without a failure";
    return Recorder::Failure(Recorder::Failure::Kind::noFrames, "");
}

} // namespace

TEST(Recorder, AWriterFailingAfterItsFirstFragmentKeepsTheMovieAsWritten)
{
    const fs::path file = TestSupport::makeTempFolder("kept") / "screen.mov";
    const auto failure = failingTake(file, 14, 13);
    EXPECT_EQ(failure.kind(), Recorder::Failure::Kind::writer);
    // Said as the recorder says a write that failed, with the moment of the take it was noticed at.
    EXPECT_STREQ(failure.what(), "The video could not be written: the recording was stopped at 0:14 (The disk is full.).");
    // Asserted, not just expected, because the lines below read through it.
    ASSERT_TRUE(failure.kept);
    EXPECT_EQ(failure.kept->start, 1000);
    EXPECT_EQ(failure.kept->sound, (RodeDid::Sound{true, false}));
    ASSERT_TRUE(fs::exists(file));
    const auto probe = MovieProbe::read(file);
    ASSERT_TRUE(probe.ok);
    ASSERT_EQ(probe.streams.size(), 2u);
    EXPECT_EQ(probe.streams[0].codecType, "video");
    EXPECT_EQ(probe.streams[1].codecType, "audio");
    // At least the first fragment's pictures, never more than were taken.
    EXPECT_GE(probe.duration, 0.4);
    // The last picture to reach the real writer is the one at 13, shown for 0.1 seconds; 13.2
    // leaves a little slack.
    EXPECT_LE(probe.duration, 13.2);
}

TEST(Recorder, AWriterFailingBeforeAnyFrameLeavesNoMovie)
{
    const fs::path file = TestSupport::makeTempFolder("kept") / "screen.mov";
    const auto failure = failingTake(file, 1, -1);
    EXPECT_EQ(failure.kind(), Recorder::Failure::Kind::writer);
    EXPECT_FALSE(failure.kept);
    EXPECT_FALSE(fs::exists(file));
}

TEST(CameraTakeRecorder, AWriterFailingAfterItsFirstFragmentKeepsTheMovieAsWritten)
{
    struct Case {
        const char* name;
        double failAt;
        bool kept;
    };
    for (const Case c : {Case{"after fragments", 3.5, true}, Case{"before any frame", -1, false}}) {
        const fs::path file = TestSupport::makeTempFolder("keptcam") / "screen.mov";
        CameraTakeRecorder::Environment environment;
        environment.makeOutput = [c](const fs::path& path, const MediaKit::MediaWriter::Settings& settings) {
            return FailingOutput::make(path, settings, c.failAt);
        };
        environment.microphoneAllowed = [] { return false; };
        // The moment just after the take: forty pictures from 1000, 0.1 seconds apart, end with
        // the one at 1003.9.
        environment.now = [] { return 1004.0; };
        CameraTakeRecorder recorder(environment);
        recorder.prepare(file, std::nullopt, 30, false, false);
        // The wait comes at i = 30, 3.0 seconds into the take. The failure comes at 3.5, so the
        // pictures that lead to it are not fed until a fragment is on disk.
        for (int i = 0; i < 40; ++i) {
            recorder.feedVideo(MediaKit::Frame(64, 48), 1000 + i * 0.1);
            // Fragments are cut by the wall clock: the first reaches the disk before the writer fails.
            if (c.kept && i == 30)
                ASSERT_TRUE(TestSupport::waitUntil([&] { return MediaKit::MediaWriter::holdsWholeFragment(file); },
                                                   20000)) << c.name;
        }
        // Runs stop() on the pool while the test waits with a limit, so a stop that hangs fails
        // the test and does not block it. result() then rethrows the recorder's failure.
        auto stopping = AsyncKit::spawn(AsyncKit::poolExecutor(), recorder.stop());
        ASSERT_TRUE(TestSupport::waitUntil([&] { return stopping.isFinished(); }, 20000)) << c.name;
        try {
            stopping.result();
            ADD_FAILURE() << c.name << ": stopped without a failure";
        } catch (const CameraTakeRecorder::Failure& failure) {
            EXPECT_EQ(failure.kind(), CameraTakeRecorder::Failure::Kind::writer) << c.name;
            EXPECT_EQ(failure.kept.has_value(), c.kept) << c.name;
            EXPECT_EQ(fs::exists(file), c.kept) << c.name;
            if (!c.kept) continue;
            EXPECT_EQ(failure.kept->start, 1000) << c.name;
            const auto probe = MovieProbe::read(file);
            ASSERT_TRUE(probe.ok) << c.name;
            EXPECT_GE(probe.duration, 0.4) << c.name;
        }
    }
}

TEST(CameraTakeRecorder, AFinishThatFailsKeepsTheMovieAndTheSoundFileBesideIt)
{
    struct Case {
        const char* name;
        FailAt movie;
        // Empty in all the cases below, so the sound's own writer never fails; what happens to the
        // sound file follows from the movie's failure.
        FailAt sound;
        std::string text;
        bool movieKept;
        bool soundKept;
    };
    // In the first two cases both files stay. In the third the sound file goes too, although its
    // writer is in order, since there is no movie for it to belong to.
    const std::vector<Case> cases{
        {"the movie's finish fails", {.finish = true}, {}, "The file could not be finished: disk full", true, true},
        {"the movie fails while writing", {.seconds = 3.5}, {}, "The disk is full.", true, true},
        {"the movie fails before its first frame", {.seconds = -1}, {}, "The disk is full.", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path folder = TestSupport::makeTempFolder("keptvoice");
        const fs::path movie = folder / "clip.mov", voice = folder / "voice.m4a";
        CameraTakeRecorder::Environment environment;
        environment.makeOutput = [c](const fs::path& path, const MediaKit::MediaWriter::Settings& settings) {
            // The recorder asks the same maker for both files, and the extension decides which
            // failure each one gets.
            return FailingOutput::maker(path.extension() == ".m4a" ? c.sound : c.movie)(path, settings);
        };
        environment.microphoneAllowed = [] { return false; };
        environment.now = [] { return 1004.0; };
        CameraTakeRecorder recorder(environment);
        recorder.prepare(movie, voice, 30, true, false);
        for (int i = 0; i < 40; ++i) {
            recorder.feedVideo(MediaKit::Frame(64, 48), 1000 + i * 0.1);
            recorder.feedAudio(SoundBuffer{std::vector<float>(4800, 0.1f), 1, 1000 + i * 0.1});
            // Fragments are cut by the wall clock: the first reach the disk before the writer fails.
            if (c.movieKept && i == 30)
                ASSERT_TRUE(TestSupport::waitUntil([&] {
                    return MediaKit::MediaWriter::holdsWholeFragment(movie) && MediaKit::MediaWriter::holdsWholeFragment(voice);
                }, 20000));
        }
        auto stopping = AsyncKit::spawn(AsyncKit::poolExecutor(), recorder.stop());
        ASSERT_TRUE(TestSupport::waitUntil([&] { return stopping.isFinished(); }, 20000));
        try {
            stopping.result();
            ADD_FAILURE() << "stopped without a failure";
        } catch (const CameraTakeRecorder::Failure& failure) {
            EXPECT_EQ(failure.kind(), CameraTakeRecorder::Failure::Kind::writer);
            EXPECT_EQ(failure.what(), c.text);
            EXPECT_EQ(failure.kept.has_value(), c.movieKept);
            EXPECT_EQ(failure.keptSeparateAudio, c.soundKept);
        }
        // The disk must agree with what the failure reported about each file.
        EXPECT_EQ(fs::exists(movie), c.movieKept);
        EXPECT_EQ(fs::exists(voice), c.soundKept);
        if (c.movieKept) {
            const auto probe = MovieProbe::read(movie);
            ASSERT_TRUE(probe.ok);
            // The movie never got its proper end, yet it must read back without errors.
            EXPECT_EQ(probe.errors, "");
            EXPECT_GE(probe.duration, 0.4);
        }
        if (c.soundKept) {
            const auto probe = MovieProbe::read(voice);
            ASSERT_TRUE(probe.ok);
            EXPECT_EQ(probe.errors, "");
            ASSERT_EQ(probe.streams.size(), 1u);
            EXPECT_EQ(probe.streams[0].codecType, "audio");
            EXPECT_GE(probe.duration, 0.4);
        }
    }
}

TEST(WebcamRecorder, AFinishThatFailsKeepsTheMovieAsWritten)
{
    struct Case {
        const char* name;
        FailAt failAt;
        // This recorder returns its outcome as a value and does not throw. A failure before any
        // frame gives written = false with no failure text, unlike the camera take above.
        WebcamRecorder::Ending ending;
    };
    const std::vector<Case> cases{
        {"at its finish", {.finish = true}, {true, "The file could not be finished: disk full"}},
        {"while writing, after fragments", {.seconds = 3.5}, {true, "The disk is full."}},
        {"before any frame", {.seconds = -1}, {false, std::nullopt}},
        {"never", {}, {true, std::nullopt}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path file = TestSupport::makeTempFolder("keptwebcam") / "camera.mov";
        WebcamRecorder recorder(CameraHub::shared(), FailingOutput::maker(c.failAt));
        recorder.prepare(file);
        recorder.begin(1000);
        for (int i = 0; i < 40; ++i) {
            recorder.feed(MediaKit::Frame(64, 48), 1000 + i * 0.1);
            // Waits only where a file is expected; with a writer that refuses everything no
            // fragment would come, and the wait would run out.
            if (c.ending.written && i == 30)
                ASSERT_TRUE(TestSupport::waitUntil([&] { return MediaKit::MediaWriter::holdsWholeFragment(file); }, 20000));
        }
        auto finishing = AsyncKit::spawn(AsyncKit::poolExecutor(), recorder.finish(1004));
        ASSERT_TRUE(TestSupport::waitUntil([&] { return finishing.isFinished(); }, 20000));
        EXPECT_EQ(finishing.result(), c.ending);
        EXPECT_EQ(fs::exists(file), c.ending.written);
        if (!c.ending.written) continue;
        const auto probe = MovieProbe::read(file);
        ASSERT_TRUE(probe.ok);
        EXPECT_EQ(probe.errors, "");
        ASSERT_EQ(probe.streams.size(), 1u);
        // After a failure only the first fragment is certain, hence 0.4. A clean finish must hold
        // the whole take, whose last picture is at 3.9 seconds.
        EXPECT_GE(probe.duration, c.ending.failure ? 0.4 : 3.9);
    }
}
