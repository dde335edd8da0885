#include "CaptureKit/Recorder.h"

#include "CaptureKit/CaptureError.h"
#include "CaptureKit/HostClock.h"
#include "CaptureKit/SoundPadding.h"
#include "CaptureKit/X11CaptureStream.h"

#include <FoundationKit/Log.h>

#include <QCoreApplication>
#include <QMetaObject>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace CaptureKit {

namespace {

constexpr int recorderSoundRate = 48000;

int channelsOf(StreamOutputType type) { return type == StreamOutputType::audio ? 2 : 1; }

} // namespace

Recorder::Failure::Failure(Kind kind, std::string text, std::optional<KeptMovie> kept)
    : std::runtime_error(std::move(text)), kept(kept), kind_(kind)
{
}

Recorder::Recorder(Environment environment) : environment_(std::move(environment))
{
    if (!environment_.makeStream) environment_.makeStream = X11CaptureStream::make;
    if (!environment_.makeOutput) environment_.makeOutput = MovieOutput::writer;
    if (!environment_.now) environment_.now = hostTime;
}

Recorder::~Recorder()
{
    std::lock_guard lock(lifecycle_);
    if (stream_) stream_->stopCapture();
    stream_.reset();
    queue_.sync([this]() {
        if (output_) output_->cancel();
        output_.reset();
    });
}

std::optional<std::pair<int, int>> Recorder::pixelSize(FoundationKit::Size points, double scale)
{
    auto even = [](double value) -> long long {
        double rounded = std::round(value);  // halves away from zero
        if (!(rounded >= 0) || rounded > 1e9) return 0;
        return static_cast<long long>(rounded) & ~1LL;
    };
    long long width = even(points.width * scale);
    long long height = even(points.height * scale);
    if (width < 16 || height < 16) return std::nullopt;
    return std::make_pair(int(width), int(height));
}

std::int64_t Recorder::bitRate(int width, int height, int fps)
{
    double rate = double(std::int64_t(width) * height) * fps * 0.07;
    if (rate <= 8'000'000) rate = 8'000'000;
    else if (rate > 80'000'000) rate = 80'000'000;
    return std::int64_t(rate);
}

std::string Recorder::writeFailureText(const std::string& writerMessage, double seconds)
{
    const long whole = std::lround(std::floor(std::max(0.0, seconds)));
    char at[32];
    std::snprintf(at, sizeof at, "%ld:%02ld", whole / 60, whole % 60);
    const bool full = writerMessage.find(std::strerror(ENOSPC)) != std::string::npos
        || writerMessage.find(std::strerror(EDQUOT)) != std::string::npos;
    if (full) return std::string("The disk is full: the recording was stopped at ") + at + ".";
    return std::string("The video could not be written: the recording was stopped at ") + at + " (" + writerMessage + ").";
}

MediaKit::MediaWriter::Video Recorder::liveVideo(int width, int height, double frameRate,
                                                 std::int64_t pixelRateBeside, std::int64_t bitRate)
{
    // The stored form every recording shares, so two takes of one size and rate join by copying.
    MediaKit::MediaWriter::Video video =
        MediaKit::MediaWriter::recordedVideo(width, height, frameRate, bitRate, pixelRateBeside);
    video.realTime = true;
    return video;
}

MediaKit::MediaWriter::Settings Recorder::writerSettings(int width, int height, int fps, bool system, bool microphone)
{
    MediaKit::MediaWriter::Settings settings;
    settings.container = MediaKit::MediaWriter::Container::mov;
    settings.video = liveVideo(width, height, fps, 0, bitRate(width, height, fps));
    // The screen is taken on the ticks of the take's rate, and its pictures are stored on them.
    settings.video->onTicks = true;
    if (system) settings.sounds.push_back({recorderSoundRate, 2, 192000});
    if (microphone) settings.sounds.push_back({recorderSoundRate, 1, 128000});
    // A crash loses at most the last second: a fragment is cut every half second of the wall clock, and a
    // still screen's picture is shown again at each cut so the movie keeps growing.
    settings.fragmentInterval = 0.5;
    settings.clock = hostTime;
    return settings;
}

