#include "CaptureKit/CameraTakeRecorder.h"

#include "CaptureKit/CameraHub.h"
#include "CaptureKit/CaptureError.h"
#include "CaptureKit/HostClock.h"
#include "CaptureKit/PulseSoundCapture.h"
#include "CaptureKit/Recorder.h"
#include "CaptureKit/SerialQueue.h"
#include "CaptureKit/SoundPadding.h"

#include <AsyncKit/AsyncStream.h>
#include <AsyncKit/Executor.h>
#include <AsyncKit/TaskHandle.h>

#include <FoundationKit/Log.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <deque>
#include <limits>
#include <mutex>
#include <system_error>
#include <utility>

namespace CaptureKit {

using MediaKit::MediaWriter;

namespace {

constexpr int soundRate = 48000;
// How far the sound's stamps may part from the sound already written before a gap is filled or an overlap cut
// off at once; within it the writer stretches or squeezes the sound to follow its stamps.
constexpr double soundAllowance = 0.05;
// While writing waits, what came in this last while is kept, so a begin from a moment already past still
// writes everything after that moment.
constexpr double keptWhileWaiting = 0.5;

void removeFile(const std::optional<std::filesystem::path>& file)
{
    if (!file) return;
    std::error_code ignored;
    std::filesystem::remove(*file, ignored);
}

} // namespace

CameraTakeRecorder::Failure::Failure(Kind kind, const std::string& text) : std::runtime_error(text), kind_(kind) {}

CameraTakeRecorder::Failure CameraTakeRecorder::Failure::refused(const std::string& reason)
{
    return Failure(Kind::refused, "The camera could not be used: " + reason);
}

CameraTakeRecorder::Failure CameraTakeRecorder::Failure::writer(const std::string& text)
{
    return Failure(Kind::writer, text);
}

CameraTakeRecorder::Failure CameraTakeRecorder::Failure::gone()
{
    return Failure(Kind::gone, "The camera is no longer there.");
}

CameraTakeRecorder::Failure CameraTakeRecorder::Failure::noFrames()
{
    return Failure(Kind::noFrames, "The camera did not send a single frame.");
}

struct CameraTakeRecorder::Impl {
    explicit Impl(Environment environment) : environment(std::move(environment))
    {
        if (!this->environment.hub) this->environment.hub = &CameraHub::shared();
        if (!this->environment.microphoneAllowed) this->environment.microphoneAllowed = PulseSoundCapture::hasDefaultSource;
        if (!this->environment.makeOutput) this->environment.makeOutput = MovieOutput::writer;
        if (!this->environment.now) this->environment.now = hostTime;
    }

    Environment environment;

    // Written outside the queue only.
    std::mutex sessionMutex;
    AsyncKit::TaskHandle<void> session;
    std::unique_ptr<PulseSoundCapture> microphone;

    // Queue state.
    std::uint64_t generation = 0; // buffers of an earlier session are ignored
    std::optional<std::filesystem::path> videoURL;
    std::optional<std::filesystem::path> audioURL;
    int requestedFPS = 30;
    bool wantsMicrophone = false;
    bool acceptsWriting = true;
    // The two writers change on the queue under this lock only, so a stop can tell them their end at once.
    std::mutex writersMutex;
    std::unique_ptr<MovieOutput> movie;
    bool movieHasSound = false;
    std::unique_ptr<MovieOutput> soundFile;
    // The end a stop told before the queue made the writers: a writer made after it learns it at once.
    std::optional<double> toldEnd;
    std::optional<double> zero;
    std::optional<double> lastVideo;
    double soundEnd = 0; // where the written sound ends, host-clock seconds
    // The stop moment once asked: sound heard after it is not written, so the sound ends with the movie however
    // late its last buffers come.
    std::atomic<double> soundLimit{std::numeric_limits<double>::infinity()};
    std::atomic<std::int64_t> frames{0};
    std::atomic<std::int64_t> dropped{0};
    std::atomic<std::int64_t> replaced{0}; // taken by the writer, then dropped for a newer picture
    std::int64_t audioSamples = 0;
    int pixelWidth = 0;
    int pixelHeight = 0;
    Watcher watcher;
    // The moment writing was begun from, when given: the movie's time 0, and nothing taken before it is written.
    std::optional<double> writeFrom;
    // The newest picture taken before that moment, until one after it is written: a stop that comes first
    // writes it at the moment, so the clip is not lost for want of a picture.
    std::optional<CameraFrame> before;
    // What came while writing waited (and the sound until the movie starts).
    std::deque<CameraFrame> waitingPictures;
    std::deque<SoundBuffer> waitingSound;

