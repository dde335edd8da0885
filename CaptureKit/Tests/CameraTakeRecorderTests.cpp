/*
 * Tests the recorder that turns camera pictures and sound into a movie, with the sound inside it
 * or in a file of its own. Most tests feed pictures and sound by hand at chosen times, let logging
 * writers note what they are told, and set the moment of the stop themselves, so times and counts
 * can be checked exactly. Others use the real writer and probe the files on disk, or run the
 * recorder over a hub with a synthetic camera. Feeding only queues work, so a test stops the
 * recorder or waits for a count before it reads a log.
 */
#include <CaptureKit/CameraHub.h>
#include <CaptureKit/CameraTakeRecorder.h>
#include <CaptureKit/HostClock.h>
#include <CaptureKit/SyntheticCamera.h>

#include <AsyncKit/Executor.h>
#include <AsyncKit/TaskHandle.h>
#include <TestSupport.h>

#include "MovieProbe.h"

#include <QProcess>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <mutex>
#include <thread>
#include <variant>

using namespace CaptureKit;
using Summary = CameraTakeRecorder::Summary;

namespace {

// Milliseconds, used both for waitUntil and for QProcess. It is a limit for slow machines; a wait
// that succeeds ends early.
constexpr int longWait = 60000;
// The time in seconds of the first picture in most tests. As it is far from 0, a time on the
// feed's clock (100.5) cannot be mistaken for one counted from the movie's start (0.5).
constexpr double zero = 100;

// What a writer was told, kept after the recorder lets go of it.
struct CameraOutputLog {
    std::filesystem::path path;
    MediaKit::MediaWriter::Settings settings;
    // Empty until a session starts, so a test can tell a writer that was made from one that has
    // begun to write.
    std::optional<double> start;
    std::vector<double> frames;
    std::vector<int> marks; // each written picture's first byte, to tell which picture went in
    struct Sound {
        double time;
        int frames;
        float first; // the first sample written, to tell which part of a buffer went in
    };
    std::vector<Sound> sounds;
    std::optional<double> end;
    bool finished = false;
    bool cancelled = false;
    // Set by the test: the writer fails while writing, or cannot be finished.
    std::optional<std::string> failure;
    // Having a value is what makes finish throw; the value is the text that the error carries.
    std::optional<std::string> finishFailure;
    // Set by the test: every picture after the first pushes the one before out of the writer's queue.
    bool givesWay = false;
    // Set by the test: runs on the recorder's queue as each picture is appended.
    std::function<void()> whileAppending;
    // The end may be told from the stop's own thread while the queue appends.
    std::atomic<bool> endTold{false};
};

// Writes nothing to disk: each call is noted in a log shared with the test. The recorder owns this
// object and may destroy it at the end of a take, while the test goes on reading the log.
class LoggedOutput : public MovieOutput {
public:
    explicit LoggedOutput(std::shared_ptr<CameraOutputLog> log) : log_(std::move(log)) {}
    void startSession(double seconds) override { log_->start = seconds; }
    bool isReadyForVideo() const override { return true; }
    bool appendVideo(const MediaKit::Frame& frame, double seconds) override
    {
        // A failing writer refuses the picture before the hook runs or anything is noted, so such
        // a log holds no frames at all.
        if (log_->failure) return false;
        if (log_->whileAppending) log_->whileAppending();
        log_->frames.push_back(seconds);
        // Only the first byte is kept. A test that wants to tell pictures apart fills each with
        // its own number; a null frame gives -1, which no byte can be.
        log_->marks.push_back(frame.isNull() ? -1 : frame.data()[0]);
        return true;
    }
    bool appendSound(int, const float* samples, int frames, double seconds) override
    {
        if (log_->failure) return false;
        // Reads the first sample, so a call has to carry at least one frame.
        log_->sounds.push_back({seconds, frames, samples[0]});
        return true;
    }
    void endSession(double seconds) override
    {
        // The time is stored before the atomic flag is set. A thread that has seen endTold as true
        // can therefore read end without a lock; the other order would break that.
        log_->end = seconds;
        log_->endTold = true;
    }
    void finish() override
    {
        // Thrown before finished is set, so a log never shows a writer as both failed in finishing
        // and finished.
        if (log_->finishFailure) throw MediaKit::WriterError(MediaKit::WriterError::Kind::cannotFinish, *log_->finishFailure);
        log_->finished = true;
    }
    void cancel() override { log_->cancelled = true; }
    std::int64_t framesReplaced() const override
    {
        // A running total, not a count since the last call. With four pictures appended it gives
        // 3, as only the newest is left; the lower bound of 0 is for a writer that has had no
        // picture yet.
        return log_->givesWay ? std::max<std::int64_t>(0, std::int64_t(log_->frames.size()) - 1) : 0;
    }
    std::optional<std::string> failure() const override { return log_->failure; }

private:
    std::shared_ptr<CameraOutputLog> log_;
};

// Writers that only keep a log: the movie's and the sound file's, in the order they were made.
struct Outputs {
    // Guards the list of logs, which the recorder's side adds to while the test searches it. The
    // contents of a log are not covered by it.
    std::mutex mutex;
    std::vector<std::shared_ptr<CameraOutputLog>> made;
    std::function<void(CameraOutputLog&)> prepare; // set up each new writer (failures)
    bool refuseHevc = false;