Recorder::Shape Recorder::start(const ContentFilter& filter, std::optional<FoundationKit::Rect> crop, int fps,
                                RodeDid::Sound sound, const std::filesystem::path& url)
{
    std::lock_guard lock(lifecycle_);
    const double scale = filter.pointPixelScale();
    FoundationKit::Size points = crop ? crop->size : filter.contentRect().size;
    auto pixels = pixelSize(points, scale);
    if (!pixels) throw Failure(Failure::Kind::nothingToRecord, "That source has no size to record.");
    const auto [width, height] = *pixels;
    fps = std::max(1, fps);

    StreamConfiguration configuration;
    configuration.width = width;
    configuration.height = height;
    configuration.sourceRect = crop;
    configuration.fps = fps;
    configuration.capturesAudio = sound.system;
    const bool fed = microphoneIsFed.load();
    configuration.captureMicrophone = sound.microphone && !fed;

    // The stream is made first: a sound the sound server cannot give gets no track, rather than failing the
    // take or leaving a track the take does not know of.
    std::unique_ptr<CaptureStream> stream = environment_.makeStream(filter, configuration);
    auto outputs = stream->outputs();
    auto delivers = [&](StreamOutputType type) { return std::find(outputs.begin(), outputs.end(), type) != outputs.end(); };
    const bool system = sound.system && delivers(StreamOutputType::audio);
    const bool microphone = sound.microphone && (fed || delivers(StreamOutputType::microphone));
    if (sound.system && !system) qCWarning(FoundationKit::logCategory("capture")) << "The computer's sound is not available.";
    if (sound.microphone && !microphone) qCWarning(FoundationKit::logCategory("capture")) << "The microphone is not available.";

    std::error_code ignored;
    std::filesystem::remove(url, ignored);
    std::unique_ptr<MovieOutput> output;
    writeFailed_ = false;
    firstAt_ = 0;
    {
        std::lock_guard text(failureText_);
        writeFailure_.reset();
    }
    auto settings = writerSettings(width, height, fps, system, microphone);
    settings.failed = [this](const MediaKit::WriterError& error) { writeFailed(error.message()); };
    try {
        output = environment_.makeOutput(url, settings);
    } catch (const MediaKit::WriterError& error) {
        switch (error.kind()) {
        case MediaKit::WriterError::Kind::videoSetUp: throw Failure(Failure::Kind::writer, "The video file could not be set up.");
        case MediaKit::WriterError::Kind::soundSetUp: throw Failure(Failure::Kind::writer, "The sound could not be set up.");
        case MediaKit::WriterError::Kind::cannotStart:
            throw Failure(Failure::Kind::writer,
                          error.detail().empty() ? "The video file could not be started." : error.message());
        default: throw;
        }
    }

    std::map<StreamOutputType, int> tracks;
    if (system) tracks[StreamOutputType::audio] = 0;
    if (microphone) tracks[StreamOutputType::microphone] = system ? 1 : 0;
    MovieOutput* writer = output.get();
    queue_.sync([&]() {
        output_ = std::move(output);
        sounds_ = tracks;
        heard_.clear();
        soundEnds_.clear();
        first_.reset();
        last_.reset();
        interrupted_.reset();
        stoppedAt_ = 0;
        brokeAt_ = 0;
        frames_ = 0;
        dropped_ = 0;
        fps_ = fps;
        needed_ = 0;
        lastTick_ = 0;
        stillTick_.reset();
        replaced_ = 0;
        early_.clear();
    });

    // The picture begins once the sounds have: the take opens with what they hear, not with silence.
    for (auto silent : stream->awaitSound(soundStartWait)) {
        qCWarning(FoundationKit::logCategory("capture"))
            << (silent == StreamOutputType::audio ? "The computer's sound" : "The microphone") << "sent nothing in"
            << soundStartWait << "s: the recording starts without waiting for it.";
    }

    CaptureStream::Handlers handlers;
    handlers.frame = [this](CapturedFrame frame) { queue_.async([this, frame = std::move(frame)]() { take(frame); }); };
    handlers.sound = [this](StreamOutputType type, SoundBuffer buffer) {
        queue_.async([this, type, buffer = std::move(buffer)]() { take(buffer, type); });
    };
    handlers.stopped = [this](std::string reason) { interrupted(reason); };
    try {
        stream->startCapture(std::move(handlers));
    } catch (...) {
        stream->stopCapture();
        queue_.sync([&]() {
            if (output_.get() == writer) {
                output_->cancel();
                output_.reset();
                sounds_.clear();
            }
        });
        throw;
    }
    stream_ = std::move(stream);
    return Shape{width, height, {width / scale, height / scale}};
}