    // Last, so it is gone (its blocks run) before the state they touch.
    SerialQueue queue{"vantrel.cameratake"};

    void reset(const std::filesystem::path& video, const std::optional<std::filesystem::path>& audio, int fps,
               bool microphoneJoined, bool deferWriting)
    {
        ++generation;
        videoURL = video;
        audioURL = audio;
        requestedFPS = std::max(1, fps);
        wantsMicrophone = microphoneJoined;
        acceptsWriting = !deferWriting;
        dropWriters();
        {
            std::lock_guard lock(writersMutex);
            toldEnd.reset();
        }
        zero.reset();
        lastVideo.reset();
        soundEnd = 0;
        soundLimit = std::numeric_limits<double>::infinity();
        frames = 0;
        dropped = 0;
        replaced = 0;
        audioSamples = 0;
        pixelWidth = 0;
        pixelHeight = 0;
        writeFrom.reset();
        before.reset();
        waitingPictures.clear();
        waitingSound.clear();
    }

    void takeVideo(const MediaKit::Frame& picture, double time, bool fresh = true)
    {
        if (picture.width() <= 0 || picture.height() <= 0) return;
        if (watcher && fresh) watcher(CameraFrame{picture, time});
        if (!acceptsWriting) {
            waitingPictures.push_back(CameraFrame{picture, time});
            while (waitingPictures.front().time < time - keptWhileWaiting) waitingPictures.pop_front();
            // The writer is made now, so the begin finds its encoder open and nothing waits on it then.
            if (!movie) makeWriters(picture);
            return;
        }
        write(picture, time);
    }

    void write(const MediaKit::Frame& picture, double taken)
    {
        // Taken before the moment begun from: the person had not started yet.
        if (writeFrom && taken < *writeFrom) {
            if (frames == 0) before = CameraFrame{picture, taken};
            return;
        }
        // A camera already sending at the moment: its first picture since is the one of the moment and starts
        // the movie, so the clip shows from its first instant. A camera whose first picture comes only later
        // leaves the gap before it.
        const double time = writeFrom && frames == 0 && before ? *writeFrom : taken;
        if (lastVideo && !(time > *lastVideo)) return;
        if (!zero) {
            if (!movie && !makeWriters(picture)) return;
            startSession(writeFrom ? *writeFrom : time);
        }
        if (!movie || movie->failure()) return;
        if (!movie->isReadyForVideo()) {
            ++dropped;
            return;
        }
        if (movie->appendVideo(picture, time)) {
            ++frames;
            before.reset();
            lastVideo = time;
            replaced = movie->framesReplaced();
        }
    }

    // Writing from `from` on: the movie and its sound start at that moment, with the first picture the camera
    // took once the moment had come, never one from before it; the pictures after it lie at their own times.
    void begin(double from)
    {
        acceptsWriting = true;
        writeFrom = from;
        // The sound from the moment on goes in as it comes, even before a picture after it does.
        if (movie && !zero) startSession(from);
        for (const auto& frame : std::exchange(waitingPictures, {})) {
            // These come at once: each waits for room rather than putting out the one before it.
            if (movie && zero) movie->waitForVideoRoom(1.0);
            takeVideo(frame.picture, frame.time, false);
        }
    }

