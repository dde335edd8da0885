#include "CaptureKit/WebcamRecorder.h"

#include "CaptureKit/CameraHub.h"
#include "CaptureKit/HostClock.h"
#include "CaptureKit/Recorder.h"
#include "CaptureKit/SerialQueue.h"

#include <AsyncKit/AsyncStream.h>
#include <AsyncKit/Executor.h>
#include <AsyncKit/TaskHandle.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <optional>
#include <system_error>
#include <utility>

namespace CaptureKit {

using MediaKit::MediaWriter;

WebcamRecorder::Failure::Failure(Kind kind, std::string reason, const std::string& text)
    : std::runtime_error(text), kind_(kind), reason_(std::move(reason))
{
}

WebcamRecorder::Failure WebcamRecorder::Failure::refused(const std::string& reason)
{
    return Failure(Kind::refused, reason, "The camera could not be used: " + reason);
}

WebcamRecorder::Failure WebcamRecorder::Failure::gone()
{
    return Failure(Kind::gone, {}, "The camera is no longer there.");
}

struct WebcamRecorder::Impl {
    Impl(CameraHub& hub, MovieOutputMaker makeOutput) : hub(hub), makeOutput(std::move(makeOutput)) {}

    CameraHub& hub;
    const MovieOutputMaker makeOutput;
    std::atomic<std::int64_t> pixelRateBeside{0};

    // Written outside the queue only.
    std::mutex sessionMutex;
    AsyncKit::TaskHandle<void> session;
    std::atomic<double> cameraRate{30};

    // Queue state.
    std::uint64_t generation = 0; // frames of an earlier camera session are ignored
    std::optional<std::filesystem::path> url;
    // The writer changes on the queue and the told end in endAt(), both under this lock only, so endAt() can tell
    // the writer its end at once.
    std::mutex writerMutex;
    std::unique_ptr<MovieOutput> writer;
    // The end endAt() told before the first picture made the writer: the writer learns it when it is made.
    std::optional<double> toldEnd;
    std::optional<double> zero;
    std::optional<CameraFrame> waiting;
    std::optional<double> last;
    std::optional<double> until;
    std::atomic<std::int64_t> frames{0};
    std::atomic<std::int64_t> dropped{0};
    std::atomic<std::int64_t> replaced{0}; // taken by the writer, then dropped for a newer picture
    Watcher watcher;

    // Last, so it is gone (its blocks run) before the state they touch.
    SerialQueue queue{"vantrel.webcam"};

    void take(const CameraFrame& frame)
    {
        if (frame.picture.width() <= 0 || frame.picture.height() <= 0) return;
        if (watcher) watcher(frame);
        if (!zero) {
            waiting = frame;
            return;
        }
        double time = frame.time;
        if (until && time > *until) return;
        if (time <= *zero) {
            if (frames > 0) return;
            time = *zero;
        }
        write(frame.picture, time);
    }

    void begin(double at)
    {
        if (zero) return;
        zero = at;
        if (waiting) write(waiting->picture, at);
        waiting.reset();
    }

    void write(const MediaKit::Frame& picture, double time)
    {
        if (picture.width() <= 0 || !zero || !url) return;
        if (last && !(time > *last)) return;
        if (!writer) {
            makeWriter(picture);
            if (!writer) return;
        }
        if (writer->failure()) return;
        if (!writer->isReadyForVideo()) {
            ++dropped;
            return;
        }
        if (writer->appendVideo(picture, time)) {
            ++frames;
            last = time;
            replaced = writer->framesReplaced();
        }
    }

    void makeWriter(const MediaKit::Frame& picture)
    {
        int width = picture.width() & ~1;
        int height = picture.height() & ~1;
        std::error_code ignored;
        std::filesystem::remove(*url, ignored);
        if (width < 16 || height < 16) return;
        try {
            auto made = makeOutput(*url, writerSettings(width, height, cameraRate.load(), pixelRateBeside.load()));
            made->startSession(*zero);
            std::lock_guard lock(writerMutex);
            if (toldEnd) made->endSession(*toldEnd);
            writer = std::move(made);
        } catch (const std::exception&) {
            // Silent after start: the next frame tries again.
        }
    }

    void reset(const std::filesystem::path& file)
    {
        url = file;
        {
            std::lock_guard lock(writerMutex);
            writer.reset();
            toldEnd.reset();
        }
        zero.reset();
        waiting.reset();
        last.reset();
        until.reset();
        frames = 0;
        dropped = 0;
        replaced = 0;
    }

    // Ends the movie on the queue.
    Ending end(double endTime)
    {
        ++generation;
        watcher = nullptr;
        std::unique_ptr<MovieOutput> current;
        {
            std::lock_guard lock(writerMutex);
            current = std::move(writer);
        }
        if (!current || frames == 0) {
            if (current) current->cancel();
            return {};
        }
        std::optional<std::string> failure = current->failure();
        if (!failure) {
            current->endSession(std::max(*last + 1.0 / 120, endTime));
            try {
                current->finish();
                return {true, std::nullopt};
            } catch (const MediaKit::WriterError& error) {
                failure = error.detail().empty() ? std::string("The camera video could not be finished.")
                                                 : error.message();
            }
        }
        // What was recorded before the writer failed is kept, as the screen's movie is.
        return {current->keepAsWritten(), failure};
    }

    // On the queue: cancels the writer (its file is removed).
    void dropWriter()
    {
        std::unique_ptr<MovieOutput> current;
        {
            std::lock_guard lock(writerMutex);
            current = std::move(writer);
        }
        if (current) current->cancel();
    }