void Recorder::take(const CapturedFrame& captured)
{
    if (output_ && output_->failure()) writeFailed(*output_->failure());
    if (!output_ || output_->failure()) return;
    const bool picture = captured.status
        && (*captured.status == FrameStatus::complete || *captured.status == FrameStatus::started);
    // A tick that found the screen as it was needs no picture: the gap up to it is not a loss.
    if (!picture) {
        if (first_ && !stillTick_) stillTick_ = std::max(lastTick_, tickOf(captured.time));
        return;
    }
    if (captured.frame.isNull()) return;
    const double time = captured.time;
    if (!first_) {
        output_->startSession(time);
        first_ = time;
        firstAt_ = time;
        needed_ = 1;
        lastTick_ = 0;
        if (onFirst) onFirst(time);
    } else if (frames_ > 0 && last_ && time <= *last_) {
        return;
    } else {
        // Every tick of the rate between the last picture and this one (up to a still one) needed a picture.
        const std::int64_t tick = tickOf(time);
        needed_ += stillTick_ ? std::max<std::int64_t>(0, *stillTick_ - lastTick_ - 1) + 1
                              : std::max<std::int64_t>(0, tick - lastTick_);
        lastTick_ = std::max(lastTick_, tick);
        stillTick_.reset();
    }
    if (output_->isReadyForVideo() && output_->appendVideo(captured.frame, time)) {
        ++frames_;
        last_ = time;
        replaced_ = int(output_->framesReplaced());
    } else {
        ++dropped_;
    }
    if (!early_.empty()) {
        auto early = std::move(early_);
        early_.clear();
        for (const auto& [type, buffer] : early) take(buffer, type);
    }
}

std::int64_t Recorder::tickOf(double time) const { return std::llround((time - first_.value_or(time)) * fps_); }

void Recorder::take(const SoundBuffer& buffer, StreamOutputType type)
{
    if (!output_ || output_->failure() || buffer.frames() <= 0) return;
    auto track = sounds_.find(type);
    if (track == sounds_.end() || buffer.channels != channelsOf(type)) return;
    if (!first_) {
        // A monitor's sound is stamped when it will be heard, which can be after the first frame it came before.
        std::erase_if(early_, [&](const auto& kept) { return kept.second.time < buffer.time - 0.5; });
        early_.emplace_back(type, buffer);
        return;
    }
    int frames = buffer.frames();
    // Sound delivered while the capture stops can reach past the stop, and so past the last picture: the
    // movie ends with its picture, so only what was heard before the stop (or the break) is kept.
    const double cutoff = interrupted_ ? *interrupted_ : stoppedAt_.load();
    if (cutoff > 0) {
        if (buffer.time >= cutoff) return;
        frames = std::min(frames, int(std::ceil((cutoff - buffer.time) * recorderSoundRate)));
    }
    const double end = buffer.time + double(frames) / recorderSoundRate;
    // The writer cuts off what lies before the first frame; a buffer wholly before it is left out.
    if (end <= *first_) return;
    if (output_->appendSound(track->second, buffer.samples.data(), frames, buffer.time)) {
        ++heard_[type];
        soundEnds_[type] = std::max(soundEnds_.count(type) ? soundEnds_[type] : 0.0, end);
    }
}

void Recorder::feed(SoundBuffer buffer, StreamOutputType type)
{
    queue_.async([this, type, buffer = std::move(buffer)]() { take(buffer, type); });
}

void Recorder::interrupted(const std::string& reason)
{
    const double now = environment_.now();
    brokeAt_ = now;
    queue_.async([this, now]() {
        interrupted_ = now;
        // The movie ends here unless frames still come: the writer must not show the last picture again past it.
        if (output_) output_->endSession(std::max(now, last_.value_or(now) + 1.0 / 120));
    });
    auto handler = onInterrupted;
    if (!handler) return;
    std::weak_ptr<bool> alive = alive_;
    QMetaObject::invokeMethod(QCoreApplication::instance(), [alive, handler, reason]() {
        if (!alive.expired()) handler(reason);
    }, Qt::QueuedConnection);
}

