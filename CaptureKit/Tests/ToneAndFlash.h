#pragma once

// A tone played on a sink of the test sound server and a window flashed white at the instant the tone is heard,
// and reading both back from what was recorded: shared by the sound-in-step tests and their benchmark.

#include <CaptureKit/HostClock.h>

#include <MediaKit/SoundReader.h>
#include <MediaKit/VideoReader.h>

#include <pulse/pulseaudio.h>
#include <xcb/xcb.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace ToneAndFlash {

constexpr int rate = 48000;

inline void sleepUntil(double hostSeconds)
{
    for (double now = CaptureKit::hostTime(); now < hostSeconds; now = CaptureKit::hostTime())
        std::this_thread::sleep_for(std::chrono::duration<double>(std::min(hostSeconds - now, 0.01)));
}

// Plays silence on a sink without pause, and a 1 kHz tone when asked. The instant a tone is heard comes from
// the playback stream's own timing figures, asked for right after the tone is written: when they were taken,
// plus what the sink still had to play then, plus what lay in the stream before the tone.
class TonePlayer {
public:
    explicit TonePlayer(const std::string& sink)
    {
        loop_ = pa_threaded_mainloop_new();
        context_ = pa_context_new(pa_threaded_mainloop_get_api(loop_), "tone");
        if (pa_context_connect(context_, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0
            || pa_threaded_mainloop_start(loop_) < 0)
            throw std::runtime_error("no sound server");
        if (!waitFor([&] { return pa_context_get_state(context_) == PA_CONTEXT_READY; }))
            throw std::runtime_error("the sound server did not answer");
        pa_threaded_mainloop_lock(loop_);
        const pa_sample_spec spec{PA_SAMPLE_FLOAT32LE, rate, 1};
        stream_ = pa_stream_new(context_, "Tone", &spec, nullptr);
        pa_stream_set_write_callback(stream_, &TonePlayer::writable, this);
        // Without interpolation: the figures stand as the server gave them.
        pa_buffer_attr attributes{};
        attributes.maxlength = std::uint32_t(-1);
        // Enough held ahead that a busy machine does not run it dry, which would put the tone off.
        attributes.tlength = std::uint32_t(pa_usec_to_bytes(250'000, &spec));
        attributes.prebuf = std::uint32_t(-1);
        attributes.minreq = std::uint32_t(-1);
        pa_stream_connect_playback(stream_, sink.c_str(), &attributes,
                                   pa_stream_flags_t(PA_STREAM_ADJUST_LATENCY | PA_STREAM_AUTO_TIMING_UPDATE),
                                   nullptr, nullptr);
        pa_threaded_mainloop_unlock(loop_);
        if (!waitFor([&] { return pa_stream_get_state(stream_) == PA_STREAM_READY; }))
            throw std::runtime_error("the tone's stream did not start");
    }

    TonePlayer(const TonePlayer&) = delete;
    TonePlayer& operator=(const TonePlayer&) = delete;

    ~TonePlayer()
    {
        pa_threaded_mainloop_lock(loop_);
        if (stream_) {
            pa_stream_set_write_callback(stream_, nullptr, nullptr);
            pa_stream_disconnect(stream_);
            pa_stream_unref(stream_);
        }
        pa_context_disconnect(context_);
        pa_context_unref(context_);
        pa_threaded_mainloop_unlock(loop_);
        pa_threaded_mainloop_stop(loop_);
        pa_threaded_mainloop_free(loop_);
    }

    // A stream's first figures can be off while the server settles it: a first tone, not listened for, and a
    // moment's wait.
    void warmUp()
    {
        play(0.05);
        sleepUntil(CaptureKit::hostTime() + 1);
    }

    // Starts a tone of `seconds` with the next write and answers the host time its first sample is heard.
    std::optional<double> play(double seconds)
    {
        heard_ = NAN;
        toneFrames_ = int(seconds * rate);
        requested_ = true;
        const double limit = CaptureKit::hostTime() + 2;
        while (requested_ && CaptureKit::hostTime() < limit) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        const double heard = heard_;
        if (std::isnan(heard)) return std::nullopt;
        return heard;
    }

private:
    template <class Ready>
    bool waitFor(Ready ready)
    {
        const double limit = CaptureKit::hostTime() + 5;
        while (CaptureKit::hostTime() < limit) {
            pa_threaded_mainloop_lock(loop_);
            const bool done = ready();
            pa_threaded_mainloop_unlock(loop_);
            if (done) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return false;
    }

    static void writable(pa_stream* stream, std::size_t bytes, void* self)
    {
        static_cast<TonePlayer*>(self)->write(stream, bytes);
    }

    void write(pa_stream* stream, std::size_t bytes)
    {
        const std::size_t frames = bytes / sizeof(float);
        std::vector<float> samples(frames, 0.0f);
        const bool starts = requested_ && left_ == 0;
        if (starts) {
            left_ = toneFrames_;
            phase_ = 0;
        }
        for (auto& sample : samples) {
            if (left_ <= 0) break;
            sample = float(0.5 * std::sin(phase_));
            phase_ += 2 * M_PI * 1000 / rate;
            --left_;
        }
        const pa_timing_info* before = pa_stream_get_timing_info(stream);
        const bool known = before && !before->write_index_corrupt;
        const std::int64_t at = known ? before->write_index : 0;
        pa_stream_write(stream, samples.data(), frames * sizeof(float), nullptr, 0, PA_SEEK_RELATIVE);
        if (!starts) return;
        if (!known) {
            requested_ = false;  // no answer this time
            return;
        }
        onset_ = at;
        answers_ = 0;
        heard_ = NAN;
        if (pa_operation* asking = pa_stream_update_timing_info(stream, &TonePlayer::timed, this))
            pa_operation_unref(asking);
    }

    static void timed(pa_stream* stream, int success, void* self)
    {
        static_cast<TonePlayer*>(self)->heardAt(stream, success);
    }

    void heardAt(pa_stream* stream, int success)
    {
        const pa_timing_info* info = pa_stream_get_timing_info(stream);
        if (success && info && !info->read_index_corrupt) {
            const long long stamp = (long long)info->timestamp.tv_sec * 1'000'000 + info->timestamp.tv_usec;
            const double heard = CaptureKit::hostTimeOfWall(stamp) + double(info->sink_usec) / 1e6
                                 + double(onset_ - info->read_index) / sizeof(float) / rate;
            // A busy server stamps its figures a little after it took them, which only ever makes them late:
            // the earliest of a few answers is the truest. (The moment is moved onto the host clock by a
            // reading that no wait of this thread put off, which would have made it early.)
            if (std::isnan(heard_.load()) || heard < heard_) heard_ = heard;
        }
        if (++answers_ < 5) {
            if (pa_operation* asking = pa_stream_update_timing_info(stream, &TonePlayer::timed, this)) {
                pa_operation_unref(asking);
                return;
            }
        }
        requested_ = false;
    }

    pa_threaded_mainloop* loop_ = nullptr;
    pa_context* context_ = nullptr;
    pa_stream* stream_ = nullptr;
    std::atomic<bool> requested_ = false;
    std::atomic<double> heard_ = NAN;
    std::atomic<int> toneFrames_ = 0;
    int left_ = 0;  // on the sound server's thread
    std::int64_t onset_ = 0;
    int answers_ = 0;
    double phase_ = 0;
};

// A black window of its own on the display, above the others, turned white and back on request. Each change
// returns once the X server has drawn it.
class FlashWindow {
public:
    FlashWindow(int x, int y, int width, int height)
    {
        connection_ = xcb_connect(nullptr, nullptr);
        if (xcb_connection_has_error(connection_)) throw std::runtime_error("no display");
        xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data;
        black_ = screen->black_pixel;
        white_ = screen->white_pixel;
        window_ = xcb_generate_id(connection_);
        const std::uint32_t values[] = {black_, 1};
        xcb_create_window(connection_, XCB_COPY_FROM_PARENT, window_, screen->root, std::int16_t(x), std::int16_t(y),
                          std::uint16_t(width), std::uint16_t(height), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                          screen->root_visual, XCB_CW_BACK_PIXEL | XCB_CW_OVERRIDE_REDIRECT, values);
        xcb_map_window(connection_, window_);
        sync();
    }

    FlashWindow(const FlashWindow&) = delete;
    FlashWindow& operator=(const FlashWindow&) = delete;

    ~FlashWindow()
    {
        xcb_destroy_window(connection_, window_);
        xcb_flush(connection_);
        xcb_disconnect(connection_);
    }

    void show(bool white)
    {
        const std::uint32_t above = XCB_STACK_MODE_ABOVE;
        xcb_configure_window(connection_, window_, XCB_CONFIG_WINDOW_STACK_MODE, &above);
        const std::uint32_t pixel = white ? white_ : black_;
        xcb_change_window_attributes(connection_, window_, XCB_CW_BACK_PIXEL, &pixel);
        xcb_clear_area(connection_, 0, window_, 0, 0, 0, 0);
        sync();
    }

private:
    void sync() { std::free(xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr)); }

    xcb_connection_t* connection_ = nullptr;
    xcb_window_t window_ = 0;
    std::uint32_t black_ = 0;
    std::uint32_t white_ = 0;
};

// Movie times at which the picture turns from dark to bright.
inline std::vector<double> brightenings(const std::filesystem::path& movie)
{
    MediaKit::VideoReader reader(movie);
    std::vector<double> times;
    bool bright = false;
    while (auto sample = reader.next()) {
        const auto& frame = sample->frame;
        const std::uint8_t* middle = frame.row(frame.height() / 2) + std::size_t(frame.width() / 2) * 4;
        const bool now = middle[0] > 200 && middle[1] > 200 && middle[2] > 200;
        if (now && !bright) times.push_back(sample->time);
        bright = now;
    }
    return times;
}

// Movie times at which a tone starts on a sound track: the first loud sample after a tenth of a second of quiet.
inline std::vector<double> toneStarts(const std::filesystem::path& movie, int track)
{
    MediaKit::SoundReader reader(movie, {track, rate, 1, MediaKit::SoundReader::SampleFormat::f32});
    std::vector<double> starts;
    int quiet = rate;
    while (auto chunk = reader.next()) {
        const auto* samples = reinterpret_cast<const float*>(chunk->bytes.data());
        for (int i = 0; i < chunk->frames; ++i) {
            if (std::abs(samples[i]) > 0.1f) {
                if (quiet >= rate / 10) starts.push_back(chunk->time + double(i) / rate);
                quiet = 0;
            } else {
                ++quiet;
            }
        }
    }
    return starts;
}

// The start nearest to `time`, if any lies within half a second.
inline std::optional<double> nearest(const std::vector<double>& starts, double time)
{
    std::optional<double> best;
    for (double start : starts)
        if (std::abs(start - time) < 0.5 && (!best || std::abs(start - time) < std::abs(*best - time))) best = start;
    return best;
}

} // namespace ToneAndFlash