    // The function it returns keeps a pointer to this object, so the object must outlive every
    // recorder that was given the maker.
    MovieOutputMaker maker()
    {
        return [this](const std::filesystem::path& path, const MediaKit::MediaWriter::Settings& settings) {
            // Thrown before a log is made, so a refused attempt leaves no entry and ending finds
            // the writer that was made after it.
            if (refuseHevc && settings.video && settings.video->codec == MediaKit::MediaWriter::Codec::hevc)
                throw MediaKit::WriterError(MediaKit::WriterError::Kind::videoSetUp, "no HEVC here");
            auto log = std::make_shared<CameraOutputLog>();
            log->path = path;
            log->settings = settings;
            // Runs before the mutex is taken. The mutex is not recursive, so a prepare function
            // that called ending or count would otherwise block itself for good.
            if (prepare) prepare(*log);
            std::lock_guard lock(mutex);
            made.push_back(log);
            return std::make_unique<LoggedOutput>(log);
        };
    }
    std::size_t count()
    {
        std::lock_guard lock(mutex);
        return made.size();
    }
    // Gives the first writer made for a path with this extension, dot included, or null when there
    // is none. The log stays valid after the lock is released because the caller shares its
    // ownership.
    std::shared_ptr<CameraOutputLog> ending(const char* extension)
    {
        std::lock_guard lock(mutex);
        for (auto& log : made)
            if (log->path.extension() == extension) return log;
        return nullptr;
    }
};

MediaKit::Frame picture(int width = 64, int height = 48) { return MediaKit::Frame(width, height); }

// The tests reckon with 48,000 samples a second, so 480 frames last 10 ms and 4,800 last 0.1 s.
SoundBuffer sound(double time, int frames, float value = 0.5f)
{
    SoundBuffer buffer;
    buffer.channels = 1;
    buffer.time = time;
    buffer.samples.assign(std::size_t(frames), value);
    return buffer;
}

// A buffer whose samples count up, so the first sample written tells where a cut fell.
SoundBuffer ramp(double time, int frames)
{
    // Sample number i has the value i, so a first written sample of 240 means that 240 samples, or
    // 5 ms, were cut from the front. A float holds whole numbers of this size exactly.
    auto buffer = sound(time, frames);
    for (int i = 0; i < frames; ++i) buffer.samples[std::size_t(i)] = float(i);
    return buffer;
}

// Stops the recorder and gives either the summary or the text of its failure. The stop runs on the
// pool while this thread waits, and it uses the recorder by reference, so the recorder has to live
// until the stop is done.
std::variant<Summary, std::string> stopNow(CameraTakeRecorder& recorder)
{
    auto handle = AsyncKit::spawn(AsyncKit::poolExecutor(), recorder.stop());
    // EXPECT rather than ASSERT, because GoogleTest's ASSERT macros can only be used in a function
    // that returns void.
    EXPECT_TRUE(TestSupport::waitUntil([&] { return handle.isFinished(); }, longWait));
    try {
        // Rethrows what the stop threw. Only the recorder's own Failure is turned into text;
        // another exception passes on and fails the test.
        return handle.result();
    } catch (const CameraTakeRecorder::Failure& failure) {
        return std::string(failure.what());
    }
}

// For tests in which the stop has to succeed: a failure is reported with its text, and an empty
// summary comes back so that the remaining checks still run.
Summary stopped(CameraTakeRecorder& recorder)
{
    auto result = stopNow(recorder);
    if (auto* text = std::get_if<std::string>(&result)) {
        ADD_FAILURE() << "stop failed: " << *text;
        return {};
    }
    return std::get<Summary>(result);
}

// The reverse of stopped: here a stop that succeeds is the test failure.
std::string failureOf(CameraTakeRecorder& recorder)
{
    auto result = stopNow(recorder);
    if (auto* text = std::get_if<std::string>(&result)) return *text;
    ADD_FAILURE() << "stop succeeded";
    return {};
}

// A recorder on logging writers whose stop moment the test sets.
struct RecorderRig {
    // Declared before the recorder, as is now, because the recorder's environment points at both.
    // Members are destroyed in reverse, so the recorder goes first.
    Outputs outputs;
    // Atomic, since the recorder may read it from another thread while the test sets it. Left
    // alone, it puts the stop one second after the first picture.
    std::atomic<double> now{zero + 1};
    std::optional<CameraTakeRecorder> recorder;
    std::filesystem::path folder = TestSupport::makeTempFolder("camtake");

    RecorderRig()
    {
        CameraTakeRecorder::Environment environment;
        environment.makeOutput = outputs.maker();
        environment.now = [this] { return now.load(); };
        // This concerns start, which opens the microphone. prepare goes by its own argument, so a
        // rig prepared with a microphone still gets a sound track and the test feeds the sound
        // itself.
        environment.microphoneAllowed = [] { return false; };
        recorder.emplace(environment);
    }
    // Gets the recorder ready without a camera; the test feeds the pictures. The writers are made
    // later, at the first picture, so a test may still set outputs.prepare or refuseHevc after
    // this call.
    void prepare(bool microphone, bool separate, int fps = 30, bool deferWriting = false)
    {
        std::optional<std::filesystem::path> audio;
        if (separate) audio = folder / "voice.m4a";
        recorder->prepare(folder / "screen.mov", audio, fps, microphone, deferWriting);
    }
};

} // namespace

TEST(CameraTakeRecorder, BitRateFollowsThePictureAndTheAskedRate)
{
    struct Case {
        int width, height, fps;
        std::int64_t bitRate;
    };
    // The rate is 0.07 bits for each pixel shown, kept between 4 and 32 million. 1920 × 1080 × 30
    // × 0.07 gives 4,354,560. 720p at 30 would give 1,935,360 and is raised to 4,000,000; 2160p at
    // 60 would give 34,836,480 and is lowered to 32,000,000.
    for (auto c : {Case{1920, 1080, 30, 4'354'560}, Case{1920, 1080, 60, 8'709'120}, Case{1280, 720, 30, 4'000'000},
                   Case{3840, 2160, 60, 32'000'000}}) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + "@" + std::to_string(c.fps));
        EXPECT_EQ(CameraTakeRecorder::bitRate(c.width, c.height, c.fps), c.bitRate);
        // The writer gets it from the first frame's size and the rate of the take.
        RecorderRig rig;
        rig.prepare(false, false, c.fps);
        rig.recorder->feedVideo(picture(c.width, c.height), zero);
        auto summary = stopped(*rig.recorder);
        auto movie = rig.outputs.ending(".mov");
        ASSERT_TRUE(movie && movie->settings.video);
        EXPECT_EQ(movie->settings.video->bitRate, c.bitRate);
        EXPECT_EQ(movie->settings.video->expectedFrameRate, c.fps);
        EXPECT_EQ(summary.pixelWidth, c.width);
        EXPECT_EQ(summary.pixelHeight, c.height);
    }

    using Codec = MediaKit::MediaWriter::Codec;
    // 1280 × 720 × 30 is 27,648,000 pixels a second, which is exactly the HEVC budget: it still
    // gets HEVC here, while one pixel a second of other load tips the same picture to H.264
    // further down.
    auto settings = CameraTakeRecorder::writerSettings(1280, 720, 30, true);
    EXPECT_EQ(settings.video->codec, Codec::hevc) << "720p30 is within the HEVC budget";
    EXPECT_EQ(settings.fragmentInterval, 0.5);
    EXPECT_EQ(settings.video->maxKeyFrameInterval, 2);
    EXPECT_FALSE(settings.video->allowFrameReordering);
    ASSERT_EQ(settings.sounds.size(), 1u);
    EXPECT_EQ(settings.sounds[0], (MediaKit::MediaWriter::Sound{48000, 1, 128000}));
    EXPECT_EQ(CameraTakeRecorder::writerSettings(1920, 1080, 30, false).video->codec, Codec::h264);
    EXPECT_EQ(CameraTakeRecorder::writerSettings(1280, 720, 30, true, 1).video->codec, Codec::h264)
        << "what else the machine does counts against the budget";
    // Two loads of 6,912,000 pixels a second come to 13,824,000, about half the budget, so other
    // work alone does not rule HEVC out.
    EXPECT_EQ(CameraTakeRecorder::writerSettings(640, 360, 30, true, 640LL * 360 * 30).video->codec, Codec::hevc);
    EXPECT_TRUE(CameraTakeRecorder::writerSettings(1920, 1080, 30, false).sounds.empty());
}