void Recorder::writeFailed(const std::string& message)
{
    if (writeFailed_.exchange(true)) return;
    const double now = environment_.now();
    const double first = firstAt_.load();
    const std::string text = writeFailureText(message, first > 0 ? now - first : 0);
    {
        std::lock_guard lock(failureText_);
        writeFailure_ = text;
    }
    // Nothing written after this moment reaches the disk: the movie, its sounds and what goes beside it end here.
    brokeAt_ = now;
    queue_.async([this, now]() { interrupted_ = now; });
    auto handler = onWriteFailed;
    if (!handler) return;
    std::weak_ptr<bool> alive = alive_;
    QMetaObject::invokeMethod(QCoreApplication::instance(), [alive, handler, text]() {
        if (!alive.expired()) handler(text);
    }, Qt::QueuedConnection);
}

Recorder::Summary Recorder::stop()
{
    const double stopMoment = environment_.now();
    // A stop that comes while a start is under way waits for it, so no capture is left running.
    std::lock_guard lock(lifecycle_);
    stoppedAt_ = stopMoment;
    // The writer learns where the movie ends before the capture and the queue wind down, which on a busy
    // machine can take a second: meanwhile its beats would show the still picture again past the stop. The
    // end moves later in finish() for frames that still come.
    if (output_) output_->endSession(brokeAt_ > 0 ? brokeAt_.load() : stopMoment);
    if (stream_) {
        auto stream = std::move(stream_);
        stream->stopCapture();
    }
    return queue_.sync([this, stopMoment]() { return finish(stopMoment); });
}

Recorder::Summary Recorder::finish(double stopMoment)
{
    if (!output_) throw Failure(Failure::Kind::noFrames, "The screen did not send a single frame.");
    std::unique_ptr<MovieOutput> output = std::move(output_);
    auto tracks = std::move(sounds_);
    sounds_.clear();
    const RodeDid::Sound held{tracks.count(StreamOutputType::audio) > 0, tracks.count(StreamOutputType::microphone) > 0};
    if (!first_ || frames_ == 0 || output->failure()) {
        auto failure = output->failure();
        {
            std::lock_guard lock(failureText_);
            if (failure && writeFailure_) failure = writeFailure_;
        }
        // What was recorded before the writer failed is kept; a file with no frame is not.
        if (failure && first_ && frames_ > 0 && output->keepAsWritten())
            throw Failure(Failure::Kind::writer, *failure, KeptMovie{*first_, held});
        output->cancel();
        if (failure) throw Failure(Failure::Kind::writer, *failure);
        throw Failure(Failure::Kind::noFrames, "The screen did not send a single frame.");
    }
    const double end = std::max(*last_ + 1.0 / 120, interrupted_.value_or(stopMoment));

    Summary summary;
    summary.start = *first_;
    summary.duration = end - *first_;
    // The ticks after the last picture up to the end (or up to a still one) needed pictures too.
    const std::int64_t endTick = stillTick_ ? *stillTick_ : tickOf(end);
    const std::int64_t needed = needed_ + std::max<std::int64_t>(0, endTick - lastTick_ - 1);
    summary.sound.system = tracks.count(StreamOutputType::audio) > 0;
    summary.sound.microphone = tracks.count(StreamOutputType::microphone) > 0;
    summary.heard.system = heard_[StreamOutputType::audio] > 0;
    summary.heard.microphone = heard_[StreamOutputType::microphone] > 0;

    // Every sound track lasts as long as the picture: silence where nothing more was heard.
    for (const auto& [type, track] : tracks) {
        double soundEnd = soundEnds_.count(type) ? soundEnds_[type] : *first_;
        padSound(*output, track, channelsOf(type), *first_, soundEnd, end);
    }
    output->endSession(end);
    try {
        output->finish();
    } catch (const MediaKit::WriterError& error) {
        std::optional<KeptMovie> kept;
        if (output->keepAsWritten()) kept = KeptMovie{*first_, held};
        throw Failure(Failure::Kind::writer,
                      error.detail().empty() ? std::string("The video could not be finished.") : error.message(), kept);
    }
    // What the movie holds, counted against what the rate needed (a picture shown again at a cut is held too).
    const std::int64_t written = output->framesWritten();
    summary.frames = int(written >= 0 ? written : frames_ - replaced_);
    summary.dropped = int(std::max<std::int64_t>(0, needed - summary.frames));
    return summary;
}

} // namespace CaptureKit
