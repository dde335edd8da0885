/*
 * Records the computer's sound or the microphone from the PulseAudio server and hands it on as
 * float buffers stamped with host time. The constructor connects and waits until the stream
 * records, or throws. From then on the loop's thread runs the callbacks: takeTiming feeds the
 * server's figures to clock_, and read uses clock_ to date each piece before calling the handler.
 * stop ends that thread and frees everything. defaultSource is separate: it opens a short
 * connection of its own to ask whether there is a source.
 */
#include "CaptureKit/PulseSoundCapture.h"

#include "CaptureKit/CaptureError.h"
#include "CaptureKit/HostClock.h"

#include <pulse/pulseaudio.h>

#include <chrono>
#include <cstring>
#include <optional>
#include <thread>

namespace CaptureKit {

namespace {

constexpr int rate = 48000;

// Waits, with the loop locked, until the state is settled or the time is up.
template <class Ready>
bool waitFor(pa_threaded_mainloop* loop, Ready ready, std::chrono::milliseconds limit)
{
    auto deadline = std::chrono::steady_clock::now() + limit;
    while (true) {
        int state = ready();
        if (state != 0) return state > 0;
        if (std::chrono::steady_clock::now() > deadline) return false;
        // Wake now and then even without a signal, so the limit holds.
        pa_threaded_mainloop_unlock(loop);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        pa_threaded_mainloop_lock(loop);
    }
}

} // namespace

PulseSoundCapture::PulseSoundCapture(Device device, int channels)
    : channels_(channels),
      clock_(int(sizeof(float)) * channels, rate,
             device == Device::computer ? HeardClock::Figures::lateOnly : HeardClock::Figures::spread)
{
    loop_ = pa_threaded_mainloop_new();
    if (!loop_) throw CaptureError("The sound server could not be reached.");
    context_ = pa_context_new(pa_threaded_mainloop_get_api(loop_), "Vantrel");
    // No server is started just for this. Until the loop runs, its objects can be used without the
    // lock, and a failure here frees them directly.
    if (!context_ || pa_context_connect(context_, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0
        || pa_threaded_mainloop_start(loop_) < 0) {
        if (context_) pa_context_unref(context_);
        pa_threaded_mainloop_free(loop_);
        throw CaptureError("The sound server could not be reached.");
    }
    pa_threaded_mainloop_lock(loop_);
    bool ready = waitFor(loop_, [this]() {
        auto state = pa_context_get_state(context_);
        if (state == PA_CONTEXT_READY) return 1;
        return PA_CONTEXT_IS_GOOD(state) ? 0 : -1;
    }, std::chrono::milliseconds(3000));
    bool recording = false;
    if (ready) {
        pa_sample_spec spec{PA_SAMPLE_FLOAT32LE, rate, std::uint8_t(channels)};
        stream_ = pa_stream_new(context_, device == Device::computer ? "Computer sound" : "Microphone", &spec, nullptr);
        if (stream_) {
            pa_stream_set_read_callback(stream_, &PulseSoundCapture::readable, this);
            pa_stream_set_latency_update_callback(stream_, &PulseSoundCapture::timingUpdated, this);
            pa_buffer_attr attributes{};
            attributes.maxlength = std::uint32_t(-1);
            // Pieces of about 10 ms: 480 frames, which for two channels of floats is 3840 bytes.
            attributes.fragsize = std::uint32_t(pa_usec_to_bytes(10'000, &spec));
            // The monitor of the default output carries what the computer plays; null means the
            // default source.
            const char* source = device == Device::computer ? "@DEFAULT_MONITOR@" : nullptr;
            auto flags = pa_stream_flags_t(PA_STREAM_ADJUST_LATENCY | PA_STREAM_AUTO_TIMING_UPDATE
                                           | PA_STREAM_INTERPOLATE_TIMING);
            if (pa_stream_connect_record(stream_, source, &attributes, flags) == 0) {
                recording = waitFor(loop_, [this]() {
                    auto state = pa_stream_get_state(stream_);
                    if (state == PA_STREAM_READY) return 1;
                    return PA_STREAM_IS_GOOD(state) ? 0 : -1;
                }, std::chrono::milliseconds(3000));
            }
        }
    }
    // Must come before stop, which waits for the loop's thread and so cannot be called with the
    // lock held.
    pa_threaded_mainloop_unlock(loop_);
    if (!recording) {
        // The destructor does not run for a constructor that throws, so the cleanup happens here.
        stop();
        throw CaptureError(device == Device::computer ? "The computer's sound could not be recorded."
                                                      : "The microphone could not be recorded.");
    }
}

PulseSoundCapture::~PulseSoundCapture()
{
    stop();
}

// The handler runs under this same mutex, so once this returns the old one is no longer running.
// For the same reason a handler must not call setHandler.
void PulseSoundCapture::setHandler(std::function<void(SoundBuffer)> handler)
{
    std::lock_guard lock(handlerMutex_);
    handler_ = std::move(handler);
}

// Can be called again, as loop_ is null after the first time. It must not be called from the
// handler, which runs on the very thread this waits for.
void PulseSoundCapture::stop()
{
    if (!loop_) return;
    pa_threaded_mainloop_lock(loop_);
    if (stream_) {
        // Callbacks go first, so the disconnect cannot call back into this object.
        pa_stream_set_read_callback(stream_, nullptr, nullptr);
        pa_stream_set_latency_update_callback(stream_, nullptr, nullptr);
        pa_stream_disconnect(stream_);
        pa_stream_unref(stream_);
        stream_ = nullptr;
    }
    if (context_) {
        pa_context_disconnect(context_);
        pa_context_unref(context_);
        context_ = nullptr;
    }
    pa_threaded_mainloop_unlock(loop_);
    // The loop's thread has ended when stop returns: no callback runs after this.
    pa_threaded_mainloop_stop(loop_);
    pa_threaded_mainloop_free(loop_);
    loop_ = nullptr;
    std::lock_guard lock(handlerMutex_);
    handler_ = nullptr;
}

void PulseSoundCapture::readable(pa_stream*, std::size_t length, void* self)
{
    static_cast<PulseSoundCapture*>(self)->read(length);
}

void PulseSoundCapture::timingUpdated(pa_stream*, void* self)
{
    static_cast<PulseSoundCapture*>(self)->takeTiming();
}

// The server's figures carry the wall-clock moment they were taken; that moment is moved onto the host clock
// by how long ago it was, which leaves out however late this callback runs.
void PulseSoundCapture::takeTiming()
{
    const pa_timing_info* info = pa_stream_get_timing_info(stream_);
    // There are no figures until the server's first answer.
    if (!info || info->write_index_corrupt) return;
    const long long stamp = (long long)info->timestamp.tv_sec * 1'000'000 + info->timestamp.tv_usec;
    if (stamp == timingStamp_) return;  // nothing new
    const double taken = hostTimeOfWall(stamp);
    const double hostNow = hostTime();
    // Figures taken 0.02 s ago give an age of 0.02 and keep their moment. An age of -3600 is
    // refused, and a transport time of 2000 µs then puts the moment 0.002 s before now.
    const double age = hostNow - taken;
    RecordTiming timing;
    // A wall clock that was set in between gives an age out of reason: the reply's transport time stands in.
    timing.hostTime = age >= 0 && age < 1 ? taken : hostNow - double(info->transport_usec) / 1e6;
    timing.writeIndex = info->write_index;
    timing.sourceLatency = double(info->source_usec) / 1e6;
    timing.sinkLatency = double(info->sink_usec) / 1e6;
    clock_.add(timing);
    timingStamp_ = stamp;
}

void PulseSoundCapture::read(std::size_t)
{
    // Left to itself the server sends its figures every second or two; more of them make a steadier line.
    if (const double now = hostTime(); now - timingAsked_ >= 0.1) {
        // The answer arrives through timingUpdated. Letting go of the operation does not cancel
        // it.
        if (pa_operation* asking = pa_stream_update_timing_info(stream_, nullptr, nullptr)) pa_operation_unref(asking);
        timingAsked_ = now;
    }
    while (pa_stream_readable_size(stream_) > 0) {
        const void* data = nullptr;
        std::size_t bytes = 0;
        if (pa_stream_peek(stream_, &data, &bytes) < 0) return;
        // Nothing is buffered, and an empty peek must not be followed by a drop.
        if (bytes == 0) return;
        const double now = hostTime();
        SoundBuffer buffer;
        buffer.channels = channels_;
        const std::size_t count = bytes / sizeof(float);
        if (data) {
            buffer.samples.assign(static_cast<const float*>(data), static_cast<const float*>(data) + count);
        } else {
            buffer.samples.assign(count, 0.0f);  // a hole in the server's buffer is silence
        }
        // Read before the drop, which moves the read index past this piece; the time must belong
        // to its first frame.
        const pa_timing_info* info = pa_stream_get_timing_info(stream_);
        std::optional<double> heard;
        if (info && !info->read_index_corrupt) heard = clock_.heard(info->read_index);
        if (heard) {
            buffer.time = *heard;
        } else {
            // Before the server's first figures: as if it had just been recorded.
            buffer.time = now - double(buffer.frames()) / rate;
        }
        // data is no longer valid after this; the samples have been copied by now.
        pa_stream_drop(stream_);
        if (buffer.frames() > 0) {
            std::lock_guard heard(heardMutex_);
            if (!heard_) {
                // Set even when there is no handler, so waitUntilHeard does not depend on one.
                heard_ = true;
                heardChanged_.notify_all();
            }
        }
        std::lock_guard lock(handlerMutex_);
        // Called on the loop's thread, so a slow handler holds up the pieces after it.
        if (handler_ && buffer.frames() > 0) handler_(std::move(buffer));
    }
}

bool PulseSoundCapture::waitUntilHeard(std::chrono::steady_clock::time_point deadline)
{
    std::unique_lock lock(heardMutex_);
    // Returns at once when sound came before the call, and false when the deadline passes first.
    return heardChanged_.wait_until(lock, deadline, [this] { return heard_; });
}

PulseSoundCapture::SourceReach PulseSoundCapture::defaultSource()
{
    pa_threaded_mainloop* loop = pa_threaded_mainloop_new();
    if (!loop) return SourceReach::noServer;
    pa_context* context = pa_context_new(pa_threaded_mainloop_get_api(loop), "Vantrel");
    if (!context || pa_context_connect(context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0
        || pa_threaded_mainloop_start(loop) < 0) {
        if (context) pa_context_unref(context);
        pa_threaded_mainloop_free(loop);
        return SourceReach::noServer;
    }
    // Written by the loop's thread, so it has to outlive the loop, which is stopped below before
    // the function returns.
    struct Answer {
        int state = 0;  // 0 waiting, 1 has a source, -1 none
    } answer;
    pa_threaded_mainloop_lock(loop);
    bool ready = waitFor(loop, [context]() {
        auto state = pa_context_get_state(context);
        if (state == PA_CONTEXT_READY) return 1;
        return PA_CONTEXT_IS_GOOD(state) ? 0 : -1;
    }, std::chrono::milliseconds(1000));
    if (ready) {
        pa_operation* operation = pa_context_get_server_info(context, [](pa_context*, const pa_server_info* info, void* data) {
            // An empty name counts as no source.
            static_cast<Answer*>(data)->state = info && info->default_source_name && *info->default_source_name ? 1 : -1;
        }, &answer);
        if (operation) {
            waitFor(loop, [&answer]() { return answer.state; }, std::chrono::milliseconds(1000));
            pa_operation_unref(operation);
        }
    }
    pa_context_disconnect(context);
    pa_context_unref(context);
    pa_threaded_mainloop_unlock(loop);
    pa_threaded_mainloop_stop(loop);
    pa_threaded_mainloop_free(loop);
    if (!ready) return SourceReach::noServer;
    // A server that connected but did not answer in time leaves the state at 0, which is reported
    // as noSource, not noServer.
    return answer.state > 0 ? SourceReach::source : SourceReach::noSource;
}

} // namespace CaptureKit