    AsyncKit::TaskHandle<void> takeSession()
    {
        std::lock_guard lock(sessionMutex);
        return std::exchange(session, {});
    }
};

WebcamRecorder::WebcamRecorder() : WebcamRecorder(CameraHub::shared()) {}

WebcamRecorder::WebcamRecorder(CameraHub& hub, MovieOutputMaker makeOutput)
    : impl_(std::make_shared<Impl>(hub, std::move(makeOutput)))
{
}

WebcamRecorder::~WebcamRecorder()
{
    if (auto session = impl_->takeSession(); session.isValid()) session.cancel();
    impl_->queue.sync([impl = impl_.get()] {
        ++impl->generation;
        impl->watcher = nullptr;
        impl->dropWriter();
    });
}

void WebcamRecorder::start(const std::string& id, const std::filesystem::path& url)
{
    std::optional<AsyncKit::AsyncStream<CameraFrame>> stream;
    try {
        stream.emplace(impl_->hub.open(id, CameraPreset::high));
    } catch (const CameraError& error) {
        switch (error.reason()) {
        case CameraError::Reason::gone: throw Failure::gone();
        case CameraError::Reason::inUse: throw Failure::refused("it is in use");
        case CameraError::Reason::other: throw Failure::refused(error.systemText());
        }
    }
    if (auto mode = impl_->hub.openMode(id)) impl_->cameraRate = mode->rate;
    prepare(url);
    std::uint64_t generation = impl_->queue.sync([impl = impl_.get()] { return impl->generation; });
    std::weak_ptr<Impl> weak = impl_;
    auto reader = [stream = std::move(*stream), weak, generation]() mutable -> AsyncKit::Task<> {
        while (auto frame = co_await stream.next()) {
            auto impl = weak.lock();
            if (!impl) co_return;
            // No strong hold inside the block: the last one let go on the queue's own thread would join it.
            // The queue goes before the state its blocks touch, and a recorder gone has moved the generation on.
            impl->queue.async([impl = impl.get(), taken = std::move(*frame), generation]() {
                if (impl->generation == generation) impl->take(taken);
            });
        }
    };
    std::lock_guard lock(impl_->sessionMutex);
    impl_->session = AsyncKit::spawn(AsyncKit::poolExecutor(), std::move(reader));
}

void WebcamRecorder::prepare(const std::filesystem::path& url)
{
    impl_->queue.sync([impl = impl_.get(), url] { impl->reset(url); });
}

void WebcamRecorder::watch(Watcher watcher)
{
    impl_->queue.async([impl = impl_.get(), watcher = std::move(watcher)]() mutable {
        impl->watcher = std::move(watcher);
    });
}

void WebcamRecorder::begin(double zero)
{
    impl_->queue.async([impl = impl_.get(), zero] { impl->begin(zero); });
}

void WebcamRecorder::endAt(double moment)
{
    // The writer learns it at once: the queue may still be busy, and the screen's stop that comes next can take
    // a second, while the writer would show its still picture again past the end. finish() moves it later for
    // a picture taken before the moment.
    {
        std::lock_guard lock(impl_->writerMutex);
        impl_->toldEnd = moment;
        if (impl_->writer) impl_->writer->endSession(moment);
    }
    impl_->queue.async([impl = impl_.get(), moment] { impl->until = moment; });
}

void WebcamRecorder::feed(MediaKit::Frame picture, double time)
{
    impl_->queue.async([impl = impl_.get(), frame = CameraFrame{std::move(picture), time}] { impl->take(frame); });
}

AsyncKit::Task<WebcamRecorder::Ending> WebcamRecorder::finish(double end)
{
    auto impl = impl_;
    if (auto session = impl->takeSession(); session.isValid()) session.cancel();
    co_await AsyncKit::onPool();
    auto ending = [impl, end] { return impl->end(end); };
    Ending done = impl->queue.sync(ending);
    co_return done;
}

void WebcamRecorder::cancel()
{
    if (auto session = impl_->takeSession(); session.isValid()) session.cancel();
    impl_->queue.async([impl = impl_.get()] {
        ++impl->generation;
        impl->watcher = nullptr;
        impl->dropWriter();
        std::error_code ignored;
        if (impl->url) std::filesystem::remove(*impl->url, ignored);
    });
}

void WebcamRecorder::setPixelRateBeside(std::int64_t pixelsPerSecond) { impl_->pixelRateBeside = pixelsPerSecond; }

std::int64_t WebcamRecorder::framesWritten() const { return impl_->frames - impl_->replaced; }

std::int64_t WebcamRecorder::framesDropped() const { return impl_->dropped + impl_->replaced; }

std::int64_t WebcamRecorder::bitRate(int width, int height)
{
    double rate = double(std::int64_t(width) * height) * 30 * 0.07;
    if (rate <= 3'000'000) rate = 3'000'000;
    else if (rate > 24'000'000) rate = 24'000'000;
    return std::int64_t(rate);
}

MediaWriter::Settings WebcamRecorder::writerSettings(int width, int height, double frameRate,
                                                     std::int64_t pixelRateBeside)
{
    MediaWriter::Settings settings;
    settings.container = MediaWriter::Container::mov;
    settings.video = Recorder::liveVideo(width, height, frameRate, pixelRateBeside, bitRate(width, height));
    // A crash keeps all but the last second (see Recorder::writerSettings).
    settings.fragmentInterval = 0.5;
    settings.clock = hostTime;
    return settings;
}

} // namespace CaptureKit