    void takeAudio(const SoundBuffer& buffer)
    {
        if (!zero) {
            // Kept until the movie starts, when that start may lie before it.
            if ((!acceptsWriting || writeFrom) && buffer.channels == 1) {
                waitingSound.push_back(buffer);
                // Once begun, all from the moment begun from is kept, however late the camera's first picture.
                const auto gone = [&](const SoundBuffer& kept) {
                    return writeFrom ? kept.time + double(kept.frames()) / soundRate <= *writeFrom
                                     : kept.time < buffer.time - keptWhileWaiting;
                };
                while (!waitingSound.empty() && gone(waitingSound.front())) waitingSound.pop_front();
            }
            return;
        }
        if (buffer.channels != 1 || buffer.frames() <= 0) return;
        MovieOutput* target = audioURL ? soundFile.get() : (movieHasSound ? movie.get() : nullptr);
        if (!target || target->failure()) return;
        const int track = 0;

        // Sound keeps to its capture times: what lies before zero or clearly on sound already written is cut
        // off, and a clear gap before it is left for the writer to fill with silence.
        double time = buffer.time;
        int skip = 0;
        const double floor = time < soundEnd - soundAllowance ? soundEnd : *zero;
        if (time < floor) {
            skip = int(std::min<long>(std::lround((floor - time) * soundRate), buffer.frames()));
            time = floor;
        }
        int count = buffer.frames() - skip;
        const double limit = soundLimit.load();
        if (time + double(count) / soundRate > limit)
            count = int(std::clamp<long>(std::lround((limit - time) * soundRate), 0, count));
        if (count <= 0) return;
        if (!target->appendSound(track, buffer.samples.data() + skip, count, time)) return;
        ++audioSamples;
        // The writer lays sound where its stamps put it, so the written sound ends where this buffer's stamp says.
        soundEnd = std::max(soundEnd, time + double(count) / soundRate);
    }

    // Makes the movie (and the sound file) for pictures like this one; the session starts with the first one
    // written.
    bool makeWriters(const MediaKit::Frame& picture)
    {
        if (!videoURL) return false;
        const int width = picture.width() & ~1;
        const int height = picture.height() & ~1;
        if (width < 16 || height < 16) return false;
        removeFile(videoURL);
        const bool sound = wantsMicrophone && !audioURL;
        auto settings = writerSettings(width, height, requestedFPS, sound, environment.pixelRateBeside);
        std::unique_ptr<MovieOutput> made;
        try {
            made = environment.makeOutput(*videoURL, settings);
        } catch (const MediaKit::WriterError& error) {
            // An HEVC encoder that refuses the settings gets H.264 instead.
            if (error.kind() != MediaKit::WriterError::Kind::videoSetUp
                || settings.video->codec != MediaWriter::Codec::hevc)
                return false;
            settings.video->codec = MediaWriter::Codec::h264;
            try {
                made = environment.makeOutput(*videoURL, settings);
            } catch (const MediaKit::WriterError&) {
                return false;
            }
        } catch (const std::exception&) {
            return false;
        }
        {
            std::lock_guard lock(writersMutex);
            if (toldEnd) made->endSession(*toldEnd);
            movie = std::move(made);
        }
        movieHasSound = sound;
        pixelWidth = width;
        pixelHeight = height;

        if (wantsMicrophone && audioURL) {
            removeFile(audioURL);
            try {
                auto file = environment.makeOutput(*audioURL, soundFileSettings());
                std::lock_guard lock(writersMutex);
                if (toldEnd) file->endSession(*toldEnd);
                soundFile = std::move(file);
            } catch (const std::exception& error) {
                // The take goes on; it only has no separate sound.
                qCWarning(FoundationKit::logCategory("capture")) << "The sound file could not be made:" << error.what();
            }
        }
        return true;
    }

    void startSession(double time)
    {
        movie->startSession(time);
        if (soundFile) soundFile->startSession(time);
        zero = time;
        soundEnd = time;
        for (const auto& buffer : std::exchange(waitingSound, {})) takeAudio(buffer);
    }