TEST(CameraTakeRecorder, FramesAndSoundStartAtTheFirstFrameAndKeepTheirTimes)
{
    RecorderRig rig;
    rig.prepare(true, true);
    auto& recorder = *rig.recorder;
    // The take has no start yet, so there is no place in the movie for this sound.
    recorder.feedAudio(sound(zero - 0.5, 480)); // before any frame: dropped
    recorder.feedVideo(picture(), zero);
    recorder.feedVideo(picture(), zero); // the same time: dropped
    recorder.feedVideo(picture(), zero - 0.1); // earlier: dropped
    // Lasts from 5 ms before zero to 5 ms after it. 0.005 × 48,000 = 240 samples are cut, and what
    // is written starts with sample 240 and has 240 frames.
    recorder.feedAudio(ramp(zero - 0.005, 480)); // straddles zero: only its part from zero on
    recorder.feedAudio(ramp(zero + 0.005, 480)); // follows on
    recorder.feedAudio(ramp(zero + 0.2, 480)); // after a gap: at its own time
    // The sound written so far reaches zero + 0.21, and this buffer ends at zero + 0.11, so
    // nothing of it is new.
    recorder.feedAudio(ramp(zero + 0.1, 480)); // on sound already written: dropped
    // Starts at zero + 0.11 and lasts 0.2 s. The first 0.1 s, or 4,800 samples, is already written
    // up to zero + 0.21, so the second half is what goes in.
    recorder.feedAudio(ramp(zero + 0.21 - 0.1, 9600)); // a long overlap is cut off where the written sound ends
    recorder.feedVideo(picture(), zero + 0.1);
    // Has to be set before the stop, which takes its moment from this clock.
    rig.now = zero + 0.5;
    auto summary = stopped(recorder);

    auto movie = rig.outputs.ending(".mov");
    auto voice = rig.outputs.ending(".m4a");
    ASSERT_TRUE(movie && voice);
    EXPECT_EQ(movie->start, zero);
    EXPECT_EQ(voice->start, zero) << "the sound file starts at the first frame too";
    EXPECT_EQ(movie->frames, (std::vector<double>{zero, zero + 0.1}));
    EXPECT_TRUE(movie->settings.sounds.empty()) << "the sound went into its own file";
    EXPECT_EQ(voice->settings.container, MediaKit::MediaWriter::Container::m4a);

    // Checked first because the lines below index into the list; the exact count follows once the
    // times have been checked.
    ASSERT_GE(voice->sounds.size(), 4u);
    EXPECT_NEAR(voice->sounds[0].time, zero, 1e-9);
    EXPECT_EQ(voice->sounds[0].frames, 240);
    EXPECT_EQ(voice->sounds[0].first, 240.0f);
    EXPECT_EQ(voice->sounds[1].frames, 480);
    EXPECT_NEAR(voice->sounds[2].time, zero + 0.2, 1e-9);
    EXPECT_EQ(voice->sounds[2].frames, 480);
    EXPECT_NEAR(voice->sounds[3].time, zero + 0.21, 1e-9);
    EXPECT_EQ(voice->sounds[3].first, 4800.0f) << "0.1 s cut off";
    EXPECT_EQ(voice->sounds[3].frames, 4800);
    // Both files end together: the stop, later than the last frame + 1/120. The sound file's writer fills its
    // silence up to there.
    EXPECT_EQ(voice->end, zero + 0.5);
    EXPECT_EQ(movie->end, zero + 0.5);
    EXPECT_EQ(voice->sounds.size(), 4u) << "no silence reckoned by the recorder";

    EXPECT_TRUE(movie->finished && voice->finished);
    EXPECT_EQ(summary.start, zero);
    EXPECT_NEAR(summary.duration, 0.5, 1e-9);
    EXPECT_EQ(summary.frames, 2);
    EXPECT_FALSE(summary.sound.microphone) << "the sound is not in the movie";
    EXPECT_FALSE(summary.sound.system);
    EXPECT_TRUE(summary.hasSeparateAudio);
}

TEST(CameraTakeRecorder, PicturesTheWriterDropsForNewerOnesCountAsDroppedNotWritten)
{
    RecorderRig rig;
    // Has to be in place before the first picture, because the writers are set up as they are
    // made.
    rig.outputs.prepare = [](CameraOutputLog& log) { log.givesWay = true; };
    rig.prepare(false, false);
    // The writer accepts all four, then reports that three gave way to newer ones. The recorder
    // has to take those three off its written count and add them to the dropped one.
    for (int i = 0; i < 4; ++i) rig.recorder->feedVideo(picture(), zero + i * 0.1);
    EXPECT_TRUE(TestSupport::waitUntil(
        [&] { return rig.recorder->framesWritten() == 1 && rig.recorder->framesDropped() == 3; }, longWait))
        << rig.recorder->framesWritten() << " written, " << rig.recorder->framesDropped() << " dropped";
    EXPECT_EQ(stopped(*rig.recorder).frames, 1);
}

