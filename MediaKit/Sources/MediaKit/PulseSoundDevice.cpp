#include <MediaKit/SoundDevice.h>

#include <pulse/pulseaudio.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace MediaKit {

namespace {

constexpr int rate = 48000;
constexpr int frameBytes = 2 * int(sizeof(float));
constexpr pa_usec_t mostHeld = 200'000;

class PulseSoundDevice final : public SoundDevice {
public:
    ~PulseSoundDevice() override { close(); }

    bool open(std::string& error) override
    {
        loop_ = pa_threaded_mainloop_new();
        if (!loop_) return fail(error, "no main loop");
        context_ = pa_context_new(pa_threaded_mainloop_get_api(loop_), "Vantrel");
        if (!context_ || pa_context_connect(context_, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0
            || pa_threaded_mainloop_start(loop_) < 0)
            return fail(error, "the sound server could not be reached");
        pa_threaded_mainloop_lock(loop_);
        // The feeding thread waits for the loop's lock at every block: the loop's thread, holding it while it
        // handles the server's messages, runs as promptly as the feeder, or a busy machine keeps the feeder
        // waiting behind ordinary work.
        pa_mainloop_api_once(pa_threaded_mainloop_get_api(loop_), [](pa_mainloop_api*, void*) { raiseSoundThread(); },
                             nullptr);
        bool ready = settle([this] {
            const auto state = pa_context_get_state(context_);
            return state == PA_CONTEXT_READY ? 1 : PA_CONTEXT_IS_GOOD(state) ? 0 : -1;
        });
        if (ready) {
            const pa_sample_spec spec{PA_SAMPLE_FLOAT32LE, rate, 2};
            stream_ = pa_stream_new(context_, "Playback", &spec, nullptr);
            if (stream_) {
                pa_stream_set_write_callback(stream_, &PulseSoundDevice::room, this);
                pa_stream_set_underflow_callback(stream_, &PulseSoundDevice::underflow, this);
                pa_buffer_attr attributes{};
                attributes.maxlength = std::uint32_t(-1);
                attributes.tlength = std::uint32_t(pa_usec_to_bytes(held_, &spec));
                // Playing starts after one block: the feeder writes whole blocks and may never fill it exactly.
                attributes.prebuf = std::uint32_t(pa_usec_to_bytes(10'000, &spec));
                attributes.minreq = std::uint32_t(pa_usec_to_bytes(5'000, &spec));
                attributes.fragsize = std::uint32_t(-1);
                // Not kept monotonic: after the flush at each start the stream's clock would stand at its reading
                // from before the pause, and the delay read 0 ms while tens of milliseconds are queued.
                const auto flags = pa_stream_flags_t(PA_STREAM_ADJUST_LATENCY | PA_STREAM_AUTO_TIMING_UPDATE
                                                     | PA_STREAM_INTERPOLATE_TIMING | PA_STREAM_NOT_MONOTONIC
                                                     | PA_STREAM_START_CORKED);
                ready = pa_stream_connect_playback(stream_, nullptr, &attributes, flags, nullptr, nullptr) == 0
                     && settle([this] {
                            const auto state = pa_stream_get_state(stream_);
                            return state == PA_STREAM_READY ? 1 : PA_STREAM_IS_GOOD(state) ? 0 : -1;
                        });
            } else {
                ready = false;
            }
        }
        pa_threaded_mainloop_unlock(loop_);
        if (!ready) return fail(error, "the sound server could not be reached");
        corked_ = true;
        return true;
    }

    std::optional<std::size_t> writable() override
    {
        pa_threaded_mainloop_lock(loop_);
        std::optional<std::size_t> frames;
        if (pa_context_get_state(context_) == PA_CONTEXT_READY && pa_stream_get_state(stream_) == PA_STREAM_READY) {
            const std::size_t bytes = pa_stream_writable_size(stream_);
            frames = bytes == std::size_t(-1) ? 0 : bytes / frameBytes;
        }
        pa_threaded_mainloop_unlock(loop_);
        return frames;
    }

    void write(const float* samples, std::size_t frames) override
    {
        pa_threaded_mainloop_lock(loop_);
        pa_stream_write(stream_, samples, frames * frameBytes, nullptr, 0, PA_SEEK_RELATIVE);
        pa_threaded_mainloop_unlock(loop_);
    }

    std::optional<double> delay() override
    {
        pa_threaded_mainloop_lock(loop_);
        pa_usec_t latency = 0;
        int negative = 0;
        const bool known = pa_stream_get_latency(stream_, &latency, &negative) == 0;
        pa_threaded_mainloop_unlock(loop_);
        // Until the server's first report after a start or a flush it cannot tell, which is not "nothing held".
        if (!known) return std::nullopt;
        return negative ? -double(latency) / 1e6 : double(latency) / 1e6;
    }

    void setCorked(bool corked) override
    {
        if (corked == corked_) return;
        corked_ = corked;
        pa_threaded_mainloop_lock(loop_);
        if (!corked) {
            // What was held from before the pause is stale.
            if (auto* op = pa_stream_flush(stream_, nullptr, nullptr)) pa_operation_unref(op);
        }
        if (auto* op = pa_stream_cork(stream_, corked ? 1 : 0, nullptr, nullptr)) pa_operation_unref(op);
        pa_threaded_mainloop_unlock(loop_);
    }

    void holdMore(double lateBy) override
    {
        if (held_ >= mostHeld) return;
        // What it fell short by, and a margin; a stall of the whole machine as long again is then not heard.
        const double more = std::isfinite(lateBy) ? std::clamp(lateBy + 0.01, 0.02, 0.2) : 0.02;
        held_ = std::min<pa_usec_t>(held_ + pa_usec_t(more * 1e6), mostHeld);
        pa_threaded_mainloop_lock(loop_);
        const pa_sample_spec spec{PA_SAMPLE_FLOAT32LE, rate, 2};
        pa_buffer_attr attributes{};
        attributes.maxlength = std::uint32_t(-1);
        attributes.tlength = std::uint32_t(pa_usec_to_bytes(held_, &spec));
        attributes.prebuf = std::uint32_t(pa_usec_to_bytes(10'000, &spec));
        attributes.minreq = std::uint32_t(pa_usec_to_bytes(5'000, &spec));
        attributes.fragsize = std::uint32_t(-1);
        if (auto* op = pa_stream_set_buffer_attr(stream_, &attributes, nullptr, nullptr)) pa_operation_unref(op);
        pa_threaded_mainloop_unlock(loop_);
    }

    bool ranDry() override { return dry_.exchange(false); }

    void wait(double seconds) override
    {
        std::unique_lock lock(mutex_);
        wake_.wait_for(lock, std::chrono::duration<double>(seconds), [this] { return roomed_; });
        roomed_ = false;
    }

private:
    static void room(pa_stream*, std::size_t, void* self)
    {
        auto* device = static_cast<PulseSoundDevice*>(self);
        std::lock_guard lock(device->mutex_);
        device->roomed_ = true;
        device->wake_.notify_all();
    }

    static void underflow(pa_stream*, void* self)
    {
        auto* device = static_cast<PulseSoundDevice*>(self);
        device->dry_ = true;
        // The feeder places the sound afresh at once rather than waiting for room.
        std::lock_guard lock(device->mutex_);
        device->roomed_ = true;
        device->wake_.notify_all();
    }

    // Waits, with the loop locked, until the state settles or three seconds pass.
    template <class State>
    bool settle(State state)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
        while (true) {
            const int s = state();
            if (s != 0) return s > 0;
            if (std::chrono::steady_clock::now() > deadline) return false;
            pa_threaded_mainloop_unlock(loop_);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            pa_threaded_mainloop_lock(loop_);
        }
    }

    bool fail(std::string& error, const char* why)
    {
        error = why;
        close();
        return false;
    }

    void close()
    {
        if (!loop_) return;
        pa_threaded_mainloop_lock(loop_);
        if (stream_) {
            pa_stream_set_write_callback(stream_, nullptr, nullptr);
            pa_stream_set_underflow_callback(stream_, nullptr, nullptr);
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
        pa_threaded_mainloop_stop(loop_);
        pa_threaded_mainloop_free(loop_);
        loop_ = nullptr;
    }

    pa_threaded_mainloop* loop_ = nullptr;
    pa_context* context_ = nullptr;
    pa_stream* stream_ = nullptr;
    bool corked_ = true;
    pa_usec_t held_ = 40'000;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool roomed_ = false;
    std::atomic<bool> dry_{false};
};

} // namespace

std::unique_ptr<SoundDevice> makePulseSoundDevice() { return std::make_unique<PulseSoundDevice>(); }

} // namespace MediaKit
