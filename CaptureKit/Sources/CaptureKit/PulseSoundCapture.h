#pragma once

#include <CaptureKit/CaptureStream.h>
#include <CaptureKit/RecordTiming.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>

struct pa_threaded_mainloop;
struct pa_context;
struct pa_stream;

namespace CaptureKit {

// Records one PulseAudio source as 48 kHz float buffers stamped with the host-clock time at which they are
// heard: the default sink's monitor (the computer's sound) or the default source (the microphone). The stamps
// come from the server's timing figures of the stream, not from when a buffer arrives. Recording starts when it
// is made, so the server's slow start overlaps the rest of a take's start; buffers go to the handler once it
// is set.
class PulseSoundCapture {
public:
    enum class Device { computer, microphone };

    // Throws CaptureError when the sound server or the device cannot be reached.
    PulseSoundCapture(Device device, int channels);
    ~PulseSoundCapture();
    PulseSoundCapture(const PulseSoundCapture&) = delete;
    PulseSoundCapture& operator=(const PulseSoundCapture&) = delete;

    // Called on the sound server's thread; an empty handler drops what arrives.
    void setHandler(std::function<void(SoundBuffer)> handler);
    // After this returns no handler runs any more.
    void stop();
    // Waits, at most until `deadline`, for the server's first sound; answers whether it came.
    bool waitUntilHeard(std::chrono::steady_clock::time_point deadline);

    // Whether the sound server answers and has a default source (the microphone).
    enum class SourceReach { noServer, noSource, source };
    static SourceReach defaultSource();
    // True when the sound server can be reached and has a default source (the microphone's permission).
    static bool hasDefaultSource() { return defaultSource() == SourceReach::source; }

private:
    static void readable(pa_stream* stream, std::size_t length, void* self);
    static void timingUpdated(pa_stream* stream, void* self);
    void read(std::size_t length);
    void takeTiming();

    int channels_;
    pa_threaded_mainloop* loop_ = nullptr;
    pa_context* context_ = nullptr;
    pa_stream* stream_ = nullptr;
    // On the sound server's thread only.
    HeardClock clock_;
    long long timingStamp_ = -1;  // the server's microseconds of the last figures taken
    double timingAsked_ = 0;      // host time the figures were last asked for
    std::mutex heardMutex_;
    std::condition_variable heardChanged_;
    bool heard_ = false;
    std::mutex handlerMutex_;
    std::function<void(SoundBuffer)> handler_;
};

} // namespace CaptureKit