TEST(CameraTakeRecorder, TheMovieEndsAtTheLaterOfTheLastFrameAndTheStop)
{
    struct Case {
        const char* name;
        double stop;
        double end;
        double duration;
    };
    // The end is the later of the stop and the last frame + 1/120 s. With a stop at zero + 0.03
    // that is the stop; with a stop at or before the frame it is zero + 0.0083. The summary
    // separately reports at least 0.05 s, which is why three of the cases share that duration.
    for (auto c : {Case{"a stop long after", zero + 2, zero + 2, 2}, Case{"a stop at once", zero, zero + 1.0 / 120, 0.05},
                   Case{"a stop just after", zero + 0.03, zero + 0.03, 0.05},
                   Case{"a stop before the frame's time", zero - 0.2, zero + 1.0 / 120, 0.05}}) {
        SCOPED_TRACE(c.name);
        RecorderRig rig;
        rig.prepare(false, false);
        rig.recorder->feedVideo(picture(), zero);
        rig.now = c.stop;
        auto summary = stopped(*rig.recorder);
        auto movie = rig.outputs.ending(".mov");
        ASSERT_TRUE(movie);
        EXPECT_NEAR(*movie->end, c.end, 1e-9) << "the movie itself is not lengthened";
        EXPECT_NEAR(summary.duration, c.duration, 1e-9);
        EXPECT_EQ(summary.frames, 1);
    }
}

// A stop can find the queue busy with a picture still on its way to the writer; the writers, which show a still
// picture again on every beat, are told the end at once, not when the queue comes to the stop.
TEST(CameraTakeRecorder, TheWritersAreToldTheEndBeforeTheQueueReachesTheStop)
{
    RecorderRig rig;
    std::atomic<int> appended{0};
    std::atomic<bool> toldWhileBusy{false};
    // Only the movie's writer gets the hook, since it is the one that takes pictures.
    rig.outputs.prepare = [&](CameraOutputLog& log) {
        if (log.path.extension() != ".mov") return;
        log.whileAppending = [&] {
            // The first picture passes through. The second is held, so the queue is busy when the
            // test calls stop.
            if (++appended < 2) return;
            auto movie = rig.outputs.ending(".mov");
            auto separate = rig.outputs.ending(".m4a");
            const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
            // Keeps the recorder's queue occupied until both writers know the end. If the end were
            // told only by work on that queue, it could not come while this loop runs, and the
            // loop would give up after 10 s with the flag still false.
            while (!(movie->endTold && separate && separate->endTold) && std::chrono::steady_clock::now() < until)
                std::this_thread::yield();
            toldWhileBusy = movie->endTold && separate && separate->endTold;
        };
    };
    rig.prepare(true, true);
    rig.recorder->feedVideo(picture(), zero);
    rig.recorder->feedVideo(picture(), zero + 0.5);
    rig.now = zero + 1;
    auto summary = stopped(*rig.recorder);
    EXPECT_TRUE(toldWhileBusy);
    // Telling the end early must not lose the held picture: it lies at zero + 0.5, before the end
    // at zero + 1.
    EXPECT_EQ(appended, 2);
    EXPECT_NEAR(*rig.outputs.ending(".mov")->end, zero + 1, 1e-9);
    EXPECT_NEAR(summary.duration, 1, 1e-9);
}