    // Ends both files on the queue.
    Summary end(double stopMoment)
    {
        ++generation;
        watcher = nullptr;
        if (frames == 0 && before && writeFrom) write(before->picture, *writeFrom);
        before.reset();
        waitingPictures.clear();
        waitingSound.clear();
        std::unique_ptr<MovieOutput> current, separate;
        {
            std::lock_guard lock(writersMutex);
            current = std::move(movie);
            separate = std::move(soundFile);
        }
        const bool hadSound = movieHasSound;
        movieHasSound = false;
        if (!current || !zero || frames == 0 || current->failure()) {
            std::optional<std::string> failure = current ? current->failure() : std::nullopt;
            // What was recorded before the writer failed is kept; a file with no frame is not. The sound file
            // beside a kept movie is kept the same way, as its fragments stand.
            const bool kept = failure && zero && frames > 0 && current->keepAsWritten();
            if (current && !kept) current->cancel();
            const bool soundKept = kept && separate && audioSamples > 0 && separate->keepAsWritten();
            if (separate && !soundKept) separate->cancel();
            if (!soundKept) removeFile(audioURL);
            if (kept) throw keptFailure(*failure, hadSound, soundKept);
            if (failure) throw Failure::writer(*failure);
            throw Failure::noFrames();
        }
        const double endTime = std::max(*lastVideo + 1.0 / 120, stopMoment);

        bool separateDone = false;
        if (separate && audioSamples > 0) {
            // The writer fills the silence up to the end from where the sound it laid really ends: reckoned here
            // from the buffers' stamps, that end could be off when the last buffers came late.
            std::optional<std::string> problem = separate->failure();
            if (!problem) {
                separate->endSession(endTime);
                try {
                    separate->finish();
                    separateDone = true;
                } catch (const std::exception& error) {
                    problem = error.what();
                }
            }
            if (problem) {
                // What it holds is kept as written: the take still has its sound up to the failure.
                separateDone = separate->keepAsWritten();
                if (!separateDone) removeFile(audioURL);
                qCWarning(FoundationKit::logCategory("capture")) << "The sound file could not be finished:"
                                                                 << problem->c_str() << (separateDone ? "(kept as written)" : "");
            }
        } else {
            if (separate) separate->cancel();
            removeFile(audioURL);
        }

        if (hadSound) padSound(*current, 0, 1, *zero, soundEnd, endTime, true);
        current->endSession(endTime);
        try {
            current->finish();
        } catch (const MediaKit::WriterError& error) {
            const std::string text =
                error.detail().empty() ? std::string("The camera video could not be finished.") : error.message();
            if (current->keepAsWritten()) throw keptFailure(text, hadSound, separateDone);
            removeFile(audioURL);
            throw Failure::writer(text);
        }

        // A live camera cannot wait for a busy encoder: what it lost is said, never passed over.
        if (const std::int64_t lost = dropped + replaced; lost > 0)
            qCWarning(FoundationKit::logCategory("capture"))
                << "The camera clip lost" << lost << "of" << (frames + dropped) << "pictures: the encoder could not keep up";
        Summary summary;
        summary.start = *zero;
        summary.duration = std::max(endTime - *zero, 0.05);
        summary.frames = int(frames - replaced);
        summary.pixelWidth = pixelWidth;
        summary.pixelHeight = pixelHeight;
        summary.sound.microphone = !audioURL && audioSamples > 0;
        summary.hasSeparateAudio = separateDone;
        return summary;
    }

    Failure keptFailure(const std::string& text, bool microphoneInMovie, bool separateAudio) const
    {
        Failure failure = Failure::writer(text);
        failure.kept = KeptMovie{*zero, RodeDid::Sound{false, microphoneInMovie}};
        failure.keptSeparateAudio = separateAudio;
        return failure;
    }

    void discard()
    {
        ++generation;
        watcher = nullptr;
        before.reset();
        waitingPictures.clear();
        waitingSound.clear();
        dropWriters();
        removeFile(videoURL);
        removeFile(audioURL);
    }

    // On the queue.
    void dropWriters()
    {
        std::unique_ptr<MovieOutput> current, separate;
        {
            std::lock_guard lock(writersMutex);
            current = std::move(movie);
            separate = std::move(soundFile);
        }
        movieHasSound = false;
        if (current) current->cancel();
        if (separate) separate->cancel();
    }