TEST(CameraTakeRecorder, StopFailures)
{
    struct Case {
        const char* name;
        // Runs after the rig is prepared and before the stop. A case that needs a failing writer
        // sets that up ahead of its first picture, as the writers are made then.
        std::function<void(RecorderRig&)> feed;
        std::string text;
    };
    const std::vector<Case> cases = {
        {"no frame", [](RecorderRig&) {}, "The camera did not send a single frame."},
        {"only sound", [](RecorderRig& rig) { rig.recorder->feedAudio(sound(zero, 480)); },
         "The camera did not send a single frame."},
        {"a picture under 16 pixels",
         [](RecorderRig& rig) {
             // One picture is too low and the other too narrow: either side under 16 is enough for
             // a picture to be passed over.
             rig.recorder->feedVideo(picture(17, 15), zero);
             rig.recorder->feedVideo(picture(15, 480), zero + 0.1);
         },
         "The camera did not send a single frame."},
        {"the writer failed while writing",
         [](RecorderRig& rig) {
             rig.outputs.prepare = [](CameraOutputLog& log) {
                 // Limited to the movie, so that the sound file's writer works and the recorder
                 // has to clean it up after the movie's failure.
                 if (log.path.extension() == ".mov") log.failure = "Encoding failed: out of room";
             };
             rig.recorder->feedVideo(picture(), zero);
         },
         "Encoding failed: out of room"},
        {"the movie cannot be finished",
         [](RecorderRig& rig) {
             rig.outputs.prepare = [](CameraOutputLog& log) {
                 if (log.path.extension() == ".mov") log.finishFailure = "disk full";
             };
             rig.recorder->feedVideo(picture(), zero);
             // With sound in it, the sound file could stand on its own; it still has to go when
             // the movie cannot be finished.
             rig.recorder->feedAudio(sound(zero, 480));
         },
         "The file could not be finished: disk full"},
        {"the movie cannot be finished and says nothing",
         [](RecorderRig& rig) {
             rig.outputs.prepare = [](CameraOutputLog& log) {
                 if (log.path.extension() == ".mov") log.finishFailure = "";
             };
             rig.recorder->feedVideo(picture(), zero);
         },
         "The camera video could not be finished."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RecorderRig rig;
        rig.prepare(true, true);
        // A sound file from an earlier take: it never outlives a failed one.
        std::ofstream(rig.folder / "voice.m4a") << "old";
        c.feed(rig);
        EXPECT_EQ(failureOf(*rig.recorder), c.text);
        // The logging writers never touch the disk, so the old file can only have been removed by
        // the recorder itself.
        EXPECT_FALSE(std::filesystem::exists(rig.folder / "voice.m4a"));
        // A sound writer may not have been made at all, as when no picture came. If it was, it has
        // to be closed in one of the two ways.
        if (auto voice = rig.outputs.ending(".m4a")) EXPECT_TRUE(voice->cancelled || voice->finished);
    }
}

TEST(CameraTakeRecorder, AnEncoderThatRefusesHevcGivesH264)
{
    RecorderRig rig;
    rig.outputs.refuseHevc = true;
    rig.prepare(false, false);
    // 640 × 480 × 30 is 9,216,000 pixels a second, within the HEVC budget, so HEVC is asked for
    // first and refused. The same picture then has to reach the H.264 writer, which the frame
    // count below confirms.
    rig.recorder->feedVideo(picture(640, 480), zero);
    auto summary = stopped(*rig.recorder);
    EXPECT_EQ(summary.frames, 1);
    auto movie = rig.outputs.ending(".mov");
    ASSERT_TRUE(movie);
    EXPECT_EQ(movie->settings.video->codec, MediaKit::MediaWriter::Codec::h264);
}

TEST(CameraTakeRecorder, WhereTheSoundGoes)
{
    struct Case {
        const char* name;
        bool microphone;
        bool separate;
        std::optional<float> level; // a buffer fed at this level, or none
        bool movieSound;             // the movie has a sound track
        bool soundFile;              // a sound file was made
        bool summaryMicrophone;
        bool hasSeparateAudio;
    };
    // Three rules show here. A separate path without the microphone makes no file. A buffer counts
    // as sound however quiet it is, so level 0 still marks the microphone as recorded. A sound
    // file that got no buffer is made but not kept, and the summary then says there is none.
    const std::vector<Case> cases = {
        {"a separate file without the microphone", false, true, 0.5f, false, false, false, false},
        {"a silent microphone in the movie", true, false, 0.0f, true, false, true, false},
        {"a microphone in the movie that sent nothing", true, false, std::nullopt, true, false, false, false},
        {"a separate file that got no sound", true, true, std::nullopt, false, true, false, false},
        {"a separate file", true, true, 0.2f, false, true, false, true},
        {"no microphone at all", false, false, 0.5f, false, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RecorderRig rig;
        rig.prepare(c.microphone, c.separate);
        rig.recorder->feedVideo(picture(), zero);
        // Fed after the first picture and timed after it, so it is not dropped as coming before
        // the start.
        if (c.level) rig.recorder->feedAudio(sound(zero + 0.01, 480, *c.level));
        rig.recorder->feedVideo(picture(), zero + 0.1);
        auto summary = stopped(*rig.recorder);
        auto movie = rig.outputs.ending(".mov");
        ASSERT_TRUE(movie);
        EXPECT_EQ(!movie->settings.sounds.empty(), c.movieSound);
        auto voice = rig.outputs.ending(".m4a");
        EXPECT_EQ(voice != nullptr, c.soundFile);
        // A sound file without sound is not finished, only given up.
        if (voice) EXPECT_EQ(voice->finished, c.hasSeparateAudio);
        EXPECT_EQ(summary.sound.microphone, c.summaryMicrophone);
        EXPECT_EQ(summary.hasSeparateAudio, c.hasSeparateAudio);
        if (!c.hasSeparateAudio) EXPECT_FALSE(std::filesystem::exists(rig.folder / "voice.m4a"));
    }
}

// Writing begun from a moment already past, as when the player shows its start moment: the movie and its sound
// start at that moment with the first picture the camera took once it had come, never one from before it, and
// nothing after the moment is lost, also what came while writing waited.
TEST(CameraTakeRecorder, WritingBegunFromAMomentStartsThereWithThePictureTakenNext)
{
    const double step = 1.0 / 30;
    struct Case {
        const char* what;
        std::vector<double> before; // pictures taken while writing waited, marked 1, 2, ...
        double from;
        std::vector<double> after; // pictures that come after the begin, marked on
        std::vector<double> frames;
        std::vector<int> marks; // which pictures were written
        double firstSound; // where the sound written starts, and its first sample
        float firstSample;
    };
    // Pictures 1 to 4, at 0, 0.033, 0.067 and 0.1 s after zero.
    const std::vector<double> four = {zero, zero + step, zero + 2 * step, zero + 3 * step};
    // From zero + 0.05 the next picture taken is number 3, at 0.067; it is written at 0.05 and the
    // rest keep their times. The sound starts at sample 0.05 × 48,000 = 2,400. In the last case
    // the moment is 0.0767 and no picture follows before the stop, so picture 3, the last one
    // there is, stands at the moment, with the sound from sample 3,680.
    const Case cases[] = {
        {"between two pictures", four, zero + 0.05, {zero + 4 * step}, {zero + 0.05, zero + 3 * step, zero + 4 * step},
         {3, 4, 5}, zero + 0.05, 2400},
        {"on a picture", four, zero + 2 * step, {zero + 4 * step}, {zero + 2 * step, zero + 3 * step, zero + 4 * step},
         {3, 4, 5}, zero + 2 * step, 3200},
        {"before every picture kept: each at its time", four, zero - 1, {zero + 4 * step},
         {zero, zero + step, zero + 2 * step, zero + 3 * step, zero + 4 * step}, {1, 2, 3, 4, 5}, zero, 0},
        {"the camera's first picture half a second late: a gap before it", {}, zero + 0.05, {zero + 0.75},
         {zero + 0.75}, {1}, zero + 0.05, 2400},
        {"stopped before a picture after the moment", {zero, zero + step, zero + 2 * step}, zero + 2 * step + 0.01, {},
         {zero + 2 * step + 0.01}, {3}, zero + 2 * step + 0.01, 3680},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RecorderRig rig;
        rig.prepare(true, false, 30, true);
        auto& recorder = *rig.recorder;
        std::atomic<int> watched = 0;
        recorder.watch([&](const CameraFrame&) { ++watched; });
        int mark = 0;
        // Numbers the pictures from 1 in the order they are fed. The number goes into the first
        // byte of the picture, which the logging writer notes as its mark.
        const auto marked = [&] {
            MediaKit::Frame frame = picture();
            frame.fill(std::uint8_t(++mark), 0, 0);
            return frame;
        };
        for (double time : c.before) recorder.feedVideo(marked(), time);
        // 0.1 s of sound from zero on whose samples count up, so the first one written tells how
        // far into it the writing began.
        recorder.feedAudio(ramp(zero, 4800));
        // Feeding only queues a picture. Once the watcher has seen them all they have been handled
        // while writing still waited; without this, the begin could overtake some of them. With no
        // pictures before, it holds at once.
        ASSERT_TRUE(TestSupport::waitUntil([&] { return watched == int(c.before.size()); }, longWait));
        recorder.beginWriting(c.from);
        // Follows straight on from the ramp, which ends here. The next one, at 0.7, comes after a
        // gap and has to keep its own time.
        recorder.feedAudio(sound(zero + 0.1, 480));
        recorder.feedAudio(sound(zero + 0.7, 480));
        for (double time : c.after) recorder.feedVideo(marked(), time);
        rig.now = zero + 1;
        auto summary = stopped(recorder);
        // Also when the moment lies before the first picture: with zero - 1 the movie starts a
        // full second ahead of it.
        EXPECT_EQ(summary.start, c.from) << "the movie's time 0 is the moment";
        auto movie = rig.outputs.ending(".mov");
        ASSERT_TRUE(movie);
        EXPECT_EQ(movie->start, c.from);
        EXPECT_EQ(movie->frames, c.frames);
        EXPECT_EQ(movie->marks, c.marks);
        ASSERT_GE(movie->sounds.size(), 3u);
        EXPECT_NEAR(movie->sounds[0].time, c.firstSound, 1e-9);
        // One sample of tolerance, because the cut is found from a time that is not a whole number
        // of samples in floating point.
        EXPECT_NEAR(movie->sounds[0].first, c.firstSample, 1) << "the sound from the start on";
        EXPECT_NEAR(movie->sounds[1].time, zero + 0.1, 1e-9);
        EXPECT_NEAR(movie->sounds[2].time, zero + 0.7, 1e-9);
    }
}

TEST(CameraTakeRecorder, DeferredWritingWatchesButWritesNothingUntilBegun)
{
    RecorderRig rig;
    rig.prepare(true, false, 30, true);
    auto& recorder = *rig.recorder;
    std::atomic<int> watched = 0;
    recorder.watch([&](const CameraFrame&) { ++watched; });
    recorder.feedVideo(picture(), zero);
    recorder.feedAudio(sound(zero + 0.01, 480));
    recorder.feedVideo(picture(), zero + 0.1);
    // Waits until both pictures have been handled; checked earlier, the empty logs below would
    // prove nothing.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return watched == 2; }, longWait));
    {
        auto made = rig.outputs.ending(".mov");
        ASSERT_TRUE(made) << "the movie is made, so its encoder is open by the begin";
        EXPECT_FALSE(made->start) << "nothing is written";
        EXPECT_TRUE(made->frames.empty() && made->sounds.empty());
    }
    // Without a moment, the movie starts at the next picture fed, here zero + 0.2. What came while
    // writing waited is not used.
    recorder.beginWriting();
    recorder.feedAudio(sound(zero + 0.15, 480)); // still before the first frame written
    recorder.feedVideo(picture(), zero + 0.2);
    recorder.feedVideo(picture(), zero + 0.3);
    recorder.feedAudio(sound(zero + 0.3, 480));
    rig.now = zero + 0.4;
    auto summary = stopped(recorder);
    EXPECT_EQ(watched, 4) << "every frame is watched, written or not";
    EXPECT_EQ(summary.start, zero + 0.2);
    EXPECT_EQ(summary.frames, 2);
    auto movie = rig.outputs.ending(".mov");
    ASSERT_TRUE(movie);
    EXPECT_EQ(movie->start, zero + 0.2);
    ASSERT_FALSE(movie->sounds.empty());
    // The buffers at zero + 0.01 and zero + 0.15 both lie before the first written picture, so the
    // first sound is the one at zero + 0.3.
    EXPECT_NEAR(movie->sounds.front().time, zero + 0.3, 1e-9);
    EXPECT_TRUE(summary.sound.microphone);
}

// With MediaKit's writer: what is on the disk.
TEST(CameraTakeRecorder, CancelRemovesBothFiles)
{
    auto folder = TestSupport::makeTempFolder("camtake");
    CameraTakeRecorder::Environment environment;
    environment.microphoneAllowed = [] { return false; };
    // No maker is set, so files are really written. One recorder serves both rounds, which shows
    // that it can be prepared again after a cancel.
    CameraTakeRecorder recorder(environment);
    for (bool written : {true, false}) {
        SCOPED_TRACE(written ? "after writing" : "before any frame");
        recorder.prepare(folder / "screen.mov", folder / "voice.m4a", 30, true, false);
        if (written) {
            recorder.feedVideo(picture(), zero);
            recorder.feedAudio(sound(zero, 4800));
            recorder.feedVideo(picture(), zero + 0.1);
            // Ensures that there is something on disk to remove before the cancel comes.
            ASSERT_TRUE(TestSupport::waitUntil([&] { return recorder.framesWritten() == 2; }, longWait));
        } else {
            // Files left at those places are the take's too.
            std::ofstream(folder / "screen.mov") << "old";
            std::ofstream(folder / "voice.m4a") << "old";
        }
        recorder.cancel();
        // Waited for rather than checked once, as the files need not be gone when cancel returns.
        EXPECT_TRUE(TestSupport::waitUntil([&] {
            return !std::filesystem::exists(folder / "screen.mov") && !std::filesystem::exists(folder / "voice.m4a");
        }, longWait));
    }
}

TEST(CameraTakeRecorder, AMovieAndItsSoundFileAreEquallyLong)
{
    auto folder = TestSupport::makeTempFolder("camtake");
    std::atomic<double> now = zero + 1;
    CameraTakeRecorder::Environment environment;
    environment.microphoneAllowed = [] { return false; };
    environment.now = [&] { return now.load(); };
    CameraTakeRecorder recorder(environment);
    recorder.prepare(folder / "screen.mov", folder / "voice.m4a", 30, true, false);
    // The last picture is at zero + 29/30, so the stop at zero + 1.2 is what decides the length.
    for (int i = 0; i < 30; ++i) recorder.feedVideo(picture(320, 240), zero + i / 30.0);
    // A late start and an early end of the sound, with a gap between: silence fills all three.
    for (int i = 0; i < 40; ++i) recorder.feedAudio(sound(zero + 0.2 + i * 0.01, 480, i % 2 ? 0.3f : -0.3f));
    // The sound covers 0.2 to 0.6 and 0.7 to 0.9 s of a take of 1.2 s, which leaves silence at 0
    // to 0.2, 0.6 to 0.7 and 0.9 to 1.2.
    for (int i = 0; i < 20; ++i) recorder.feedAudio(sound(zero + 0.7 + i * 0.01, 480, i % 2 ? 0.3f : -0.3f));
    now = zero + 1.2;
    auto summary = stopped(recorder);
    EXPECT_TRUE(summary.hasSeparateAudio);
    auto movie = MovieProbe::read(folder / "screen.mov");
    auto voice = MovieProbe::read(folder / "voice.m4a");
    ASSERT_EQ(movie.streams.size(), 1u);
    EXPECT_EQ(movie.streams[0].codecName, "hevc");
    EXPECT_NEAR(movie.duration, 1.2, 1.0 / 600 + 1e-3);
    ASSERT_EQ(voice.streams.size(), 1u);
    EXPECT_EQ(voice.streams[0].codecName, "aac");
    EXPECT_EQ(voice.streams[0].channels, 1);
    // An AAC packet holds 1,024 samples, so at 48,000 a second the sound can only match the movie
    // to within about 21 ms.
    EXPECT_NEAR(voice.duration, movie.duration, 1024.0 / 48000);
}

// Over a camera hub of its own.
namespace {

// Asks ffprobe, which has to be on the path. The answer is kept as text, and it is empty when
// ffprobe does not finish in time, so a comparison with a rate then fails.
std::string sampleRate(const std::filesystem::path& file)
{
    QProcess process;
    process.start("ffprobe", {"-v", "error", "-select_streams", "a", "-show_entries", "stream=sample_rate", "-of",
                              "csv=p=0", QString::fromStdString(file.string())});
    if (!process.waitForFinished(longWait)) return {};
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed().toStdString();
}

struct CameraRig {
    // Declared before the hub, whose list is built from it. The hub's function holds its own copy
    // of the pointer and not the rig's address.
    std::shared_ptr<SyntheticCamera> camera;
    CameraHub hub;
    explicit CameraRig(std::vector<CameraOffer> offers)
        : camera(std::make_shared<SyntheticCamera>(options(std::move(offers)))),
          hub([camera = camera] { return std::vector<std::shared_ptr<CameraSource>>{camera}; })
    {
    }
    static SyntheticCamera::Options options(std::vector<CameraOffer> offers)
    {
        SyntheticCamera::Options options;
        options.offers = std::move(offers);
        return options;
    }
};

// A camera that cannot be opened for a reason of the system's own.
class BrokenCamera : public CameraSource {
public:
    std::string id() const override { return "broken"; }
    std::string name() const override { return "Broken"; }
    CameraPort port() const override { return {}; }
    // A usable offer has to be there, so that the recorder finds a mode and gets as far as start,
    // where this camera fails.
    std::vector<CameraOffer> offers() override { return {{CameraPixelFormat::yuyv, 640, 480, {{30, 30}}}}; }
    void start(const CameraMode&, Deliver, Ended) override
    {
        throw CameraError(CameraError::Reason::other, "Input/output error");
    }
    void stop() override {}
};

} // namespace

TEST(CameraTakeRecorderCamera, StartFailuresGiveTheirTexts)
{
    CameraRig rig({{CameraPixelFormat::yuyv, 320, 240, {{1, 30}}}});
    auto broken = std::make_shared<BrokenCamera>();
    // A hub for this test alone, because it has to list the broken camera beside the working one.
    CameraHub hub([&] { return std::vector<std::shared_ptr<CameraSource>>{rig.camera, broken}; });
    CameraTakeRecorder::Environment environment;
    environment.hub = &hub;
    CameraTakeRecorder recorder(environment);
    auto file = TestSupport::makeTempFolder("camtake") / "screen.mov";
    // Gives the text of a refused start. start reports a refusal by throwing from the call itself,
    // so nothing has to be waited for.
    auto failure = [&](const std::string& id) -> std::string {
        try {
            recorder.start(id, 30, false, file, std::nullopt, false);
        } catch (const CameraTakeRecorder::Failure& failure) {
            return failure.what();
        }
        ADD_FAILURE() << "started " << id;
        return {};
    };
    EXPECT_EQ(failure("no-such-camera"), "The camera is no longer there.");
    EXPECT_EQ(failure("broken"), "The camera could not be used: Input/output error");
    // The camera is on the hub and has a fitting offer, so being busy is the only reason left for
    // the refusal.
    rig.camera->setBusy(true);
    EXPECT_EQ(failure("synthetic-camera"), "The camera could not be used: it is in use");
    EXPECT_EQ(hub.readerCount("synthetic-camera"), 0u) << "nothing of a refused start remains";
    EXPECT_FALSE(std::filesystem::exists(file));
}

TEST(CameraTakeRecorderCamera, TheAskedRateWhereARangeHoldsItElseTheCamerasOwn)
{
    struct Case {
        int fps;
        double cameraRate;
        std::int64_t bitRate;
    };
    // 1080p at 30 only (60 is not offered), and 720p from 1 to 30.
    CameraRig rig({{CameraPixelFormat::yuyv, 1920, 1080, {{30, 30}}}, {CameraPixelFormat::yuyv, 1280, 720, {{1, 30}}}});
    // Asked for 60, the camera runs at the 30 it has at 1080p rather than going down to 720p, but
    // the bit rate is still reckoned for 60: 8,709,120 rather than 4,354,560.
    for (auto c : {Case{60, 30, 8'709'120}, Case{30, 30, 4'354'560}}) {
        SCOPED_TRACE(c.fps);
        // Made before the recorder in each pass, so it is still there when the recorder is
        // destroyed.
        Outputs outputs;
        CameraTakeRecorder::Environment environment;
        environment.hub = &rig.hub;
        environment.makeOutput = outputs.maker();
        environment.microphoneAllowed = [] { return false; };
        CameraTakeRecorder recorder(environment);
        recorder.start("synthetic-camera", c.fps, true, TestSupport::makeTempFolder("camtake") / "screen.mov",
                       std::nullopt, false);
        ASSERT_TRUE(TestSupport::waitUntil([&] { return recorder.framesWritten() >= 2; }, longWait));
        // Read while the recorder runs, as the hub has an open mode only for a camera that is
        // being read.
        auto mode = rig.hub.openMode("synthetic-camera");
        ASSERT_TRUE(mode);
        EXPECT_EQ(mode->rate, c.cameraRate);
        EXPECT_EQ(mode->width, 1920);
        auto summary = stopped(recorder);
        // The take asked for the microphone. start looks at the permission and goes on without
        // sound, and the movie gets no sound track.
        EXPECT_FALSE(summary.sound.microphone) << "the microphone is not allowed";
        auto movie = outputs.ending(".mov");
        ASSERT_TRUE(movie);
        EXPECT_EQ(movie->settings.video->bitRate, c.bitRate) << "the bit rate uses the asked rate";
        EXPECT_TRUE(movie->settings.sounds.empty());
        EXPECT_TRUE(TestSupport::waitUntil([&] { return rig.hub.readerCount("synthetic-camera") == 0; }, longWait))
            << "stop closes the camera";
    }
}

TEST(CameraTakeRecorderCamera, AKilledRecordingLeavesAMovieOfAllButTheLastSecond)
{
    auto file = TestSupport::makeTempFolder("camtake") / "screen.mov";
    QProcess child;
    // The recording runs in a process of its own, since killing it must not take the test down
    // with it. The program's path comes from the build.
    child.start(CAMERA_TAKE_CHILD, {QString::fromStdString(file.string())});
    ASSERT_TRUE(child.waitForStarted(longWait));
    // Timed from the first frame written, not from the child's own start.
    ASSERT_TRUE(child.waitForReadyRead(longWait)) << child.readAllStandardError().toStdString();
    ASSERT_EQ(child.readLine().trimmed().toStdString(), "recording");
    QDeadlineTimer twelve(12000);
    // Lasts the full 12 s; the limit of 13 s is there only so that the timer ends the wait and not
    // the limit.
    TestSupport::waitUntil([&] { return twelve.hasExpired(); }, 13000);
    // A child that had already ended would leave a movie closed in the normal way, and the test
    // would say nothing about a kill.
    ASSERT_EQ(child.state(), QProcess::Running) << child.readAllStandardError().toStdString();
    // The process gets no chance to close its file, so the movie has to be readable from what was
    // already on disk.
    child.kill(); // SIGKILL
    ASSERT_TRUE(child.waitForFinished(longWait));
    EXPECT_EQ(child.exitStatus(), QProcess::CrashExit);

    auto probe = MovieProbe::read(file);
    ASSERT_TRUE(probe.ok);
    ASSERT_EQ(probe.streams.size(), 1u);
    EXPECT_EQ(probe.streams[0].codecType, "video");
    // 12 s were recorded from the first frame on, so at most one second may be missing.
    EXPECT_GE(probe.duration, 11.0) << "lost more than a second";
    std::printf("kept after a kill at 12 s: movie %.3f s\n", probe.duration);
}

TEST(Sound_CameraTakeRecorder, ACameraTakeWithTheMicrophoneInTheMovieOrBeside)
{
    auto folder = TestSupport::makeTempFolder("camtake");
    auto tone = folder / "tone.wav";
    // Needs ffmpeg, paplay and a sound device called micfeed. 20 s of tone outlast the two takes
    // of 5 s each.
    ASSERT_EQ(QProcess::execute("ffmpeg", {"-v", "error", "-y", "-f", "lavfi", "-i", "sine=frequency=440:duration=20",
                                           "-ar", "48000", "-ac", "1", QString::fromStdString(tone.string())}), 0);
    QProcess player;
    player.start("paplay", {"--device=micfeed", QString::fromStdString(tone.string())});
    ASSERT_TRUE(player.waitForStarted(10000));

    CameraRig rig({{CameraPixelFormat::yuyv, 640, 480, {{1, 30}}}});
    CameraTakeRecorder::Environment environment;
    environment.hub = &rig.hub;
    CameraTakeRecorder recorder(environment);
    for (bool separate : {false, true}) {
        SCOPED_TRACE(separate ? "beside" : "in the movie");
        auto movieFile = folder / (separate ? "clip.mov" : "screen.mov");
        std::optional<std::filesystem::path> voiceFile;
        if (separate) voiceFile = folder / "voice.m4a";
        // With a voice file the same sound goes beside the movie, so the movie has one stream;
        // without it the movie has two, the sound second.
        recorder.start("synthetic-camera", 30, true, movieFile, voiceFile, false);
        QDeadlineTimer five(5000);
        TestSupport::waitUntil([&] { return five.hasExpired(); }, 6000);
        auto summary = stopped(recorder);
        // Half a second of tolerance, because the take is timed from its first picture and the
        // wait from the return of start.
        EXPECT_NEAR(summary.duration, 5, 0.5);

        auto movie = MovieProbe::read(movieFile);
        ASSERT_EQ(movie.streams.size(), separate ? 1u : 2u);
        EXPECT_EQ(movie.streams[0].codecName, "hevc") << "640×480 at 30 is within the budget";
        EXPECT_NEAR(movie.duration, summary.duration, 0.05);
        MovieProbe::Stream heard;
        if (separate) {
            EXPECT_TRUE(summary.hasSeparateAudio);
            EXPECT_FALSE(summary.sound.microphone);
            auto voice = MovieProbe::read(*voiceFile);
            ASSERT_EQ(voice.streams.size(), 1u);
            heard = voice.streams[0];
            EXPECT_NEAR(voice.duration, movie.duration, 1024.0 / 48000);
        } else {
            EXPECT_TRUE(summary.sound.microphone);
            heard = movie.streams[1];
        }
        EXPECT_EQ(heard.codecName, "aac");
        EXPECT_EQ(heard.channels, 1);
        EXPECT_EQ(sampleRate(separate ? *voiceFile : movieFile), "48000");

        // The tone is there, not only the silence before the sound server's late start.
        QProcess volume;
        // The volumedetect filter prints its result as a log message, so the level has to be info
        // and the report is read from standard error.
        volume.start("ffmpeg", {"-v", "info", "-nostdin", "-i",
                                QString::fromStdString((separate ? *voiceFile : movieFile).string()), "-map", "0:a",
                                "-af", "volumedetect", "-f", "null", "-"});
        ASSERT_TRUE(volume.waitForFinished(60000));
        QString report = QString::fromUtf8(volume.readAllStandardError());
        auto at = report.indexOf("max_volume:");
        ASSERT_GE(at, 0) << report.toStdString();
        // The number follows the 11 characters of "max_volume:" and ends at the space before its
        // unit. Its being in decibels, a higher value is louder, and silence lies far below -30.
        EXPECT_GT(report.mid(at + 11).trimmed().section(' ', 0, 0).toDouble(), -30.0);
    }
    // The tone may still be playing. It is waited for as well, so that the QProcess is not
    // destroyed with its program running.
    player.kill();
    player.waitForFinished(10000);
}