    // From the stop's own thread: the queue may still be busy with what came before the stop, and meanwhile
    // the movie's writer would show its still picture again past it. The end moves later in end() for
    // pictures that still come.
    void tellEnd(double at)
    {
        std::lock_guard lock(writersMutex);
        toldEnd = at;
        if (movie) movie->endSession(at);
        if (soundFile) soundFile->endSession(at);
    }

    // Ends the camera's and the microphone's deliveries, outside the queue.
    void closeSession()
    {
        AsyncKit::TaskHandle<void> reader;
        std::unique_ptr<PulseSoundCapture> sound;
        {
            std::lock_guard lock(sessionMutex);
            reader = std::exchange(session, {});
            sound = std::move(microphone);
        }
        if (reader.isValid()) reader.cancel();
        if (sound) sound->stop();
    }
};

CameraTakeRecorder::CameraTakeRecorder() : CameraTakeRecorder(Environment{}) {}

CameraTakeRecorder::CameraTakeRecorder(Environment environment)
    : impl_(std::make_shared<Impl>(std::move(environment)))
{
}

CameraTakeRecorder::~CameraTakeRecorder()
{
    impl_->closeSession();
    impl_->queue.sync([impl = impl_.get()] {
        ++impl->generation;
        impl->watcher = nullptr;
        impl->dropWriters();
    });
}

void CameraTakeRecorder::start(const std::string& id, int fps, bool microphone, const std::filesystem::path& videoURL,
                               const std::optional<std::filesystem::path>& audioURL, bool deferWriting)
{
    fps = std::max(1, fps);
    CameraHub& hub = *impl_->environment.hub;
    std::optional<AsyncKit::AsyncStream<CameraFrame>> stream;
    try {
        // The asked rate when a range of the chosen size holds it, else the camera's own.
        const CameraMode mode = hub.mode(id, CameraPreset::high, double(fps));
        std::optional<double> rate;
        if (std::abs(mode.rate - fps) < 1e-6) rate = double(fps);
        stream.emplace(hub.open(id, CameraPreset::high, rate));
    } catch (const CameraError& error) {
        switch (error.reason()) {
        case CameraError::Reason::gone: throw Failure::gone();
        case CameraError::Reason::inUse: throw Failure::refused("it is in use");
        case CameraError::Reason::other: throw Failure::refused(error.systemText());
        }
    }

    // A microphone that is not allowed, missing or cannot be opened leaves the take silent.
    std::unique_ptr<PulseSoundCapture> sound;
    if (microphone && impl_->environment.microphoneAllowed()) {
        try {
            sound = std::make_unique<PulseSoundCapture>(PulseSoundCapture::Device::microphone, 1);
        } catch (const CaptureError& error) {
            qCWarning(FoundationKit::logCategory("capture")) << "The microphone is not available:" << error.what();
        }
    }

    prepare(videoURL, audioURL, fps, sound != nullptr, deferWriting);
    const std::uint64_t generation = impl_->queue.sync([impl = impl_.get()] { return impl->generation; });
    std::weak_ptr<Impl> weak = impl_;
    if (sound) {
        sound->setHandler([weak, generation](SoundBuffer buffer) {
            auto impl = weak.lock();
            if (!impl) return;
            // No strong hold inside the block: the last one let go on the queue's own thread would join it.
            // The queue goes before the state its blocks touch, and a recorder gone has moved the generation on.
            impl->queue.async([impl = impl.get(), buffer = std::move(buffer), generation]() {
                if (impl->generation == generation) impl->takeAudio(buffer);
            });
        });
    }
    auto reader = [stream = std::move(*stream), weak, generation]() mutable -> AsyncKit::Task<> {
        while (auto frame = co_await stream.next()) {
            auto impl = weak.lock();
            if (!impl) co_return;
            impl->queue.async([impl = impl.get(), taken = std::move(*frame), generation]() {
                if (impl->generation == generation) impl->takeVideo(taken.picture, taken.time);
            });
        }
    };
    std::lock_guard lock(impl_->sessionMutex);
    impl_->microphone = std::move(sound);
    impl_->session = AsyncKit::spawn(AsyncKit::poolExecutor(), std::move(reader));
}

void CameraTakeRecorder::prepare(const std::filesystem::path& videoURL,
                                 const std::optional<std::filesystem::path>& audioURL, int fps, bool microphone,
                                 bool deferWriting)
{
    impl_->queue.sync([impl = impl_.get(), &videoURL, &audioURL, fps, microphone, deferWriting] {
        impl->reset(videoURL, audioURL, fps, microphone, deferWriting);
    });
}

void CameraTakeRecorder::beginWriting()
{
    impl_->queue.async([impl = impl_.get()] {
        impl->acceptsWriting = true;
        impl->writeFrom.reset();
        impl->before.reset();
        impl->waitingPictures.clear();
        impl->waitingSound.clear();
    });
}

void CameraTakeRecorder::beginWriting(double from)
{
    impl_->queue.async([impl = impl_.get(), from] { impl->begin(from); });
}

void CameraTakeRecorder::watch(Watcher watcher)
{
    impl_->queue.async([impl = impl_.get(), watcher = std::move(watcher)]() mutable {
        impl->watcher = std::move(watcher);
    });
}

void CameraTakeRecorder::feedVideo(MediaKit::Frame picture, double time)
{
    impl_->queue.async([impl = impl_.get(), picture = std::move(picture), time] { impl->takeVideo(picture, time); });
}

void CameraTakeRecorder::feedAudio(SoundBuffer buffer)
{
    impl_->queue.async([impl = impl_.get(), buffer = std::move(buffer)] { impl->takeAudio(buffer); });
}

AsyncKit::Task<CameraTakeRecorder::Summary> CameraTakeRecorder::stop()
{
    auto impl = impl_;
    const double stopMoment = impl->environment.now();
    impl->soundLimit = stopMoment;
    impl->tellEnd(stopMoment);
    impl->closeSession();
    co_await AsyncKit::onPool();
    auto ending = [impl, stopMoment] { return impl->end(stopMoment); };
    Summary summary = impl->queue.sync(ending);
    co_return summary;
}

void CameraTakeRecorder::cancel()
{
    impl_->closeSession();
    impl_->queue.async([impl = impl_.get()] { impl->discard(); });
}

std::int64_t CameraTakeRecorder::framesWritten() const { return impl_->frames - impl_->replaced; }

std::int64_t CameraTakeRecorder::framesDropped() const { return impl_->dropped + impl_->replaced; }

std::int64_t CameraTakeRecorder::bitRate(int width, int height, int fps)
{
    double rate = double(std::int64_t(width) * height) * std::max(1, fps) * 0.07;
    if (rate <= 4'000'000) rate = 4'000'000;
    else if (rate > 32'000'000) rate = 32'000'000;
    return std::int64_t(rate);
}

MediaWriter::Settings CameraTakeRecorder::writerSettings(int width, int height, int fps, bool sound,
                                                         std::int64_t pixelRateBeside)
{
    MediaWriter::Settings settings;
    settings.container = MediaWriter::Container::mov;
    settings.video =
        Recorder::liveVideo(width, height, std::max(1, fps), pixelRateBeside, bitRate(width, height, fps));
    if (sound) settings.sounds.push_back(soundFileSettings().sounds.front());
    // A crash keeps all but the last second (see Recorder::writerSettings).
    settings.fragmentInterval = 0.5;
    settings.clock = hostTime;
    return settings;
}

MediaWriter::Settings CameraTakeRecorder::soundFileSettings()
{
    MediaWriter::Settings settings;
    settings.container = MediaWriter::Container::m4a;
    settings.sounds.push_back({soundRate, 1, 128000});
    // Written like the movie beside it, so a crash leaves both readable up to the same last second.
    settings.fragmentInterval = 0.5;
    settings.clock = hostTime;
    return settings;
}

} // namespace CaptureKit
